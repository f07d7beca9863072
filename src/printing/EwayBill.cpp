/*
 * Turns one stored voucher into the JSON text of an e-way bill and writes it to disk.
 * exportEwayBill drives the steps: it makes the folder, runs the checks, builds the document in
 * memory from the voucher, company, account and item rows, and only then writes the file and
 * offers to open it. The JSON is put together by hand through Writer, where `text` quotes and
 * escapes its value and `member` takes one that is already JSON. Missing data found while building
 * is thrown as EwayBillError and ends in an error box.
 */
#include "printing/EwayBill.h"

#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/Numbers.h"
#include "platform/ProgramHome.h"
#include "printing/Prompts.h"
#include "platform/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace vantrel {

namespace {

// NULL and an empty text both count as not entered; nothing is trimmed here.
bool entered(const Recordset& rs, const QString& column) { return !rs.isNull(column) && !rs.text(column).isEmpty(); }

// Makes a JSON string, quotes included: 5" pipe becomes "5\" pipe". Letters beyond ASCII stay as
// they are, since the document is written as UTF-8.
QString quoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// For quantities and rates, which are not money; amounts go through bareAmount.
QString bareNumber(const Recordset& rs, const QString& column) { return numberText(rs.number(column)); }
// A money figure at its paise, as the bill shows it.
QString bareAmount(const Recordset& rs, const QString& column) { return money::plain(rs.amount(column)); }

// A value written bare "as stored": kept when it is a JSON number, else its leading number, so that
// a distance typed as "50 KM" still leaves a valid document.
QString bareAsStored(const Recordset& rs, const QString& column) {
    // JSON's own number grammar: "50", "0.5" and "-3" match, while "007", "+5" and ".5" do not,
    // because JSON forbids a leading zero, a plus sign and a missing first digit.
    static const QRegularExpression jsonNumber(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    const QString t = rs.text(column);
    if (jsonNumber.match(t).hasMatch()) return t;
    return numberText(Val(t));
}

// State codes are written without quotes, where "07" would not be valid JSON; as a whole number it
// goes out as 7.
qint64 stateCode(const QString& text) { return wholeValue(text); }

// Collects the members of one JSON object in the order of the calls. The braces are not part of
// `out`: whoever uses it puts them round it.
struct Writer {
    QString out;
    bool first = true;
    // Neither `name` nor `raw` is escaped or checked, so the name must be plain and the value
    // complete JSON: a number, a quoted string or an array.
    void member(const char* name, const QString& raw) {
        if (!first) out += QLatin1Char(',');
        first = false;
        out += QLatin1Char('"') + QLatin1String(name) + QStringLiteral("\":") + raw;
    }
    void text(const char* name, const QString& value) { member(name, quoted(value)); }
};

} // namespace

// Collects every failed check instead of stopping at the first, so that one message shows all
// there is to fill in. A party or company row that is not there adds no line.
QString ewayValidationText(Database& db, qint64 voucherId, bool* found) {
    Recordset v = db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    // Set before the read and again after it, so the caller gets an answer on either way out.
    if (found) *found = false;
    if (!v.next()) return {};
    if (found) *found = true;
    QStringList failed;
    if (!entered(v, QStringLiteral("EWBSubType"))) failed << QStringLiteral("Sub Type is Blank");
    if (!entered(v, QStringLiteral("EWBDocType")))
        failed << QStringLiteral("Document Type is not entered e.g Invoice,Bill of Supply etc.");
    if (!entered(v, QStringLiteral("transMode"))) failed << QStringLiteral("Mode of Transport is not entered e.g Road,Rail etc.");
    if (!entered(v, QStringLiteral("Distance"))) failed << QStringLiteral("Party Distance is not entered e.g 50 KM,85 KM");
    // Tested as an amount, not as text: a stored 0 counts as not entered.
    if (v.amount(QStringLiteral("TotalAmount")).isZero()) failed << QStringLiteral("Total Invoice Value is not entered");
    if (v.amount(QStringLiteral("ValueOfGoods")).isZero()) failed << QStringLiteral("Taxable Value is not entered in this Invoice");
    Recordset party = db.query(QStringLiteral("SELECT OT24, OT23 FROM Account WHERE AccountID = ?"), {v.integer(QStringLiteral("PartyID"))});
    // OT24 holds the pincode and OT23 the state code, as the messages say.
    if (party.next()) {
        if (!entered(party, QStringLiteral("OT24"))) failed << QStringLiteral("Party's Pincode is not entered in account master");
        if (!entered(party, QStringLiteral("OT23"))) failed << QStringLiteral("Party's StateCode is not entered in account master");
    }
    Recordset items = db.query(QStringLiteral("SELECT ItemName, HSNCode FROM Inventory WHERE VoucherID = ? ORDER BY rowid"), {voucherId});
    // One line for each item without a code, so two such items give two lines; a voucher without
    // items passes this check.
    while (items.next())
        if (!entered(items, QStringLiteral("HSNCode"))) failed << QStringLiteral("HSN Code is Blank for ") + items.text(QStringLiteral("ItemName"));
    Recordset company = db.query(QStringLiteral("SELECT ExciseType FROM Company LIMIT 1"));
    // ExciseType holds the company's pincode, which buildEwayBill sends as `fromPincode`.
    if (company.next() && !entered(company, QStringLiteral("ExciseType")))
        failed << QStringLiteral("Kindly input Company's Pincode in Masters >> Company Info.");
    return failed.join(QLatin1Char('\n'));
}

// True also for a voucher that does not exist, since `found` is not asked for; exportEwayBill
// learns of that from the nullopt of buildEwayBill.
bool GetEwayValidation(Database& db, qint64 voucherId) {
    const QString failed = ewayValidationText(db, voucherId);
    if (failed.isEmpty()) return true;
    const QString billNo = db.scalar(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {voucherId}).toString();
    showMessageBox(QMessageBox::Information, QStringLiteral("E-Way Bill Data Validation"),
                        QStringLiteral("Invoice No : ") + billNo + QStringLiteral("\n\n") + failed);
    return false;
}

// All rows but the items are read and checked before the first member is written. The first lack
// decides the outcome, in the order voucher, number, date, company, account.
std::optional<EwayDocument> buildEwayBill(Database& db, qint64 voucherId, const QString& companyStateCode) {
    Recordset v = db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (!v.next()) return std::nullopt;
    if (v.isNull(QStringLiteral("PurchaseBillNo"))) throw EwayBillError(94, QStringLiteral("The bill has no number."));
    const QDate date = v.date(QStringLiteral("EntryDate"));
    if (!date.isValid()) throw EwayBillError(94, QStringLiteral("The bill has no date."));
    Recordset c = db.query(QStringLiteral("SELECT * FROM Company LIMIT 1"));
    if (!c.next()) throw EwayBillError(3021, QStringLiteral("The company's details are missing."));
    Recordset b = db.query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {v.integer(QStringLiteral("AccountID"))});
    if (!b.next()) throw EwayBillError(3021, QStringLiteral("The bill's account is missing."));

