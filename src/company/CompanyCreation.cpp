/*
 * Checks the details typed for a new company, proposes its financial year, and builds the company
 * on disk and in the register. createCompany drives the work: it readies the template, takes a
 * number, writes the register row, makes the folder, copies the template into it and fills the
 * copy with the firm's records. Two databases are written, each in a transaction of its own, and
 * the register's commits last, so the register names a company only once its database is complete.
 * createCompany does not repeat checkNewCompany, so the checks have to run before it.
 */
#include "company/CompanyCreation.h"

#include "common/Globals.h"
#include "company/CompanyFiles.h"
#include "company/FinancialYearRollover.h"
#include "platform/FileRights.h"
#include "platform/Dates.h"
#include "platform/PasswordHash.h"
#include "platform/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

// The order of the tests decides which message shows when several boxes are empty: with neither
// name nor state, only the name is asked for.
CreationCheck checkNewCompany(const NewCompany& c) {
    if (c.companyName.isEmpty()) return {QStringLiteral("Pls Enter CompanyName First"), QStringLiteral("txtCompanyName")};
    if (c.state.isEmpty()) return {QStringLiteral("Pls Enter State Name"), QStringLiteral("cboState")};
    if (c.stateCode.isEmpty()) return {QStringLiteral("Pls Enter Proper State Name"), QStringLiteral("txtStateCode")};
    // Counts characters, not digits, and only for India: 9 are refused, 10 or more pass, and for
    // another country even an empty number passes.
    if (c.countryPosition == IndiaCountryPosition && c.mobile.size() < 10)
        return {QStringLiteral("Enter 10 Digit Mobile No."), QStringLiteral("txtMobile")};
    return {};
}

void proposedFinancialYear(const QDate& today, QDate& start, QDate& end) {
    // The year turns on 1 April: 15 February 2025 has month 2, so y is 2024 and the year runs from
    // 1 April 2024 to 31 March 2025; 1 April 2025 already gives 2025.
    const int y = today.month() >= 4 ? today.year() : today.year() - 1;
    start = QDate(y, 4, 1);
    end = QDate(y + 1, 3, 31);
}

QString countryNamePart(const QString& entry) { return splitCountryEntry(entry).name; }

void prepareTemplate() {
    Database t = Database::open(companyTemplatePath(), commonDbPassword());
    // Case is ignored in the comparisons below because SQLite's column names ignore it too: adding
    // "state" beside "State" would fail as a duplicate.
    const QStringList have = t.columns(QStringLiteral("Company"));
    const QStringList text = {QStringLiteral("State"), QStringLiteral("StateCode"), QStringLiteral("GSTNo"),
                              QStringLiteral("Pincode"), QStringLiteral("Distt"), QStringLiteral("Area"),
                              QStringLiteral("ISDCode"), QStringLiteral("Country")};
    for (const QString& col : text)
        if (!have.contains(col, Qt::CaseInsensitive))
            t.exec(QStringLiteral("ALTER TABLE Company ADD COLUMN %1 TEXT").arg(Database::quoteIdentifier(col)));
    if (!have.contains(QStringLiteral("CountryIndex"), Qt::CaseInsensitive))
        t.exec(QStringLiteral("ALTER TABLE Company ADD COLUMN CountryIndex REAL"));
}

