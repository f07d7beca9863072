#pragma once
// Words about openings for the books that show an account's opening without last year's entries
// (the ledger from the year's first day, the trial balances, the cash and bank books): beside the
// previous year's file the session names, the opening of a carried account that is not last year's
// closing, or an account that cannot be paired with last year, is never shown as current without a
// word. Without a previous year there is nothing to say.
//
//   lblOpenings->setText(openingWordsLine(CompanyDb, ids));

#include "platform/Database.h"

#include <QString>

class QLabel;
class QWidget;

#include <unordered_map>
#include <vector>

namespace vantrel {

struct OpeningWords {
    std::unordered_map<qint64, QString> byAccount;  // the words of each account that has some
    QString unread;                                 // why last year's books could not be read, if so
};

// The words of `ids` (every account when empty) at the open year's first day, beside the session's
// previous year; a previous year that cannot be read is said in `unread`, never thrown.
OpeningWords openingWordsOfTheYear(Database& db, const std::vector<qint64>& ids);

// The same in one line: one account's own words; of several, the names of those that have some;
// empty when there is nothing to say.
QString openingWordsLine(Database& db, const std::vector<qint64>& ids);

// A line of the window that says them, shown only while it has something to say.
QLabel* openingWordsLabel(QWidget* parent);
void showOpeningWords(QLabel* label, const QString& words);

} // namespace vantrel
