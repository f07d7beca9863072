/*
 * Makes a company file holding a year of quick entries by copying the clinic year's file and
 * saving the entries into the copy. The copy is filled under a one-off name and only then renamed,
 * so later calls can return a file of the final name at once. Parties, amounts and discounts
 * follow from one running count, so the same source gives the same entries.
 */
#include "QuickEntryYear.h"

#include "ClinicYear.h"

#include "accounts/QuickEntry.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace vantrel::bench {

namespace {
// Raise with every change of the rows written here.
constexpr int QuickVersion = 1;
constexpr int FirstCustomer = 1001;  // the clinic year's panel customers
constexpr int CustomerCount = 450;
} // namespace

int addQuickEntryYear(Database& company, int perDay) {
    QDate first = company.scalar(QStringLiteral("SELECT MIN(StartDate) FROM FinancialYear")).toDate();
    QDate last = company.scalar(QStringLiteral("SELECT MAX(EndDate) FROM FinancialYear")).toDate();
    if (!first.isValid() || !last.isValid()) {
        first = company.scalar(QStringLiteral("SELECT MIN(EntryDate) FROM Voucher")).toDate();
        last = company.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Voucher")).toDate();
    }
    QStringList customers;
    Recordset rs = company.query(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID BETWEEN ? AND ? ORDER BY AccountID"),
                                 {FirstCustomer, FirstCustomer + CustomerCount - 1});
    while (rs.next()) customers << rs.text(QStringLiteral("AccountName"));
    // An empty customer list would also make the modulo that picks the party divide by zero.
    if (customers.isEmpty() || !first.isValid()) return 0;
    const LoginUser desk{QStringLiteral("desk"), QStringLiteral("1"), QString()};
    int written = 0, receiptNo = 0, paymentNo = 0;
    Transaction t(company);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        for (int k = 0; k < perDay; ++k, ++written) {
            QuickEntryInput in;
            const bool payment = k == perDay - 1;
            in.kind = payment ? QuickPaymentKind : QuickReceiptKind;
            in.date = day;
            // Receipts and payments are numbered apart and on through the year: at 12 a day the
            // second day starts with receipt 12 and ends with payment 2.
            in.vchNo = QString::number(payment ? ++paymentNo : ++receiptNo);
            in.cashName = QStringLiteral("Cash");
            in.partyName = customers[written % customers.size()];
            // Amounts stay within 200 to 4999; entry 5 gets 200 + 185 = 385 and, as a fifth one, a
            // discount of 385 / 20 = 19 in whole numbers.
            const int amount = 200 + (written * 37) % 4800;
            in.amount = QString::number(amount);
            if (written % 5 == 0) in.discount = QString::number(amount / 20);
            in.remarks = payment ? QStringLiteral("refund") : QStringLiteral("panel settlement");
            saveQuickEntry(company, in, desk);
        }
    }
    t.commit();
    return written;
}

QString quickEntryYearFile() {
    const QString year = clinicYearFile();
    const QString file = QFileInfo(year).path() + QStringLiteral("/quick-year-v%1-%2").arg(QuickVersion).arg(QFileInfo(year).fileName());
    if (QFileInfo(file).isFile()) return file;
    const QString part = QFileInfo(year).path() + QStringLiteral("/building-%1.mdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    if (!QFile::copy(year, part)) return {};
    {
        Database db = Database::open(part, clinicYearKey());
        addQuickEntryYear(db);
    }
    // QFile::rename does not overwrite, so if another run has put its file there meanwhile, this
    // copy is dropped and that one is used.
    if (!QFile::rename(part, file)) QFile::remove(part);
    return file;
}

} // namespace vantrel::bench