namespace {

// Inserts one row with the values whose columns the table has; a missing column loses only its value.
void insertRow(Database& db, const QString& table, const QList<QPair<QString, QVariant>>& values) {
    const QStringList have = db.columns(table);
    ColumnValues row;
    for (const auto& [col, val] : values)
        if (have.contains(col, Qt::CaseInsensitive)) row.emplace_back(col, val);
    db.insert(table, row);
}

// Clears the year and company rows that came with the template, so the copy holds exactly one of
// each. Users is not cleared: the first user is added to whatever the template has there.
void writeCompanyRecords(Database& db, const NewCompany& c) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM FinancialYear"));
    db.exec(QStringLiteral("DELETE FROM Company"));
    insertRow(db, QStringLiteral("FinancialYear"),
              {{QStringLiteral("StartDate"), isoDate(c.startDate)}, {QStringLiteral("EndDate"), isoDate(c.endDate)}});
    // Several column names do not tell what they hold: the state goes into EnableSED, its code
    // into SubName, the GST number into DutyType, the pin code into ExciseType and the bank
    // details into Stockist. Code reading these rows has to use the same pairs.
    insertRow(db, QStringLiteral("Company"),
              {{QStringLiteral("CompanyName"), c.companyName},
               {QStringLiteral("DealsIn"), c.dealsIn},
               {QStringLiteral("address"), c.address},
               {QStringLiteral("Address2"), c.address2},
               {QStringLiteral("city"), c.city},
               {QStringLiteral("phone"), c.phone},
               {QStringLiteral("mobile"), c.mobile},
               {QStringLiteral("email"), c.email},
               {QStringLiteral("Website"), c.website},
               {QStringLiteral("TINNo"), c.tinNo},
               {QStringLiteral("CSTNo"), c.cstNo},
               {QStringLiteral("ITPAN"), c.itPan},
               {QStringLiteral("DlNo1"), c.dlNo1},
               {QStringLiteral("DlNo2"), c.dlNo2},
               {QStringLiteral("SubName"), c.stateCode},
               {QStringLiteral("EnableSED"), c.state},
               {QStringLiteral("DutyType"), c.gstNo},
               {QStringLiteral("ExciseType"), c.pinCode},
               {QStringLiteral("Stockist"), c.bankDetails},
               {QStringLiteral("ADD1"), c.countryText},
               {QStringLiteral("Add3"), c.countryPosition},
               {QStringLiteral("Distt"), c.district},
               {QStringLiteral("Country"), countryNamePart(c.countryText)},
               {QStringLiteral("OM3"), c.countryText},
               {QStringLiteral("CountryIndex"), static_cast<double>(c.countryPosition)}});
    // The login compares passwords without regard to case: keep the hash of the upper-cased text.
    insertRow(db, QStringLiteral("Users"),
              {{QStringLiteral("UserID"), 2},
               {QStringLiteral("UserName"), c.userName},
               {QStringLiteral("UserFullName"), c.userName},
               {QStringLiteral("UserPosition"), QStringLiteral("SUPER USER")},
               {QStringLiteral("Password"), hashPassword(c.password.toUpper())}});
    // Unlike insertRow, this needs both columns to exist: without State or OT23 in Account the
    // whole creation fails. A template with no account 1 is no error; the update then changes
    // nothing.
    db.exec(QStringLiteral("UPDATE Account SET State = ?, OT23 = ? WHERE AccountID IN (1)"), {c.state, c.stateCode});
    tx.commit();
}

} // namespace

CreatedCompany createCompany(Database& registerDb, const NewCompany& c) {
    endCurrentSession();
    // Only columns the template lacks are added, so a failure here is real: nothing is created.
    prepareTemplate();

    // The root is kept in two forms: the register gets the path built on the stored one, while the
    // disk work uses the resolved one. Company 7 gets the folder name "Data 7" under both.
    const QString stored = storedDataRoot(registerDb);
    const QString root = resolveDataRoot(stored);
    // The register row is written inside this transaction and kept only when the company is whole.
    Transaction tx(registerDb);
    CreatedCompany made;
    // Asked for inside the transaction, whose write lock keeps another desk from taking the same
    // number before the commit.
    made.companyId = nextCompanyNumber(registerDb, root);
    const QString folderName = QStringLiteral("Data ") + QString::number(made.companyId);
    made.registeredPath = storedCompanyPath(stored, folderName);
    made.folder = QDir::cleanPath(root + QLatin1Char('/') + folderName);

    try {
        registerDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (?, ?, ?)"),
                        {made.companyId, c.companyName, made.registeredPath});
        if (!makeFolders(made.folder, root))  // a data folder made here is the program's too
            throw DbError(75, QStringLiteral("Path/File access error: '%1'").arg(made.folder));
        const QString file = companyDatabaseFile(made.folder);
        copyCompanyTemplate(file);
        made.db = openCompanyFolder(made.folder);
        writeCompanyRecords(made.db, c);
        // Stays the last step that can fail inside the try: a commit that throws still reaches the
        // handler, which removes the folder.
        tx.commit();
    } catch (...) {
        // Nothing of a failed creation stays: the transaction takes the register row with it.
        made.db = Database();
        // Runs while the register's transaction is still open, since that ends only as the rethrow
        // leaves the function; the number, and with it the folder name, is therefore not given out
        // again during the removal.
        removeFolder(made.folder);
        throw;
    }
    return made;
}

QString creationMessage(const NewCompany& c) {
    return QStringLiteral("New Company has been sucessfully created\r\r"
                          "In the next screen you will be prompted to login to the company\r\r"
                          "By Default Username = ") +
           c.userName + QStringLiteral(" is given");
}

} // namespace vantrel
