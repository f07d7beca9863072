/*
 * Lists the service lines of a period's OPD bills and turns that list into totals, print rows or
 * an Excel sheet. opdBillRegister runs the query and marks the first line of each bill; the bill's
 * own header and amounts are put on that line alone. The totals, the print rows and the export all
 * take this list as it is and lean on that mark or on the zero amounts of the other lines. The
 * list must therefore be passed on in the order the query gave it.
 */
#include "opd/OpdBillRegister.h"

#include "common/SharedRoutines.h"
#include "common/VoucherColumns.h"
#include "opd/OpdBill.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "printing/Staging.h"

#include <QColor>

namespace vantrel {

namespace {

// Choice -> column; a chosen column never comes from user text.
QString searchColumn(const QString& choice) {
    // The names offered by opdRegisterSearchChoices must be spelt as the keys here. A choice that
    // is not a key gives an empty column, and addSearch then adds no condition.
    static const QHash<QString, QString> map{
        {QStringLiteral("Patient Name"), QStringLiteral("v.PatientName")}, {QStringLiteral("Age"), QStringLiteral("v.Age")},
        {QStringLiteral("DoctorName"), QStringLiteral("v.DoctorName")},    {QStringLiteral("TreamentName"), QStringLiteral("i.TreamentName")},
        {QStringLiteral("Description"), QStringLiteral("i.OT1")},          {QStringLiteral("Series"), QStringLiteral("v.SaleTypeName")},
        {QStringLiteral("ItemName"), QStringLiteral("i.MasterPlanName")}};
    return map.value(choice);
}

// The column begins with the text; an empty text still asks the column for a value, so a line or
// bill whose column holds none is left out.
void addSearch(QString& sql, Params& p, const OpdRegisterSearch& s) {
    const QString column = searchColumn(s.choice);
    if (column.isEmpty()) return;
    // The star makes it a begins-with search: "Ra" is passed on as "Ra*".
    const LikeCondition c = likeCondition(column, s.text + QLatin1Char('*'));
    // The condition's text and its parameter are added together, so the placeholders in the SQL
    // keep the order of the values in p.
    sql += QStringLiteral(" AND ") + c.sql;
    p.push_back(c.param);
}

} // namespace

const QStringList& opdRegisterSearchChoices() {
    static const QStringList c{QStringLiteral("Patient Name"), QStringLiteral("Age"),    QStringLiteral("DoctorName"),
                               QStringLiteral("TreamentName"), QStringLiteral("Description"), QStringLiteral("Series"),
                               QStringLiteral("ItemName")};
    return c;
}

std::vector<OpdRegisterLine> opdBillRegister(Database& db, const QDate& from, const QDate& to, const OpdRegisterSearch& first,
                                             const OpdRegisterSearch& second) {
    // The count and the list share this text and the same parameters, so both see the same lines.
    // The join is a LEFT JOIN so that an Inventory line without a Voucher row is still listed.
    QString where = QStringLiteral(" FROM Inventory i LEFT JOIN Voucher v ON v.VoucherID = i.VoucherID"
                                   " WHERE i.TransactionType = ? AND i.EntryDate BETWEEN ? AND ?");
    // BETWEEN takes in both end dates, so a register of one day has from and to equal.
    Params p{kOpdBillKind, isoDate(from), isoDate(to)};
    addSearch(where, p, first);
    addSearch(where, p, second);
    // A year runs to thousands of lines: sized once, not regrown and moved.
    std::vector<OpdRegisterLine> out;
    out.reserve(static_cast<std::size_t>(db.scalar(QStringLiteral("SELECT COUNT(*)") + where, p).toLongLong()));
    namespace col = voucherColumns::opdBill;
    // Inventory and Voucher both have VoucherID and Subtotal. The aliases BillID and BillSubtotal
    // let columnIndex tell the bill's values from the line's.
    QString select = QStringLiteral("SELECT i.VoucherID, i.EntryDate, i.VchNo, i.MasterPlanName, i.Qty, i.Price, i.BasicAmount,"
                                    " i.DiscountAmt, i.Subtotal, v.VoucherID AS BillID, v.%1, v.PatientName, v.%2,"
                                    " v.DoctorName, v.Subtotal AS BillSubtotal, v.%3, v.TotalAmount")
                         .arg(col::PatientId, col::Guardian, col::Charges);
    for (int i = 0; i < 10; ++i) select += QStringLiteral(", v.") + voucherColumns::additional(i);
    // VoucherID is part of the order so that the lines of one bill stay together even when two
    // bills share a date and a number. The loop below finds the start of a bill by a change of id
    // and would otherwise mark one bill twice.
    Recordset rs = db.query(select +
                                where + QStringLiteral(" ORDER BY i.EntryDate, i.VchNo, i.VoucherID, i.") + voucherColumns::billLine::LineNo,
                            p);
    // The column positions are looked up once here, not by name for every row of a long list.
    const int id = rs.columnIndex(QStringLiteral("VoucherID")), date = rs.columnIndex(QStringLiteral("EntryDate")), vch = rs.columnIndex(QStringLiteral("VchNo")),
              item = rs.columnIndex(QStringLiteral("MasterPlanName")), qty = rs.columnIndex(QStringLiteral("Qty")), rate = rs.columnIndex(QStringLiteral("Price")),
              basic = rs.columnIndex(QStringLiteral("BasicAmount")), discount = rs.columnIndex(QStringLiteral("DiscountAmt")),
              subtotal = rs.columnIndex(QStringLiteral("Subtotal")), billId = rs.columnIndex(QStringLiteral("BillID")),
              patientId = rs.columnIndex(col::PatientId), name = rs.columnIndex(QStringLiteral("PatientName")),
              guardian = rs.columnIndex(col::Guardian), doctor = rs.columnIndex(QStringLiteral("DoctorName")),
              billTotal = rs.columnIndex(QStringLiteral("BillSubtotal")), charges = rs.columnIndex(col::Charges), net = rs.columnIndex(QStringLiteral("TotalAmount"));
    // The ten additional columns were appended last and in order, so the position of the first is
    // enough: field k is read at additional + k.
    const int additional = rs.columnIndex(voucherColumns::additional(0));
    qint64 previous = -1;
    while (rs.next()) {
        OpdRegisterLine& l = out.emplace_back();
        l.voucherId = rs.integer(id);
        // Lines with the voucher ids 5, 5, 8 get true, false, true.
        l.firstOfBill = l.voucherId != previous;
        previous = l.voucherId;
        // Later lines of a bill keep the defaults of these fields, with zero amounts. A bill of
        // net 300 with two lines thus adds 300 and 0 to the totals.
        if (l.firstOfBill) {
            l.date = rs.date(date);
            l.vchNo = rs.integer(vch);
            // Date and number come from the Inventory line and are known in any case. The rest
            // comes from the Voucher row and stays at its defaults when the join found none.
            if (!rs.isNull(billId)) {
                l.patientId = rs.text(patientId);
                l.patientName = rs.text(name);
                l.guardian = rs.text(guardian);
                l.doctor = rs.text(doctor);
                l.billTotal = rs.amount(billTotal);
                l.charges = rs.amount(charges);
                l.net = rs.amount(net);
            }
        }
        l.item = rs.text(item);
        l.qty = rs.number(qty);
        l.rate = rs.number(rate);
        l.basic = rs.amount(basic);
        l.discount = rs.amount(discount);
        l.subtotal = rs.amount(subtotal);
        // The bill's additional fields go with every line of it (the print carries them).
        for (int k = 0; k < 10; ++k) l.additional << rs.text(additional + k);
    }
    return out;
}

// Adds up every line without looking at firstOfBill, since the bill amounts are zero on all but
// the first line of a bill. An empty list gives zeros.
OpdRegisterTotals opdRegisterTotals(const std::vector<OpdRegisterLine>& lines) {
    money::Total basic, discount, subtotal, billTotal, charges, net;
    for (const OpdRegisterLine& l : lines) {
        basic += l.basic;
        discount += l.discount;
        subtotal += l.subtotal;
        billTotal += l.billTotal;
        charges += l.charges;
        net += l.net;
    }
    // The values are matched to the fields of OpdRegisterTotals by position, so both must keep the
    // same order.
    return {basic.amount(), discount.amount(), subtotal.amount(), billTotal.amount(), charges.amount(), net.amount()};
}

// Gives one row per register line, with the company header, the period and the title repeated on
// each. An empty list gives no rows, so not even the title is staged.
std::vector<QVariantMap> opdRegisterPrintRows(Database& companyDb, const std::vector<OpdRegisterLine>& lines, const QDate& from,
                                              const QDate& to) {
    const QVariantMap header = companyHeader(readCompanyRow(companyDb));
    const QString period = QStringLiteral("From ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to);
    std::vector<QVariantMap> rows;
    int n = 0;
    for (const OpdRegisterLine& l : lines) {
        QVariantMap r;
        // The keys are compared as text, where "C10" sorts before "C6". The length test is what
        // keeps such longer keys out while "C1" to "C6" pass.
        for (auto it = header.begin(); it != header.end(); ++it)
            if (it.key() <= QLatin1String("C6") && it.key().size() == 2) r[it.key()] = it.value();
        // The bill's texts are blanked on its later lines. An unset number would otherwise print
        // as 0 and an unset date would go through typedDate.
        r[QStringLiteral("T1")] = l.firstOfBill ? typedDate(l.date) : QString();
        r[QStringLiteral("T2")] = l.firstOfBill ? QString::number(l.vchNo) : QString();
        r[QStringLiteral("T3")] = l.firstOfBill ? l.patientId : QString();
        r[QStringLiteral("T4")] = l.firstOfBill ? l.patientName : QString();
        r[QStringLiteral("T5")] = l.firstOfBill ? l.guardian : QString();
        r[QStringLiteral("T6")] = l.firstOfBill ? l.doctor : QString();
        r[QStringLiteral("T7")] = l.item;
        r[QStringLiteral("N8")] = l.qty;
        r[QStringLiteral("N9")] = l.rate;
        r[QStringLiteral("N10")] = l.basic.value();
        r[QStringLiteral("N11")] = l.discount.value();
        r[QStringLiteral("N12")] = l.subtotal.value();
        // These three need no test for the first line: they are already zero on the others, so a
        // sum over the column counts a bill once.
        r[QStringLiteral("N13")] = l.billTotal.value();
        r[QStringLiteral("N14")] = l.charges.value();
        r[QStringLiteral("N15")] = l.net.value();
        for (int k = 0; k < 10; ++k) r[QStringLiteral("OT%1").arg(11 + k)] = l.additional.value(k);
        r[QStringLiteral("T16")] = QStringLiteral("O.P.D BILLING REGISTER");
        r[QStringLiteral("T17")] = period;
        // Numbers the service lines from 1, not the bills.
        r[QStringLiteral("N1")] = ++n;
        rows.push_back(r);
    }
    return rows;
}

void writeTitledXlsx(const QString& path, const QString& title1, const QString& title2, const std::vector<SheetColumn>& columns,
                     const std::vector<QVariantList>& rows) {
    SheetStyle style;
    style.headerFill = QColor(0x30, 0x8D, 0xB1);
    style.headerFont = Qt::white;
    style.headerSize = 12;
    style.bordered = true;
    // The two title rows merged over the first nine columns, centred.
    writeSheet(path, columns, rows, SheetTitles{title1, title2, 9}, style);
}

// A rate is kept as typed: two decimals at least, its own up to six.
const QString kRateFormat = QStringLiteral("0.00####");

void exportOpdRegister(const QString& path, const QString& companyName, const std::vector<OpdRegisterLine>& lines,
                       const QDate& from, const QDate& to) {
    using K = SheetCellKind;
    // The order here is the order of the cells pushed for each row below; a column added in one
    // place must be added in the other. Rate alone brings its own number format.
    const std::vector<SheetColumn> columns{
        {QStringLiteral("Date"), K::Date, {}},        {QStringLiteral("Vch No."), K::Number, {}},     {QStringLiteral("Patient ID"), K::Text, {}},
        {QStringLiteral("Name"), K::Text, {}},        {QStringLiteral("S/D/O"), K::Text, {}},         {QStringLiteral("Doctor"), K::Text, {}},
        {QStringLiteral("Item"), K::Text, {}},        {QStringLiteral("Qty"), K::Number, {}},         {QStringLiteral("Rate"), K::Number, kRateFormat},
        {QStringLiteral("Basic"), K::Amount, {}},     {QStringLiteral("Discount"), K::Amount, {}},    {QStringLiteral("SubTotal"), K::Amount, {}},
        {QStringLiteral("Total Amount"), K::Amount, {}}, {QStringLiteral("Charges"), K::Amount, {}}, {QStringLiteral("Net Amt"), K::Amount, {}}};
    std::vector<QVariantList> rows;
    rows.reserve(lines.size());
    for (const OpdRegisterLine& l : lines) {
        // On later lines of a bill the date, number and bill amounts are passed as invalid
        // QVariants, not as zeros, unlike in the print rows.
        const bool f = l.firstOfBill;
        rows.push_back({f ? QVariant(l.date) : QVariant(), f ? QVariant(l.vchNo) : QVariant(), f ? l.patientId : QString(),
                        f ? l.patientName : QString(), f ? l.guardian : QString(), f ? l.doctor : QString(), l.item, l.qty, l.rate,
                        l.basic.value(), l.discount.value(), l.subtotal.value(), f ? QVariant(l.billTotal.value()) : QVariant(),
                        f ? QVariant(l.charges.value()) : QVariant(), f ? QVariant(l.net.value()) : QVariant()});
    }
    writeTitledXlsx(path, companyName,
                    QStringLiteral("O.P.D BILLING REGISTER FROM ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to), columns, rows);
}

} // namespace vantrel
