#pragma once
// A company database made by the real catalogue (the template's groups and fixed accounts), opened
// as CompanyDb, with helpers that write ledger lines and accounts the way postings leave them.
#include "TempHome.h"

#include "accounts/MasterChecks.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Session.h"
#include "common/Screens.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class AccountsFixture : public TempHomeTest {
protected:
    // The message a master refuses with, empty when the call went through.
    static QString refusal(const std::function<void()>& f) {
        try {
            f();
        } catch (const vantrel::MasterRefused& r) {
            return r.text();
        }
        return {};
    }
    void SetUp() override {
        using namespace vantrel;
        resetSession();
        MasterRefresh::resetForTests();
        const QString path = home.file(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        CompanyDb = Database::open(path, QStringLiteral("k"));
        CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
    }
    void TearDown() override {
        using namespace vantrel;
        Screens::resetForTests();
        MasterRefresh::resetForTests();
        CompanyDb.close();
        CompanyDb = vantrel::Database();
        resetSession();
    }

    vantrel::Database& db() { return vantrel::CompanyDb; }

    // A posting line: signed amount, book flag (null for an empty ON5).
    void line(qint64 voucher, qint64 account, const QString& date, double signedAmount, const QVariant& on5 = 0) {
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {voucher, date, account, qAbs(signedAmount), signedAmount >= 0 ? "D" : "C", signedAmount, on5});
    }
    void account(qint64 id, const QString& name, qint64 group, const QVariant& opBal, const QVariant& dc,
                 const QVariant& opBal1, const QVariant& myOpBal1 = {}) {
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC,"
                                 " OpBal1, MyOpBal1) VALUES (?, ?, ?, (SELECT AccountsGroupName FROM AccountsGroup"
                                 " WHERE AccountsGroupID = ?), ?, ?, ?, ?)"),
                  {id, name, group, group, opBal, dc, opBal1, myOpBal1});
    }
    double number(const QString& sql, const vantrel::Params& p = {}) { return db().scalar(sql, p).toDouble(); }
    QString text(const QString& sql, const vantrel::Params& p = {}) { return db().scalar(sql, p).toString(); }
    qint64 count(const QString& sql, const vantrel::Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
};