    QString docNo = v.text(QStringLiteral("PurchaseBillNo"));
    // Serves both the document and the file name: "INV 12/24" is sent as INV12/24 and saved as
    // ewb_INV12_24_0000.json.
    docNo.remove(QLatin1Char(' '));

    Writer bill;
    // DutyType holds the company's GSTIN, used here for the user and below for the sender.
    bill.text("userGstin", c.text(QStringLiteral("DutyType")));
    bill.text("supplyType", QStringLiteral("O"));
    bill.member("subSupplyType", QStringLiteral("1"));
    bill.text("docType", QStringLiteral("INV"));
    bill.text("docNo", docNo);
    bill.text("docDate", date.toString(QStringLiteral("dd/MM/yyyy")));
    bill.member("transType", QStringLiteral("1"));
    bill.text("fromGstin", c.text(QStringLiteral("DutyType")));
    bill.text("fromTrdName", c.text(QStringLiteral("CompanyName")));
    bill.text("fromAddr1", c.text(QStringLiteral("address")));
    bill.text("fromAddr2", c.text(QStringLiteral("Address2")));
    bill.text("fromPlace", c.text(QStringLiteral("city")));
    bill.member("fromPincode", bareAsStored(c, QStringLiteral("ExciseType")));
    // SubName holds the company's state code; the same value fills both sender fields.
    const QString fromState = QString::number(stateCode(c.text(QStringLiteral("SubName"))));
    bill.member("fromStateCode", fromState);
    bill.member("actualfromStateCode", fromState);
    bill.text("toGstin", b.text(QStringLiteral("OT21")));
    bill.text("toTrdName", b.text(QStringLiteral("AccountName")));
    bill.text("toAddr1", b.text(QStringLiteral("address")));
    bill.text("toAddr2", b.text(QStringLiteral("Address2")));
    bill.text("toPlace", b.text(QStringLiteral("city")));
    bill.text("toPincode", b.text(QStringLiteral("OT24")));
    const bool buyerHasCode = entered(b, QStringLiteral("OT23"));
    const QString buyerCode = buyerHasCode ? b.text(QStringLiteral("OT23")) : QString();
    const QString toState = QString::number(stateCode(buyerCode));
    bill.member("toStateCode", toState);
    bill.member("actualtoStateCode", toState);
    // The value of the goods goes here; the total of the whole invoice follows as `totInvValue`.
    bill.member("totalValue", bareAmount(v, QStringLiteral("ValueOfGoods")));
    bill.member("cgstValue", bareAmount(v, QStringLiteral("CGSTAmount")));
    bill.member("sgstValue", bareAmount(v, QStringLiteral("SGSTAmount")));
    bill.member("igstValue", bareAmount(v, QStringLiteral("IGSTAmount")));
    bill.member("cessValue", bareAmount(v, QStringLiteral("AdditionalTaxAmount")));
    bill.member("TotNonAdvolVal", QStringLiteral("0"));
    bill.member("OthValue", QStringLiteral("0"));
    bill.member("transMode", QStringLiteral("1"));
    bill.member("transDistance", bareAsStored(v, QStringLiteral("Distance")));
    bill.text("transporterName", v.text(QStringLiteral("EWBTransporter")));
    bill.text("transporterId", v.text(QStringLiteral("TransID")));
    bill.text("transDocNo", v.text(QStringLiteral("TransDocNo")));
    bill.text("transDocDate", v.text(QStringLiteral("TransDocDate")));
    bill.text("vehicleNo", v.text(QStringLiteral("EWBVehicle")));
    bill.text("vehicleType", QStringLiteral("R"));
    bill.member("totInvValue", bareAmount(v, QStringLiteral("TotalAmount")));

