// The rewrites of names copied onto Voucher and Ledger rows: each reaches exactly the copies of its
// master and no other row, and none writes anything outside the master's transaction.
#include "../accounts/AccountsFixture.h"

#include "books/CopiedNames.h"

#include <functional>

using namespace vantrel;

namespace {

class CopiedNamesTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        // Two of each: the master's copies (key 7) and another master's (key 8).
        for (qint64 id : {1, 2, 3, 4}) {
            const qint64 key = id % 2 ? 7 : 8;
            db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, AccountID, AccountName, DoctorID, DoctorName,"
                                     " SaleTypeID, SaleTypeName, ItemId, ItemName) VALUES (?, ?, ?, 'old', ?, 'old', ?, 'old', ?, 'old')"),
                      {id, id <= 2 ? QStringLiteral("Admission") : QStringLiteral("OPD Entry"), key, key, key, key});
            db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, AccountID, AccountsGroupID, AccountsGroupName, UnderGroupID,"
                                     " UnderGroupName, Amount, DC, Amount1) VALUES (?, ?, ?, 'old', ?, 'old', 1, 'D', 1)"),
                      {id, key, key, key});
        }
    }
    // Each row's columns joined, in VoucherID order.
    QString rows(const QString& table, const QString& columns) {
        QStringList out;
        Recordset rs = db().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY VoucherID").arg(columns, table));
        while (rs.next()) {
            QStringList cells;
            for (int c = 0; c < rs.columnCount(); ++c) cells << rs.text(c);
            out << cells.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(CopiedNamesTest, EachRewriteReachesItsCopiesOnlyAndOnlyInsideASave) {
    struct Case {
        const char* routine;
        std::function<void(Database&)> keep;
        const char* table;
        const char* columns;
        const char* after;
    };
    const Case cases[] = {
        {"keepGroupOnLines", [](Database& d) { keepGroupOnLines(d, 7, QStringLiteral("New")); }, "Ledger",
         "AccountsGroupName, UnderGroupName", "New,New old,old New,New old,old"},
        {"keepHeadOnLines", [](Database& d) { keepHeadOnLines(d, 7, 2, QStringLiteral("Head")); }, "Ledger",
         "UnderGroupID, UnderGroupName", "2,Head 8,old 2,Head 8,old"},
        {"keepDoctorOnVouchers", [](Database& d) { keepDoctorOnVouchers(d, 7, QStringLiteral("Dr. New")); }, "Voucher", "DoctorName",
         "Dr. New old Dr. New old"},
        {"keepSeriesOnVouchers", [](Database& d) { keepSeriesOnVouchers(d, 7, QStringLiteral("S-New")); }, "Voucher", "SaleTypeName",
         "S-New old S-New old"},
        {"keepServiceOnAdmissions", [](Database& d) { keepServiceOnAdmissions(d, 7, QStringLiteral("Room")); }, "Voucher", "ItemName",
         "Room old old old"},  // the OPD entry of service 7 is no admission
        {"keepNameOnVouchers", [](Database& d) { keepNameOnVouchers(d, 7, QStringLiteral("Renamed"), 1); }, "Voucher", "AccountName",
         "old old Renamed old"},  // voucher 1 writes its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        const QString table = QLatin1String(c.table), columns = QLatin1String(c.columns);
        const QString before = rows(table, columns);
        EXPECT_THROW(c.keep(db()), CopiedNamesOutsideSave);
        EXPECT_EQ(rows(table, columns), before);
        {
            Transaction tx(db());
            c.keep(db());
            EXPECT_EQ(rows(table, columns), QLatin1String(c.after));
            // Rolled back with the save: the master's own change did not stand, nor do the copies.
        }
        EXPECT_EQ(rows(table, columns), before);
    }
}
