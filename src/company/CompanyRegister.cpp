#include "company/CompanyRegister.h"

#include "common/Globals.h"
#include "common/Hooks.h"
#include "common/SharedRoutines.h"
#include "common/Worker.h"
#include "company/CompanyFiles.h"
#include "company/SchemaUpgrade.h"
#include "platform/FileRights.h"
#include "platform/SharedFiles.h"
#include "platform/Money.h"
#include "platform/Dates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <exception>

namespace vantrel {

namespace {

bool pathLess(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QString typed(const QDate& d) { return d.isValid() ? typedDate(d) : QString(); }

// The company's open and its bringing up to date run on a worker, each file on a connection of its
// own, while this thread's event loop goes on: the wait's pulse comes from a timer here, however long
// one step of the engine takes (an index sorted over years of lines). What the work throws is thrown
// here.
void upToDateOffThread(const QString& folder, Database& registerDb, Database& packageDb, const DeskWait& wait) {
    const std::function<Database()> reg = registerDb.isOpen() ? registerDb.opener() : std::function<Database()>();
    const std::function<Database()> pkg = packageDb.isOpen() ? packageDb.opener() : std::function<Database()>();
    QTimer pulses;
    if (wait.pulse) {
        QObject::connect(&pulses, &QTimer::timeout, &pulses, wait.pulse);
        pulses.start(40);
    }
    const QDeadlineTimer deadline = wait.deadline;
    // Another program's lease met on the pool is waited for in the shared wait on this thread, which
    // says what it waits for; the pool's opening waits for its answer.
    std::function<bool(const QString&, const QDeadlineTimer&, const std::function<bool()>&)> hereAside;
    if (wait.aside)
        hereAside = [here = wait.aside](const QString& what, const QDeadlineTimer& until, const std::function<bool()>& done) {
            bool let = false;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { let = here(what, until, done); }, Qt::BlockingQueuedConnection);
            return let;
        };
    const WorkResult<std::exception_ptr> r = Worker::wait<std::exception_ptr>(
        [folder, reg, pkg, deadline, hereAside]() -> std::exception_ptr {
            try {
                Database r = reg ? reg() : Database(), p = pkg ? pkg() : Database();
                const DeskWait aside{deadline, {}, hereAside};
                Database company = openCompanyFolder(folder, aside);
                upgradeCompany(company, r, p, aside);
            } catch (...) {
                return std::current_exception();
            }
            return {};
        },
        WorkOptions{QString(), 0, false, nullptr});
    if (!r.ok()) throw ProgramError(QStringLiteral("the company's opening ended without its outcome: ") + r.error);
    if (*r.value) std::rethrow_exception(*r.value);
}

// A company closed cleanly since its full check, whose files all stand at this build's layout, has
// nothing for the worker to check or bring up to date: the desk's own connection opens it, and the
// stamps are read there and on the desk's register and package connections, each file opened once.
// A closed Database when something is due: the worker does it as ever.
Database openedUpToDate(const QString& folder, Database& registerDb, Database& packageDb, const DeskWait& wait) {
    if (!closedCleanSinceCheck(companyDatabaseFile(folder))) return {};
    Database db = openCompanyFolder(folder, wait);
    if (CompanyUpToDate(db, registerDb, packageDb)) return db;
    db.close();
    return {};
}

} // namespace

QStringList scanCompanyFolders(const QString& root, const ProblemReport& report) {
    QStringList found;
    const QFileInfo rootInfo(root);
    if (root.isEmpty() || !rootInfo.isDir()) {
        const FileFailure missing = unreadable(root, 76, QStringLiteral("Path not found: '%1'").arg(root));
        if (report) report(DbError(missing.number, missing.text));
        return found;
    }
    std::vector<QString> pending{QDir::cleanPath(rootInfo.absoluteFilePath())};
    while (!pending.empty()) {
        const QString folder = pending.back();
        pending.pop_back();
        const QFileInfo fi(folder);
        if (!fi.isReadable() || !fi.isExecutable()) {
            // Another desk user's folder in a group this user is not in is said as such.
            const QString refused = refusedTo(companyDatabaseFile(folder), FileUse::Read);
            if (report) report(refused.isEmpty() ? DbError(75, QStringLiteral("Path/File access error: '%1'").arg(folder)) : DbError(70, refused));
            continue;
        }
        found << folder;
        const auto subs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo& s : subs) pending.push_back(QDir::cleanPath(s.absoluteFilePath()));
    }
    std::sort(found.begin(), found.end(), pathLess);
    return found;
}

