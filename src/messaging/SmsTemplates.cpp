/*
 * Keeps message templates by event, switches them on and off, and turns them into text to send.
 * They are rows of BillSundry: BillSundryName holds the event, OM1 the text and ON2 the switch.
 * listSmsTemplates reads them with what is needed to recognise each row later; the save, delete
 * and switch calls take that held row back and check it inside a transaction before writing. For
 * sending, activeSmsTemplate picks the text, fillSmsTemplate puts in the values and smsParts
 * counts the parts.
 */
#include "messaging/SmsTemplates.h"

#include "platform/Database.h"
#include "platform/Numbers.h"

#include <QRegularExpression>

#include <algorithm>

namespace vantrel {

const QStringList& smsTemplateEvents() {
    // This is also the order of listSmsTemplates, which gives a row for each event even when none
    // is stored.
    static const QStringList events{kPatientAtEntry, kDoctorAtEntry, kPatientAtTestReport, kDoctorAtTestReport};
    return events;
}

const QStringList& patientEntryFields() {
    // A field stands in a template as {Next Visit Date}; fillSmsTemplate looks it up letter for
    // letter, so the values must be keyed by these exact names.
    static const QStringList fields{
        QStringLiteral("Date"),          QStringLiteral("OPD No."),         QStringLiteral("Patient Name"),
        QStringLiteral("Age"),           QStringLiteral("Account Name"),    QStringLiteral("Address"),
        QStringLiteral("City / Village"), QStringLiteral("Next Visit Date"), QStringLiteral("Account City"),
        QStringLiteral("Account Mobile"), QStringLiteral("Name of Company"), QStringLiteral("User Name"),
        QStringLiteral("Current Date"),  QStringLiteral("Current Time")};
    return fields;
}

const QStringList& testReportFields() {
    static const QStringList fields{
        QStringLiteral("Date"),           QStringLiteral("Lab No."),              QStringLiteral("Title"),
        QStringLiteral("Patient Name"),   QStringLiteral("Age"),                  QStringLiteral("Gender"),
        QStringLiteral("Ref. By"),        QStringLiteral("Ref. No."),             QStringLiteral("Account Name"),
        QStringLiteral("Address"),        QStringLiteral("City / Village"),       QStringLiteral("Contact No."),
        QStringLiteral("Email ID of Patient"), QStringLiteral("Sample Date"),     QStringLiteral("Sample Time"),
        QStringLiteral("Reporting Date"), QStringLiteral("Reporting Time"),       QStringLiteral("Category"),
        QStringLiteral("Department"),     QStringLiteral("Remarks"),              QStringLiteral("Total Cost"),
        QStringLiteral("Discount"),       QStringLiteral("Advance Received"),     QStringLiteral("Net Balance"),
        QStringLiteral("Receipt Amt"),    QStringLiteral("Receipt Amt + Advance"), QStringLiteral("Balance Amt"),
        QStringLiteral("Test Names"),     QStringLiteral("Group Names"),          QStringLiteral("Test Results"),
        QStringLiteral("Email ID of Doctor"), QStringLiteral("Mobile No. of Doctor"), QStringLiteral("Account City"),
        QStringLiteral("Account Mobile"), QStringLiteral("Name of Company"),      QStringLiteral("User Name"),
        QStringLiteral("Current Date"),   QStringLiteral("Current Time")};
    return fields;
}

namespace {

// Templates are rows of the other charges' table.
const StampedTable kTemplateRows{QStringLiteral("BillSundry"), QStringLiteral("BillSundryID"), QStringLiteral("template")};

// The rows named for the event (any case), in the table's order.
Recordset eventRows(Database& db, const QString& event) {
    // The callers look only at the first row, so the list and the sending side agree on which one
    // counts when an event has several.
    return db.query(QStringLiteral("SELECT BillSundryID, BillSundryName, OM1, ON2, RowStamp FROM BillSundry "
                                   "WHERE BillSundryName = ? ORDER BY rowid"),
                    {event});
}

// Leaves the switch alone, since the callers judge it differently: templateRow takes any non-zero
// value as on, smsTemplate only 1.
void takeRow(SmsTemplateRow& row, const Recordset& rs) {
    row.event = rs.text(QStringLiteral("BillSundryName"));
    row.text = rs.text(QStringLiteral("OM1"));
    row.id = rs.integer(QStringLiteral("BillSundryID"));
    row.held = heldFrom(rs, kTemplateRows);
}

double switchOf(const Recordset& rs) { return Val(rs.text(QStringLiteral("ON2"))); }

SmsTemplateRow templateRow(Database& db, const QString& event) {
    SmsTemplateRow row;
    row.event = event;
    Recordset rs = eventRows(db, event);
    if (!rs.next()) return row;
    takeRow(row, rs);
    row.on = switchOf(rs) != 0;
    return row;
}

} // namespace

std::vector<SmsTemplateRow> listSmsTemplates(Database& db) {
    std::vector<SmsTemplateRow> out;
    for (const QString& event : smsTemplateEvents()) out.push_back(templateRow(db, event));
    return out;
}

qint64 saveSmsTemplate(Database& db, const HeldRow& row, const QString& event, const QString& text) {
    // An id of 0 means no row is stored yet, so the call inserts; any other id updates. Both ways
    // end with the switch at 0, and the id returned is the one the row now has.
    const qint64 id = row.id;
    Transaction t(db);
    // A changed text goes out only once the user has switched it on again.
    if (id != 0) {
        // The check has to come before the update and in the same transaction; otherwise the
        // update could overwrite what another desk changed.
        requireHeld(db, kTemplateRows, row, RowUse::Save);
        db.exec(QStringLiteral("UPDATE BillSundry SET BillSundryName = ?, OM1 = ?, ON2 = 0 WHERE BillSundryID = ?"), {event, text, id});
        restampHeld(db, kTemplateRows, row);
        t.commit();
        return id;
    }
    // One row per event: a template another desk wrote for it since the list was read is not doubled.
    if (eventRows(db, event).next()) throw RowChangedElsewhere(kTemplateRows.noun, RowUse::Save);
    const qint64 fresh = db.nextNumber(QStringLiteral("BillSundry"), QStringLiteral("BillSundryID"));
    db.insert(QStringLiteral("BillSundry"), {{QStringLiteral("BillSundryID"), fresh},
                                             {QStringLiteral("BillSundryName"), event},
                                             {QStringLiteral("OM1"), text},
                                             {QStringLiteral("ON2"), 0}});
    t.commit();
    return fresh;
}

void deleteSmsTemplate(Database& db, const HeldRow& row) {
    // An event without a stored row has id 0, so there is nothing to delete.
    if (row.id == 0) return;
    Transaction t(db);
    // A row that is already gone counts as deleted: the call ends without an error and without a
    // commit.
    if (!requireHeldUnlessGone(db, kTemplateRows, row)) return;
    db.exec(QStringLiteral("DELETE FROM BillSundry WHERE BillSundryID = ?"), {row.id});
    t.commit();
}

void switchSmsTemplate(Database& db, const HeldRow& row, bool on) {
    if (row.id == 0) return;
    Transaction t(db);
    requireHeld(db, kTemplateRows, row, RowUse::Save);
    // 1 is the value smsTemplate asks for before it lets a template be sent.
    db.exec(QStringLiteral("UPDATE BillSundry SET ON2 = ? WHERE BillSundryID = ?"), {on ? 1 : 0, row.id});
    t.commit();
}

SmsTemplateRow smsTemplate(Database& db, const QString& event) {
    // The row the window shows and edits (an older file may hold more than one for the event); only
    // a switch of exactly 1 sends.
    SmsTemplateRow out;
    out.event = event;
    Recordset rs = eventRows(db, event);
    if (!rs.next()) return out;
    out.on = switchOf(rs) == 1;
    // A template that is switched off comes back with its event alone; the text and id are taken
    // only when it may be sent.
    if (out.on) takeRow(out, rs);
    return out;
}

std::optional<QString> activeSmsTemplate(Database& db, const QString& event) {
    const SmsTemplateRow row = smsTemplate(db, event);
    if (!row.on || row.text.isEmpty()) return std::nullopt;
    return row.text;
}

QString fillSmsTemplate(const QString& text, const QHash<QString, QString>& values) {
    // One pass, so a value that itself holds braces is not filled again.
    static const QRegularExpression field(QStringLiteral("\\{([^{}]*)\\}"));
    QString out;
    qsizetype from = 0;
    auto it = field.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto value = values.constFind(m.captured(1));
        // An unknown field is passed over without moving from, so it stays in the text with its
        // braces: "Hi {Age} {X}" with Age 5 gives "Hi 5 {X}".
        if (value == values.constEnd()) continue;
        out += text.mid(from, m.capturedStart() - from) + *value;
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

int smsParts(int length, int perPart) {
    if (length < perPart) return 1;
    // 200 at 160 a part gives 200 / 160 + 1 = 2. The count stops at 10, so 2000 gives 10 and not
    // 13.
    return std::min(length / perPart + 1, 10);
}

int smsParts(const QString& text) {
    // The GSM 03.38 basic alphabet, and the extension characters that take an escape each.
    static const QString basic = QStringLiteral(
        "@\u00A3$\u00A5\u00E8\u00E9\u00F9\u00EC\u00F2\u00C7\n\u00D8\u00F8\r\u00C5\u00E5"
        "\u0394_\u03A6\u0393\u039B\u03A9\u03A0\u03A8\u03A3\u0398\u039E\u00C6\u00E6\u00DF\u00C9"
        " !\"#\u00A4%&'()*+,-./0123456789:;<=>?\u00A1ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00C4\u00D6\u00D1\u00DC\u00A7"
        "\u00BFabcdefghijklmnopqrstuvwxyz\u00E4\u00F6\u00F1\u00FC\u00E0");
    static const QString extension = QStringLiteral("^{}\\[~]|\u20AC\f");
    // One character outside both sets changes the count for the whole text: 100 basic characters
    // are 1 part, but with one such character among them they are 100 / 70 + 1 = 2. The length is
    // then in UTF-16 units, so a character beyond 16 bits counts twice.
    int septets = 0;
    for (const QChar c : text) {
        if (basic.contains(c)) septets += 1;
        else if (extension.contains(c)) septets += 2;
        else return smsParts(static_cast<int>(text.size()), 70);
    }
    return smsParts(septets, 160);
}

} // namespace vantrel
