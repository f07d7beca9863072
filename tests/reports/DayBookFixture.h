/*
 * Gives report tests a register, a company and a set of known postings in a temporary home. The
 * set-up creates both databases and points the program's global handles at them, so the code under
 * test finds them as it would in use. Tests then add accounts and post vouchers through the
 * helpers, or call week() for the standard set. The tear-down resets the same globals, because
 * they outlive a single test.
 */
#pragma once
// A register and a company made by the program's own creation code, the year 2025-26, a few accounts
// and the fixture week: cash receipt, a visit paid in cash with a discount, cash payment, journal,
// with the cash account opening on the credit side. Every voucher goes through the posting service.
#include "TempHome.h"

#include "books/Posting.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <QDate>
#include <QDir>
#include <QString>

class DayBookFixture : public TempHomeTest {
protected:
    // Accounts added by the set-up below.
    static constexpr qint64 Party = 100, Rent = 101, Bank = 102, QuoteBank = 103;
    // Accounts that the set-up does not insert: they must already exist in a newly created
    // company.
    static constexpr qint64 Cash = 1, Fees = 3, Discount = 42;

    void SetUp() override {
        using namespace vantrel;
        // Clears what an earlier test in the same process may have left in the session, refresh
        // and document state.
        resetSession();
        MasterRefresh::resetForTests();
        Documents::resetForTests();
        const QString key = commonDbPassword();
        RegisterDb = makeDb(QStringLiteral("Rirurizur12.mdb"), DbKind::Register, key);
        CompanyDb = makeDb(QStringLiteral("Data 7/Ravodurevu12.mdb"), DbKind::Company, key);
        CompanyFolder = home.file(QStringLiteral("Data 7"));
        db().exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
        // The opening is stored twice, as 500 with side C and as the signed -500, and the two must
        // agree.
        db().exec(QStringLiteral("UPDATE Account SET OpBal = 500, DC = 'C', OpBal1 = -500 WHERE AccountID = 1"));
        account(Party, QStringLiteral("Ram Kumar"), 16);
        account(Rent, QStringLiteral("Rent"), 27);
        account(Bank, QStringLiteral("State Bank"), 12);
        // The apostrophe tests names that would break SQL put together from text; here the name is
        // bound as a parameter.
        account(QuoteBank, QStringLiteral("Bank O'Hara"), 12);
    }
    void TearDown() override {
        using namespace vantrel;
        // Screens go first, while the databases they may use are still open.
        Screens::resetForTests();
        Documents::resetForTests();
        MasterRefresh::resetForTests();
        RegisterDb.close();
        CompanyDb.close();
        RegisterDb = Database();
        CompanyDb = Database();
        resetSession();
    }

    vantrel::Database makeDb(const QString& relative, vantrel::DbKind kind, const QString& key) {
        // A new company file lies in a folder that does not exist yet.
        QDir().mkpath(QFileInfo(home.file(relative)).absolutePath());
        vantrel::createDatabase(home.file(relative), key, kind);
        return vantrel::Database::open(home.file(relative), key);
    }
    vantrel::Database& db() { return vantrel::CompanyDb; }

    // Adds an account with a nil opening. The group is bound twice: once as the number stored and
    // once to look up the group's name.
    void account(qint64 id, const QString& name, qint64 group) {
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, OpBal1)"
                                 " VALUES (?, ?, ?, (SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = ?), 0, 'D', 0)"),
                  {id, name, group, group});
    }

    static QDate day(int d, int m = 6) { return QDate(2025, m, d); }

    // Posts one voucher and returns the number that the posting service gives back, which week()
    // keeps for later use.
    qint64 post(const QString& kind, const QDate& date, std::vector<vantrel::PostingLine> lines, vantrel::ColumnValues extra = {}) {
        vantrel::VoucherDocument doc;
        doc.header.kind = kind;
        // One running number for all kinds of voucher, so the second voucher gets 2 whatever its
        // kind.
        doc.header.vchNo = ++vchNo_;
        doc.header.entryDate = date;
        doc.header.extra = std::move(extra);
        doc.lines = std::move(lines);
        return vantrel::postVoucher(db(), doc);
    }

    // The fixture week. Before it: a cash receipt of 400 (so the cash opens at -100 on 2 June).
    void week() {
        using vantrel::PostingLine;
        earlier = post(QStringLiteral("Receipt"), day(30, 5),
                       {PostingLine::debit(Cash, 400), PostingLine::credit(Party, 400)});
        receipt = post(QStringLiteral("Receipt"), day(2),
                       {PostingLine::debit(Cash, 2000).withOm6(QStringLiteral("advance")),
                        PostingLine::credit(Party, 2000).withOm6(QStringLiteral("advance"))});
        // Cash 900 and discount 100 together meet the fee of 1000; the cash book sees just the
        // 900.
        visit = post(QStringLiteral("OPD Entry"), day(2),
                     {PostingLine::debit(Cash, 900), PostingLine::debit(Discount, 100),
                      PostingLine::credit(Fees, 1000).withOm6(QStringLiteral("visit fee"))});
        payment = post(QStringLiteral("Payment"), day(3),
                       {PostingLine::debit(Rent, 300).withOm6(QStringLiteral("June rent")), PostingLine::credit(Cash, 300)});
        journal = post(QStringLiteral("Journal"), day(3),
                       {PostingLine::debit(Party, 50), PostingLine::credit(Rent, 50)});
        // Cash falls from 2500 to 999.50 here, its balance at the end of the week.
        contra = post(QStringLiteral("Contra"), day(5),
                      {PostingLine::debit(Bank, 1500.5), PostingLine::credit(Cash, 1500.5)});
    }

    // Zero until week() has run.
    qint64 earlier = 0, receipt = 0, visit = 0, payment = 0, journal = 0, contra = 0;

private:
    qint64 vchNo_ = 0;
};
