/*
 * Gives a test its own company file in a temporary home, opens it into the global CompanyDb and
 * enters one financial year around today's date. The tests file groups and accounts through the
 * helpers and read single values back with count and text, which run on that same global. On the
 * way out the screens are reset while the database is still open, then it is closed and the
 * session reset.
 */
#pragma once
// A company database made by the real catalogue, opened as CompanyDb, with a few doctors and parties.
#include "TempHome.h"

#include "common/Globals.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>

class AppointmentsTest : public TempHomeTest {
protected:
    void SetUp() override {
        using namespace vantrel;
        resetSession();
        dbPath = home.file(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(dbPath, QStringLiteral("k"), DbKind::Company);
        CompanyDb = Database::open(dbPath, QStringLiteral("k"));
        // The financial year that holds today, as at a desk in use.
        const QDate today = QDate::currentDate();
        // The year runs from 1 April to 31 March: on 10 February 2026 it starts 2025-04-01 and
        // ends 2026-03-31, on 1 April 2026 it starts that day.
        const QDate start(today.month() >= 4 ? today.year() : today.year() - 1, 4, 1);
        CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"), {start, start.addYears(1).addDays(-1)});
    }
    void TearDown() override {
        using namespace vantrel;
        Screens::resetForTests();
        CompanyDb.close();
        CompanyDb = Database();
        resetSession();
    }
    vantrel::Database& db() { return vantrel::CompanyDb; }

    void group(qint64 id, const QString& name, qint64 under) {
        db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID)"
                                 " VALUES (?, ?, 'N', ?)"),
                  {id, name, under});
    }
    void account(qint64 id, const QString& name, qint64 group, const QString& mobile = {}) {
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, mobile) VALUES (?, ?, ?, ?)"),
                  {id, name, group, mobile});
    }
    qint64 count(const QString& sql, const vantrel::Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    QString text(const QString& sql, const vantrel::Params& p = {}) { return db().scalar(sql, p).toString(); }

    QString dbPath;
};
