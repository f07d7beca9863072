#pragma once
// A company database with the tables the login, users and rights code reads, opened as CompanyDb.
#include "TempHome.h"

#include "common/Globals.h"
#include "common/Session.h"
#include "platform/Database.h"

#include <QString>

class CompanyFixture : public TempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    vantrel::Database& db() { return vantrel::CompanyDb; }
    // A user row as older code wrote it: the password in the clear.
    void addPlainUser(qint64 id, const QString& name, const QString& position, const QVariant& password,
                      const QVariant& password1 = {});
    // One position's row for an area: flags as "YNYNY" for add, modify, delete, view, print.
    void addRight(qint64 positionId, const QString& position, const QString& area, const QString& flags);
    void logInAs(const QString& userId, const QString& position);
    // The user the logic acts for. The session stays empty, so the logic cannot lean on it.
    void actAs(const QString& userId, const QString& position) { by = {QString(), userId, position}; }
    vantrel::LoginUser by;
};
