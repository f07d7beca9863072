/*
 * Turns the company's stored copy preset into ticked copies and a print mode, and prints the
 * ticked copies as separate jobs. The choice travels through the register's Path row:
 * writeCopySettings stores it there and printCopiesFromSettings reads it back, so the write has to
 * come first. The bill's rows are handed in by the caller, and each printed copy gets its title on
 * a duplicate of them.
 */
#include "printing/PrintBill.h"

#include "platform/Database.h"
#include "platform/Numbers.h"
#include "printing/Designs.h"
#include "printing/ReportEngine.h"
#include "printing/frmPrint1.h"

#include <QPrinter>
#include <cmath>

namespace vantrel {

BillPrintSettings billPrintSettings(Database& companyDb) {
    BillPrintSettings s;
    Recordset rs = companyDb.query(QStringLiteral("SELECT ON13, YN1 FROM Options LIMIT 1"));
    if (!rs.next()) {
        // Without an Options row the original alone is ticked and printMode stays empty, which
        // counts as not "Y".
        s.copies.original = true;
        return s;
    }
    s.ewayLink = rs.number(QStringLiteral("YN1")) != 0;
    const double preset = rs.number(QStringLiteral("ON13"));
    // A preset with a fraction becomes -1 and lands in the default case: 2.5 gives the original
    // with mode "Y", while 4 gives original and duplicate with mode "N".
    const qint64 n = std::floor(preset) == preset ? wholeNumber(preset).value_or(-1) : -1;
    s.printMode = QStringLiteral("N");
    switch (n) {
    case 1: s.copies.original = true; break;
    case 2: s.copies.original = s.copies.transporter = true; break;
    case 3: s.copies.original = s.copies.transporter = s.copies.duplicate = true; break;
    case 4: s.copies.original = s.copies.duplicate = true; break;
    case 5: s.copies.transporter = s.copies.duplicate = true; break;
    default:
        s.copies.original = true;
        s.printMode = QStringLiteral("Y");
    }
    return s;
}

QString copyTitleOf(int copy) {
    switch (copy) {
    case 0: return QStringLiteral("Original For Buyer");
    case 1: return QStringLiteral("Transpoter Copy");
    case 2: return QStringLiteral("Duplicate Copy");
    default: return {};
    }
}

std::optional<QString> copyTitle(const CopyChoice& c) {
    if (c.original) return copyTitleOf(0);
    if (c.transporter) return copyTitleOf(1);
    if (c.duplicate) return copyTitleOf(2);
    if (c.blank) return QString();
    return std::nullopt;
}

void setStagedCopyTitle(Database& registerDb, const QString& title) {
    registerDb.exec(QStringLiteral("UPDATE Printing SET T33 = ?"), {title});
}

void writeCopySettings(Database& registerDb, const QString& designPath, const CopyChoice& c) {
    auto yn = [](bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); };
    Transaction tx(registerDb);
    // The blank copy has no column here: a choice of blank alone stores "N" three times, and
    // printCopiesFromSettings then prints nothing and returns 0.
    registerDb.exec(QStringLiteral("UPDATE Path SET OT7 = ?, OT11 = ?, OT12 = ?, OT13 = ?"),
                    {designPath, yn(c.original), yn(c.transporter), yn(c.duplicate)});
    tx.commit();
}

std::vector<ReportRow> keptStagedRows(Database& registerDb) {
    QStringList every;
    for (const QString& c : registerDb.columns(QStringLiteral("Printing"))) every << c.toUpper();
    return readStaged(registerDb, every);
}

std::vector<ReportRow> withCopyTitle(std::vector<ReportRow> rows, const QString& title) {
    for (ReportRow& r : rows) r.insert(QStringLiteral("T33"), title);
    return rows;
}

int printCopiesFromSettings(Database& registerDb, const std::vector<ReportRow>& rows, PrintedJob& last) {
    Recordset rs = registerDb.query(QStringLiteral("SELECT OT7, OT11, OT12, OT13 FROM Path LIMIT 1"));
    if (!rs.next()) throw DbError(3021, QStringLiteral("The register has no settings row."));
    const QString file = designReportPath(rs.text(QStringLiteral("OT7")));
    const bool wanted[3] = {rs.text(QStringLiteral("OT11")) == QLatin1String("Y"), rs.text(QStringLiteral("OT12")) == QLatin1String("Y"),
                            rs.text(QStringLiteral("OT13")) == QLatin1String("Y")};
    Report report = Report::open(file);
    int printed = 0;
    for (int copy = 0; copy < 3; ++copy) {
        if (!wanted[copy]) continue;
        // `rows` stays untouched, since withCopyTitle works on its own copy. With OT11 and OT13 at
        // "Y" and OT12 at "N", copies 0 and 2 print and the result is 2. A throw at the later copy
        // leaves the earlier one already handed over, with `last` still describing it.
        report.setRows(withCopyTitle(rows, copyTitleOf(copy)));
        std::unique_ptr<QPrinter> printer = frmPrint1::printerFactory()();
        report.preparePrinter(*printer);
        last = printJob(report, *printer);
        ++printed;
    }
    return printed;
}

} // namespace vantrel
