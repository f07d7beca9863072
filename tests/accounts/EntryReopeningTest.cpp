// Reopening a voucher, a bank entry or a quick entry that its screen cannot show whole: the error
// box, and the screen back on a new entry from which neither the entry shown before nor the one that
// failed can be written over or deleted.
#include "AccountsFixture.h"
#include "Books.h"
#include "FailedLoads.h"

#include "accounts/AccountScreens.h"
#include "accounts/BankEntry.h"
#include "accounts/QuickEntry.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmPayment.h"
#include "accounts/frmQuickPayment.h"
#include "common/Documents.h"
#include "common/LoginUser.h"

using namespace vantrel;

namespace {

class EntryReopeningTest : public AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        account(101, QStringLiteral("City Bank"), 12, 0, QStringLiteral("D"), 0);
        account(200, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
    }
    qint64 voucherOn(const QDate& date, double amount) {
        VoucherEntry e;
        e.kind = QStringLiteral("Payment");
        e.vchNo = static_cast<qint64>(amount);
        e.date = date;
        e.lines = {{200, QStringLiteral("D"), QStringLiteral("Ramesh"), amount, QStringLiteral("rent")},
                   {1, QStringLiteral("C"), QStringLiteral("Cash"), amount, {}}};
        return saveVoucherEntry(db(), e, loggedInUser());
    }
    qint64 bankEntryOn(const QDate& date, const QString& amount, const QString& bank = QStringLiteral("State Bank")) {
        BankEntryInput in;
        in.caption = QStringLiteral("Online Transfer");
        in.date = date;
        in.bankName = bank;
        in.partyName = QStringLiteral("Ramesh");
        in.amount = amount;
        in.narration = QStringLiteral("rent");
        return saveBankEntry(db(), in, loggedInUser());
    }
    qint64 quickEntryOn(const QDate& date, const QString& amount) {
        QuickEntryInput in;
        in.date = date;
        in.cashName = QStringLiteral("Cash");
        in.partyName = QStringLiteral("Ramesh");
        in.amount = amount;
        in.vchNo = amount;
        return saveQuickEntry(db(), in, loggedInUser());
    }
    void yearBeginsOn(const QDate& start) {
        db().exec(QStringLiteral("UPDATE FinancialYear SET StartDate = ?"), {start.toString(Qt::ISODate)});
    }
};

const LoadingScreen kVoucherScreen{"voucher", [] { return static_cast<QWidget*>(new frmPayment); },
                                   [](QWidget* w, qint64 id) { static_cast<frmPayment*>(w)->LoadJournalVoucherForEdit(id); },
                                   "cmdSave", "&Save", "cmDelete", "txtVoucherID"};
const LoadingScreen kBankScreen{"bank entry", [] { return static_cast<QWidget*>(new frmBankEntry); },
                                [](QWidget* w, qint64 id) { static_cast<frmBankEntry*>(w)->LoadBankEntryForEdit(id); },
                                "cmdSave", "&Save", "cmdDelete", "txtVoucherID"};
const LoadingScreen kQuickScreen{"quick entry", [] { return static_cast<QWidget*>(new frmQuickPayment); },
                                 [](QWidget* w, qint64 id) { static_cast<frmQuickPayment*>(w)->LoadQuickPaymentForEdit(id); },
                                 "cmdSave", "&Save", "cmdDelete", "txtVoucherID"};

// An entry dated in the year, then one dated before its first day (the year's dates written again
// after both were saved).
TEST_F(EntryReopeningTest, AnEntryDatedBeforeTheYearStopsEveryLoaderOnANewEntry) {
    struct Case {
        LoadingScreen screen;
        std::function<qint64(const QDate&, double)> save;
    };
    const Case cases[] = {
        {kVoucherScreen, [this](const QDate& d, double a) { return voucherOn(d, a); }},
        {kBankScreen, [this](const QDate& d, double a) { return bankEntryOn(d, QString::number(a)); }},
        {kQuickScreen, [this](const QDate& d, double a) { return quickEntryOn(d, QString::number(a)); }},
    };
    for (const Case& c : cases) {
        yearBeginsOn(QDate(2025, 4, 1));
        const qint64 inYear = c.save(QDate(2025, 8, 1), 300);
        const qint64 before = c.save(QDate(2025, 6, 1), 500);
        yearBeginsOn(QDate(2025, 7, 1));
        expectFailedLoadLeavesANewEntry(db(), c.screen, inYear, before);
    }
    yearBeginsOn(QDate(2025, 4, 1));
    expectBooksBalanced(db());
}

// A bank entry whose bank the bank list no longer holds: not the bank shown before posted under it.
TEST_F(EntryReopeningTest, ABankEntryWhoseBankLeftTheListLeavesANewEntry) {
    const qint64 a = bankEntryOn(QDate(2025, 6, 1), QStringLiteral("300"));
    const qint64 b = bankEntryOn(QDate(2025, 6, 2), QStringLiteral("500"), QStringLiteral("City Bank"));
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 26 WHERE AccountID = 101"));
    expectFailedLoadLeavesANewEntry(db(), kBankScreen, a, b);
    expectBooksBalanced(db());
}

} // namespace