std::vector<ListedCompany> readListedCompanies(const QString& folder) {
    std::vector<ListedCompany> rows;
    const QFileInfo file(companyDatabaseFile(folder));
    // The name must match exactly, letter case included.
    if (!file.isFile() || !QDir(folder).entryList(QDir::Files).contains(CompanyDatabaseName)) return rows;

    Database db = readCompanyFolder(folder);
    QString fy;
    {
        Recordset y = db.query(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear"));
        if (!y.next()) throw DbError(3021, QStringLiteral("No current record."));
        fy = typed(y.date(QStringLiteral("StartDate"))) + QStringLiteral(" To ") + typed(y.date(QStringLiteral("EndDate")));
    }
    // Read now, while the file is open: a click on the row then opens nothing.
    const QString lastEntry = lastEntryText(db);
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Company ORDER BY CompanyName COLLATE NOCASE"));
    while (rs.next()) {
        ListedCompany c;
        c.name = rs.text(QStringLiteral("CompanyName"));
        c.databaseFile = file.filePath();
        c.folder = folder;
        c.city = rs.text(QStringLiteral("city"));
        c.financialYear = fy;
        c.gstNo = rs.text(QStringLiteral("DutyType"));
        c.pan = rs.text(QStringLiteral("ITPAN"));
        c.state = rs.text(QStringLiteral("EnableSED"));
        c.stateCode = rs.text(QStringLiteral("SubName"));
        c.bank = rs.text(QStringLiteral("Stockist"));
        const QString om4 = rs.hasColumn(QStringLiteral("OM4")) ? rs.text(QStringLiteral("OM4")) : QString();
        const QString om5 = rs.hasColumn(QStringLiteral("OM5")) ? rs.text(QStringLiteral("OM5")) : QString();
        if (!om4.isEmpty() || !om5.isEmpty())
            c.status = QStringLiteral("GST Return :  ") + om4 + QStringLiteral("       ,          ") +
                       QStringLiteral("AUDIT :  ") + om5;
        c.lastEntry = lastEntry;
        rows.push_back(c);
    }
    return rows;
}

std::vector<ListedCompany> listCompanies(const QString& root, const ProblemReport& scanProblem,
                                         const ProblemReport& fillProblem) {
    std::vector<ListedCompany> all;
    for (const QString& folder : scanCompanyFolders(root, scanProblem)) {
        try {
            auto rows = readListedCompanies(folder);
            all.insert(all.end(), rows.begin(), rows.end());
        } catch (const DbError& e) {
            if (fillProblem) fillProblem(e);
        }
    }
    return all;
}

QString lastEntryText(const QString& folder) {
    try {
        Database db = readCompanyFolder(folder);
        return lastEntryText(db);
    } catch (const DbError&) {
        logCaught(QStringLiteral("company list: the last entry in '%1'").arg(folder));
        return QStringLiteral("Last Entry Date :   ");
    }
}

QString lastEntryText(Database& company) {
    QString text = QStringLiteral("Last Entry Date :   ");
    try {
        Recordset rs = company.query(QStringLiteral("SELECT EntryDate, TotalAmount FROM Voucher ORDER BY VoucherID DESC LIMIT 1"));
        if (rs.next())
            text += typed(rs.date(QStringLiteral("EntryDate"))) + QStringLiteral(" , Amt :  ") +
                    money::text(rs.number(QStringLiteral("TotalAmount")));
    } catch (const DbError&) {
        logCaught(QStringLiteral("company list: the last entry of '%1'").arg(company.path()));
    }
    return text;
}

void applyCompanyStatus(const QString& folder, const QString& gstReturn, const QString& audit) {
    Database db = openCompanyFolder(folder);
    db.exec(QStringLiteral("UPDATE Company SET OM4 = ?, OM5 = ?"), {gstReturn, audit});
}

NewYearProposal proposeNewYear(const QString& folder) {
    Database db = readCompanyFolder(folder);
    Recordset rs = db.query(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear"));
    if (!rs.next()) throw DbError(3021, QStringLiteral("No current record."));
    const QDate start = rs.date(QStringLiteral("StartDate"));
    const QDate end = rs.date(QStringLiteral("EndDate"));
    if (!start.isValid() || !end.isValid()) throw DbError(94, QStringLiteral("Invalid use of Null"));
    NewYearProposal p;
    p.financialYear = QStringLiteral("From : ") + typedDate(start) + QStringLiteral(" To ") + typedDate(end);
    p.lastDate = end;
    // The same day and month one year on. 29 February, where that year lacks it, ends a year on the
    // 28th and starts one on 1 March, the day after such an end.
    p.end = end.addYears(1);
    p.start = start.addYears(1);
    if (p.start.day() != start.day()) p.start = p.start.addDays(1);
    return p;
}

void openCompany(const QString& folder, Database& registerDb, Database& packageDb, const std::function<void()>& pulse) {
    if (folder.isEmpty()) throw DbError(91, QStringLiteral("Object variable or With block variable not set"));
    // Open first: a company that does not open leaves the session and the data source as they were.
    // One wait for other desks covers the whole opening: the file's open (another desk may be moving
    // it to today's pages or renewing its key) and its bringing up to date.
    // Another program's lease on the file is waited for in the shared wait, which says so.
    const DeskWait wait{QDeadlineTimer(Database().saveWaitMs()), pulse, &Worker::waitUntil};
    // One hold on the folder from the worker's check to the desk's own connection: no restore or
    // deletion comes between them to leave the desk in a file that was never brought up to date.
    const std::shared_ptr<FolderHold> held = holdFolderShared(folder, wait);
    Database db = openedUpToDate(folder, registerDb, packageDb, wait);
    if (!db.isOpen()) {
        upToDateOffThread(folder, registerDb, packageDb, wait);
        // Up to date now: this thread only opens it. A change the worker tried and went on without
        // (month totals a line's figure cannot keep) is never tried again here, where it would read
        // years of lines with the window unpainted; nor is the file read through again for the check
        // the worker's open gave it (another desk's log beside it keeps that open from leaving it
        // stamped clean).
        DeskWait checked = wait;
        checked.checked = true;
        db = openCompanyFolder(folder, checked);
    }
    // A company kept outside the home may have come in open to everyone since the start.
    const QStringList shared = holdSharedFolder(folder, SharedFolder::CompanyFolder);
    for (const QString& words : shared) log(QStringLiteral("company opening"), words);
    // A log put back beside the company after its clean close was kept aside, not played: said.
    const QStringList warnings = takeLogsSetAside(companyDatabaseFile(folder)) + shared;
    if (!warnings.isEmpty()) showMessageBox(QMessageBox::Warning, QString(), warnings.join(QStringLiteral("\r\r")));
    endCurrentSession();
    if (!Hooks::run(hook::RegisterDataSource, folder)) RegisterCompanyDataSource(folder);
    CompanyDb = db;
    CompanyFolder = folder;
    Hooks::run(hook::ShowLogin);
}

} // namespace vantrel
