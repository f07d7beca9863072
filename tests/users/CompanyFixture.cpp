#include "CompanyFixture.h"

using namespace vantrel;

void CompanyFixture::SetUp() {
    resetSession();
    CompanyDb = Database::open(home.file(QStringLiteral("Ravodurevu12.mdb")), QStringLiteral("k"), true);
    CompanyDb.execScript(QStringLiteral(
        "CREATE TABLE Users (UserID INTEGER, UserName TEXT, UserFullName TEXT, UserPosition TEXT, Password TEXT,"
        " Password1 TEXT, OT1 TEXT);"
        "CREATE TABLE Login (LoginNo INTEGER, UserID INTEGER, LoginDateTime TEXT, LogOut TEXT);"
        "CREATE TABLE UserProfile (PositionID INTEGER, Position1 TEXT, Entry TEXT, ADD1 TEXT, Modify1 TEXT,"
        " Delete1 TEXT, View1 TEXT, Print1 TEXT);"
        "CREATE TABLE FinancialYear (StartDate TEXT, EndDate TEXT);"
        "CREATE TABLE Company (CompanyName TEXT, city TEXT, SubName TEXT, OM1 TEXT, Country TEXT, email TEXT, OT3 TEXT);"
        "CREATE TABLE Options (OM1 TEXT, OT9 TEXT, OT10 TEXT);"
        "INSERT INTO FinancialYear VALUES ('2025-04-01', '2026-03-31');"
        "INSERT INTO Company VALUES ('Shanti Clinic', 'Pune', '27', '', 'India', 'desk@clinic.test', 'mailpw');"));
}

void CompanyFixture::TearDown() {
    CompanyDb.close();
    CompanyDb = Database();
    resetSession();
}

void CompanyFixture::addPlainUser(qint64 id, const QString& name, const QString& position, const QVariant& password,
                                  const QVariant& password1) {
    db().exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition, Password, Password1)"
                             " VALUES (?, ?, ?, ?, ?, ?)"),
              {id, name, name, position, password, password1});
}

void CompanyFixture::addRight(qint64 positionId, const QString& position, const QString& area, const QString& flags) {
    auto f = [&](int i) { return QString(flags[i]); };
    db().exec(QStringLiteral("INSERT INTO UserProfile VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {positionId, position, area, f(0), f(1), f(2), f(3), f(4)});
}

void CompanyFixture::logInAs(const QString& userId, const QString& position) {
    Session.LoginUserID = userId;
    Session.LoginUserPosition = position;
    Session.loggedIn = true;
}
