/*
 * Builds a throwaway home before each test and opens the global RegisterDb on its register, so the
 * code under test works on real database files. Tests then lay companies into that home with
 * placeCompany, or pass sampleCompany's details to the creation code. The database handles,
 * CompanyFolder and the hooks are globals shared with that code, so TearDown clears them between
 * tests.
 */
#pragma once
// A program home with a register (data root "Data") and a company template made by the catalogue,
// and helpers that lay company folders into it.
#include "TempHome.h"

#include "common/Globals.h"
#include "common/Hooks.h"
#include "company/CompanyCreation.h"
#include "company/CompanyFiles.h"
#include "company/SchemaCatalogue.h"

#include <QDir>
#include <QFile>

class CompanyHomeTest : public TempHomeTest {
protected:
    void SetUp() override {
        using namespace vantrel;
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
        QDir().mkpath(home.file(QStringLiteral("DB")));
        createDatabase(companyTemplatePath(), commonDbPassword(), DbKind::Company);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
        // Stored as a relative name, which resolveDataRoot places under the home, so it means the
        // same folder that dataRoot() returns.
        setDataRoot(QStringLiteral("Data"));
        QDir().mkpath(dataRoot());
    }
    void TearDown() override {
        using namespace vantrel;
        RegisterDb = Database();
        CompanyDb = Database();
        InfoDb = Database();
        CompanyFolder.clear();
        // Hooks set by a test may capture its local variables by reference, so they must not
        // outlive it.
        Hooks::resetForTests();
    }

    void setDataRoot(const QString& stored) {
        using namespace vantrel;
        // A result of 0 means no row was there to update, and one is inserted; a later call then
        // changes that row instead of adding another.
        if (RegisterDb.exec(QStringLiteral("UPDATE Path SET DefaultPath = ?"), {stored}) == 0)
            RegisterDb.exec(QStringLiteral("INSERT INTO Path (DefaultPath) VALUES (?)"), {stored});
    }
    QString dataRoot() const { return home.file(QStringLiteral("Data")); }

    // Copies the template into `folder` and gives it one company and one financial year.
    vantrel::Database placeCompany(const QString& folder, const QString& name,
                                   const QDate& start = QDate(2024, 4, 1), const QDate& end = QDate(2025, 3, 31)) {
        using namespace vantrel;
        QDir().mkpath(folder);
        // QFile::copy does not overwrite: a folder that already has a database keeps it, and only
        // its Company and FinancialYear rows are replaced below.
        QFile::copy(companyTemplatePath(), companyDatabaseFile(folder));
        Database db = Database::open(companyDatabaseFile(folder), commonDbPassword());
        db.exec(QStringLiteral("DELETE FROM Company"));
        db.exec(QStringLiteral("DELETE FROM FinancialYear"));
        db.exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES (?, ?)"), {name, name + QStringLiteral(" City")});
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
                {start.toString(Qt::ISODate), end.toString(Qt::ISODate)});
        // The handle comes back open, so a test can go on changing the company through it, or
        // close it before other code works on the folder.
        return db;
    }

    // Only fills the structure and writes nothing to disk. Values that belong together agree:
    // state code 03 also begins the GST number, and the dates span one full year.
    static vantrel::NewCompany sampleCompany(const QString& name = QStringLiteral("Shanti Clinic")) {
        vantrel::NewCompany c;
        c.companyName = name;
        c.address = QStringLiteral("12 Mall Road");
        c.city = QStringLiteral("Ludhiana");
        c.pinCode = QStringLiteral("141001");
        c.countryText = QStringLiteral("India   {91}");
        c.countryPosition = vantrel::IndiaCountryPosition;
        c.state = QStringLiteral("Punjab");
        c.stateCode = QStringLiteral("03");
        c.mobile = QStringLiteral("9876543210");
        c.email = QStringLiteral("desk@example.org");
        c.gstNo = QStringLiteral("03ABCDE1234F1Z5");
        c.bankDetails = QStringLiteral("Bank line 1\nBank line 2");
        c.startDate = QDate(2024, 4, 1);
        c.endDate = QDate(2025, 3, 31);
        c.userName = QStringLiteral("DESK");
        c.password = QStringLiteral("abc");
        return c;
    }
};
