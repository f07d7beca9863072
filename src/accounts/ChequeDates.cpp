#include "accounts/ChequeDates.h"

#include "books/Posting.h"
#include "platform/Dates.h"

namespace vantrel {

QDate typedChequeDate(const QString& typed, int year, const QString& focus) {
    if (typed.trimmed().isEmpty()) return {};
    const QDate d = parseTypedDate(typed.trimmed(), year);
    // The zero date is no date, as in every date box.
    if (!d.isValid() || d == QDate(1899, 12, 30)) throw PostingRefused(QStringLiteral("Date not valid!!!"), focus);
    return d;
}

QString shownChequeDate(const QString& stored) {
    const QDate d = fromIsoDate(stored);
    return d.isValid() ? typedDate(d) : stored;
}

} // namespace vantrel