    // Compared as text, so "08" and "8" are different states here although stateCode makes 8 of
    // both. The first test keeps a buyer without a code from matching an empty companyStateCode.
    const bool intraState = buyerHasCode && buyerCode == companyStateCode;
    QStringList itemObjects;
    QString mainHsn;
    Recordset items = db.query(QStringLiteral("SELECT * FROM Inventory WHERE VoucherID = ? ORDER BY rowid"), {voucherId});
    int no = 0;
    while (items.next()) {
        // The first item in stored order stands for the whole bill. This must come before the
        // counter is raised below.
        if (no == 0) mainHsn = bareAsStored(items, QStringLiteral("HSNCode"));
        Writer item;
        item.member("itemNo", QString::number(++no));
        item.text("productName", items.text(QStringLiteral("ItemName")));
        item.text("productDesc", items.text(QStringLiteral("ItemName")));
        item.member("hsnCode", bareAsStored(items, QStringLiteral("HSNCode")));
        item.member("quantity", bareNumber(items, QStringLiteral("Qty")));
        item.text("qtyUnit", QStringLiteral("PCS"));
        item.member("taxableAmount", bareAmount(items, QStringLiteral("TaxableAmt")));
        // Within the state the tax is split into SGST and CGST, otherwise it is IGST alone. An
        // item storing 9, 9 and 18 sends 9, 9, 0 inside the state and 0, 0, 18 outside it.
        item.member("sgstRate", intraState ? bareNumber(items, QStringLiteral("SGSTPercentage")) : QStringLiteral("0"));
        item.member("cgstRate", intraState ? bareNumber(items, QStringLiteral("CGSTPercentage")) : QStringLiteral("0"));
        item.member("igstRate", intraState ? QStringLiteral("0") : bareNumber(items, QStringLiteral("IGSTPercentage")));
        item.member("cessRate", QStringLiteral("0"));
        item.member("cessNonAdvol", QStringLiteral("0"));
        itemObjects << QLatin1Char('{') + item.out + QLatin1Char('}');
    }
    // Without items there is no main code, and a member with nothing after its colon would break
    // the JSON; the list itself is then written as [].
    if (no > 0) bill.member("mainHsnCode", mainHsn);
    bill.member("itemList", QLatin1Char('[') + itemObjects.join(QLatin1Char(',')) + QLatin1Char(']'));

    EwayDocument doc;
    doc.text = (QStringLiteral("{\"version\":\"1.0.1118\",\"billLists\":[{") + bill.out + QStringLiteral("}]}")).toUtf8() + "\r\n";
    doc.fileName = QStringLiteral("ewb_") + docNo + QStringLiteral("_0000.json");
    // A bill number may hold slashes, which would otherwise be read as folders when the path is
    // put together.
    doc.fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    doc.fileName.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return doc;
}

// No exception derived from Error or std::exception leaves this function: each ends in an error
// box and an empty path, so the caller only has to look at the path.
QString exportEwayBill(Database& db, qint64 voucherId, const QString& companyStateCode) {
    const QString folder = ProgramHome::file(QStringLiteral("JSON"));
    try {
        // Done first, so that an unusable folder is reported before the user is sent to mend the
        // bill's data.
        if (!makeFolders(folder)) throw EwayBillError(75, QStringLiteral("The folder %1 cannot be made.").arg(folder));
        // The failed checks have been shown by then, so no second message follows.
        if (!GetEwayValidation(db, voucherId)) return {};
        const auto doc = buildEwayBill(db, voucherId, companyStateCode);
        if (!doc) {
            showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("No bill to export."));
            return {};
        }
        const QString path = folder + QLatin1Char('/') + doc->fileName;
        // A new file in the name's place: the name is one anyone can work out, and a link planted there
        // is replaced, never written through.
        if (!replaceWithNewFile(path, doc->text)) throw EwayBillError(75, QStringLiteral("The file %1 cannot be written.").arg(path));
        const bool open = askYesNo(applicationTitle(),
                                   QStringLiteral("JSON File Sucessfully Created\nFile Name: ") + doc->fileName +
                                       QStringLiteral("\nPath : ") + folder + QStringLiteral("\n\nDo you want to Open this file"));
        // The answer changes nothing in the result: the file is written and its path is returned
        // either way.
        if (open) openExternal(path);
        return path;
    } catch (const Error& e) {
        showErrorBox(e.number(), e.description());
    } catch (const std::exception& e) {
        showErrorBox(5, QString::fromUtf8(e.what()));
    }
    return {};
}

} // namespace vantrel
