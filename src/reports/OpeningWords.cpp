#include "reports/OpeningWords.h"

#include "books/FinancialYear.h"
#include "common/Session.h"
#include "common/Worker.h"
#include "company/CompanyFiles.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/SharedFiles.h"
#include "reports/LedgerQuery.h"
#include "ui/InputHold.h"

#include <QLabel>
#include <QStringList>

#include <exception>

namespace vantrel {

namespace {

// Last year's file for the openings' words. Its full check, where it needs one (a desk still in it,
// or two desks worked in it since its last clean close), reads the whole year: it runs once a login,
// on a worker in the shared wait with the windows painting, and every later OK of the login opens
// the file as checked. One hold on its folder spans the check and this thread's connection.
Database lastYearChecked(const QString& folder) {
    static qint64 checkedLogin = -1;
    static QString checkedFolder;
    DeskWait wait{QDeadlineTimer(Database().saveWaitMs()), &InputHold::pulse, &Worker::waitUntil};
    const std::shared_ptr<FolderHold> held = holdFolderShared(folder, wait);
    if (checkedLogin != Session.SessionLoginNo || checkedFolder != folder) {
        const QDeadlineTimer deadline = wait.deadline;
        const WorkResult<std::exception_ptr> r = Worker::wait<std::exception_ptr>(
            [folder, deadline]() -> std::exception_ptr {
                try {
                    openCompanyFolder(folder, DeskWait{deadline, {}}).close();
                } catch (...) {
                    return std::current_exception();
                }
                return {};
            },
            WorkOptions{QStringLiteral("Reading last year's file..."), 0, true, nullptr});
        if (!r.ok()) throw ProgramError(QStringLiteral("last year's file was not read to its end: ") + r.error);
        if (*r.value) std::rethrow_exception(*r.value);
        checkedLogin = Session.SessionLoginNo;
        checkedFolder = folder;
    }
    wait.checkedEarlier = true;
    return openCompanyFolder(folder, wait);
}

} // namespace

OpeningWords openingWordsOfTheYear(Database& db, const std::vector<qint64>& ids) {
    OpeningWords out;
    if (Session.PreviousYearFolder.isEmpty()) return out;
    try {
        const std::optional<YearBounds> year = financialYearBounds(db);
        if (!year) return out;
        Database lastYear = lastYearChecked(Session.PreviousYearFolder);
        out.byAccount = openingWordsBesideLastYear(db, lastYear, ids.empty() ? allAccountIds(db) : ids, year->start);
    } catch (const Error& e) {
        logCaught(QStringLiteral("openings beside last year"));
        out.unread = e.description();
    }
    return out;
}

QString openingWordsLine(Database& db, const std::vector<qint64>& ids) {
    const OpeningWords w = openingWordsOfTheYear(db, ids);
    if (!w.unread.isEmpty()) return QStringLiteral("Openings not checked against last year's closing: %1").arg(w.unread);
    if (w.byAccount.empty()) return {};
    if (ids.size() == 1) return w.byAccount.begin()->second;
    QStringList names;
    Recordset rs = db.query(QStringLiteral("SELECT AccountID, AccountName FROM Account ORDER BY AccountName COLLATE NOCASE, AccountID"));
    while (rs.next())
        if (w.byAccount.count(rs.integer(0))) names << rs.text(1).trimmed();
    constexpr int kNamed = 10;
    QString line = QStringLiteral("Openings not as last year closed, or not paired with last year: ") + names.mid(0, kNamed).join(QStringLiteral(", "));
    if (names.size() > kNamed) line += QStringLiteral(" and %1 more").arg(names.size() - kNamed);
    return line;
}

QLabel* openingWordsLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblOpeningWords"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgb(192,0,0);"));
    label->hide();
    return label;
}

void showOpeningWords(QLabel* label, const QString& words) {
    label->setText(words);
    label->setToolTip(words);
    label->setVisible(!words.isEmpty());
}

} // namespace vantrel
