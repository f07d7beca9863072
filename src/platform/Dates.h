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
QString longTime(const QTime& t);                // "09:30:05 AM" (the long time format); empty when invalid
QString longTime(const QDateTime& dt);           // the time of day of `dt`; empty when `dt` is invalid
// A date and time as the general date format shows it: "01-Apr-26 09:30:05 AM", the date alone at
// midnight; empty when invalid.
QString generalDate(const QDateTime& dt);

// Reads a date typed day first with "-", "." or "/" between the parts: "1-4-2026", "01.04.26",
// "1/4", in the digits of any script ("१-४-२०२६"). A missing year is `defaultYear`; a two-digit year is 20yy below 30, else 19yy.
// Invalid (isNull) when the text is not a real date.
QDate parseTypedDate(const QString& text, int defaultYear = QDate::currentDate().year());

// ---- a date typed into an entry screen's date box -----------------------------------------------
// The characters a date box takes: the digits (of any script), "-", "." and "/". Everything else typed is dropped.
bool isTypedDateCharacter(QChar c);

// How Enter completes what was typed. The common form gives every date a year of the financial
// year: the start year when the day and month fall inside the year there, else the end year. The
// long form (keepTypedYear) does that only for a day and month typed without a year; a full date
// keeps its year when the picker takes it, else takes the picker's year. dayAlone lets "5" stand
// for the 5th of the current month.
struct TypedDateRules {
    bool dayAlone = false;
    bool keepTypedYear = false;
    // With keepTypedYear: a date the picker cannot take is tried in the picker's year and no other;
    // when that too lies outside, the picker keeps its date.
    bool pickerYearOnly = false;
    // The zero date (30-12-1899), refused as no date, is first written back as "30/12/1899".
    bool zeroDateWrittenBack = false;
};

struct TypedDateContext {
    int startYear = 0;     // the financial year's first and last year
    int endYear = 0;
    QDate earliest;        // the picker's bounds
    QDate latest;
    QDate current;         // the picker's date before Enter
    QDate today = QDate::currentDate();
};

struct TypedDateOutcome {
    bool valid = false;    // false: "Date not valid!!!", the picker keeps its date
    QString text;          // what the box shows afterwards
    QDate date;            // the picker's date afterwards
    bool inYear = false;   // the date as completed lay within the bounds (it was not moved into them)
    bool taken = false;    // a good date went into the picker (false: the bounds hold none of its tries)
};

// Enter in a date box. A date the bounds cannot hold at all leaves the picker's date. After a good
// date the box shows the date the picker holds, in every form: what a save takes is what is shown.
TypedDateOutcome completeTypedDate(const QString& typed, const TypedDateRules& rules, const TypedDateContext& context);

} // namespace vantrel
