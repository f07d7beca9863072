/*
 * Gives each test its own company database, opened as the global CompanyDb, holding one financial
 * year, one company row and no added users. SetUp has to run before the row helpers, because they
 * write through db(), which is CompanyDb. The session is global too, so it is reset on both sides
 * of a test.
 */
#include "CompanyFixture.h"

#include "company/SchemaCatalogue.h"

using namespace vantrel;

void CompanyFixture::SetUp() {
    resetSession();
    const QString path = home.file(QStringLiteral("Ravodurevu12.mdb"));
    createDatabase(path, QStringLiteral("k"), DbKind::Company);
    CompanyDb = Database::open(path, QStringLiteral("k"));
    // What company creation writes besides the template's rows (the first user is left to each test).
    CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
    CompanyDb.exec(QStringLiteral("INSERT INTO Company (CompanyName, city, SubName, OM1, Country, email, OT3)"
                                  " VALUES ('Shanti Clinic', 'Pune', '27', '', 'India', 'desk@clinic.test', 'mailpw')"));
}

void CompanyFixture::TearDown() {
    CompanyDb.close();
    // CompanyDb outlives the test, so the closed handle is replaced by a default one rather than
    // left for the next test.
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
    // Flags are read by index, so the string needs at least five characters; "NNNYN" puts Y in
    // View1 alone.
    auto f = [&](int i) { return QString(flags[i]); };
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {positionId, position, area, f(0), f(1), f(2), f(3), f(4)});
}

// Sets the session directly: no password is checked and no Login row is written.
void CompanyFixture::logInAs(const QString& userId, const QString& position) {
    Session.LoginUserID = userId;
    Session.LoginUserPosition = position;
    Session.loggedIn = true;
}
