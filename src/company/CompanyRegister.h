#pragma once
// The company list: every folder under the data root that holds a company database, each database's
// Company rows with its financial year, and opening one of them as the current company.

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vantrel {

using ProblemReport = std::function<void(const DbError&)>;

// Every folder from `root` down, sorted by full path without regard to case. A root or folder that
// cannot be read is reported once and passed over; symbolic links are not followed.
QStringList scanCompanyFolders(const QString& root, const ProblemReport& report);

struct ListedCompany {
    QString name;           // Company Name
    QString databaseFile;   // CompanyID column: the folder and the file
    QString folder;         // Path column
    QString city;
    QString financialYear;  // "dd-MM-yyyy To dd-MM-yyyy"
    QString gstNo;
    QString pan;
    QString state;
    QString stateCode;
    QString bank;
    QString status;         // GST return and audit status, or empty
    QString lastEntry;      // lastEntryText, read while the database is open for the list
};

// The rows of one folder: none when it holds no file named exactly like a company database, else one
// row per Company row (by name) with the database's financial year. Throws DbError when the database
// cannot be opened or read or has no financial year; then no row of it is given.
std::vector<ListedCompany> readListedCompanies(const QString& folder);

// Scan and fill in one go: each folder or database that fails is reported once and skipped.
std::vector<ListedCompany> listCompanies(const QString& root, const ProblemReport& scanProblem,
                                         const ProblemReport& fillProblem);

// "Last Entry Date :   dd-MM-yyyy , Amt :  0.00" for the voucher with the highest number.
QString lastEntryText(const QString& folder);
QString lastEntryText(Database& company);

// Writes the GST return and audit status into every Company row of the folder's database. Throws
// DbError.
void applyCompanyStatus(const QString& folder, const QString& gstReturn, const QString& audit);

struct NewYearProposal {
    QString financialYear;  // "From : dd-MM-yyyy To dd-MM-yyyy"
    QDate start;            // the old start one year on
    QDate end;              // the old end one year on
    QDate lastDate;         // the old end
};
// Reads the folder's financial year and proposes the following one; throws DbError when it cannot
// be read.
NewYearProposal proposeNewYear(const QString& folder);

// Opens the company of `folder` and upgrades it with `registerDb` and `packageDb`; only when that
// worked does it end the session, register the data source, make it CompanyDb and CompanyFolder and
// show the login. Throws DbError and then changes nothing of the running program. A file that needs
// its full check, or a change of layout, is checked and brought up to date on a worker while this
// thread's event loop runs; `pulse`, when given, is called from a timer of this thread meanwhile, and
// while another desk is waited for. One closed cleanly whose files all stand at this build's layout
// is only opened, once, on this thread's own connection.
void openCompany(const QString& folder, Database& registerDb, Database& packageDb, const std::function<void()>& pulse = {});

} // namespace vantrel
