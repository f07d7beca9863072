#include "reports/OpeningWords.h"

#include "books/FinancialYear.h"
#include "common/Session.h"
#include "company/CompanyFiles.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "reports/LedgerQuery.h"

#include <QLabel>
#include <QStringList>

namespace vantrel {

OpeningWords openingWordsOfTheYear(Database& db, const std::vector<qint64>& ids) {
    OpeningWords out;
    if (Session.PreviousYearFolder.isEmpty()) return out;
    try {
        const std::optional<YearBounds> year = financialYearBounds(db);
        if (!year) return out;
        Database lastYear = openCompanyFolder(Session.PreviousYearFolder);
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
