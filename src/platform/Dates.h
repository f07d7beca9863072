#pragma once
// Dates are stored as ISO text; the day-first formats below are only for what is shown, typed or printed.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vantrel {

QString isoDate(const QDate& d);                 // "2026-04-01"
QString isoDateTime(const QDateTime& dt);        // "2026-04-01 09:30:00"
QDate fromIsoDate(const QString& text);          // accepts a date-time too; invalid when not a date
QDateTime fromIsoDateTime(const QString& text);

QString shortDate(const QDate& d);               // "01-Apr-26" (dd-MMM-yy, English month names)
QString typedDate(const QDate& d);               // "01-04-2026" (dd-MM-yyyy)
QDate fromShortDate(const QString& text);        // "01-Apr-26"

// Reads a date typed day first with "-", "." or "/" between the parts: "1-4-2026", "01.04.26",
// "1/4". A missing year is `defaultYear`; a two-digit year is 20yy below 30, else 19yy.
// Invalid (isNull) when the text is not a real date.
QDate parseTypedDate(const QString& text, int defaultYear = QDate::currentDate().year());

} // namespace vantrel
