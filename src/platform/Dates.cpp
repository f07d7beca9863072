#include "platform/Dates.h"

#include "platform/Numbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>
#include <vector>

namespace vantrel {

namespace {
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

QString isoDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
QString isoDateTime(const QDateTime& dt) {
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}
QDate fromIsoDate(const QString& text) { return QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd")); }
QDateTime fromIsoDateTime(const QString& text) {
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = fromIsoDate(t);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QString shortDate(const QDate& d) {
    if (!d.isValid()) return QString();
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(kMonths[d.month() - 1]))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

QString longTime(const QTime& t) { return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss AP")) : QString(); }

QString longTime(const QDateTime& dt) { return dt.isValid() ? longTime(dt.time()) : QString(); }

QString generalDate(const QDateTime& dt) {
    if (!dt.isValid()) return QString();
    if (dt.time() == QTime(0, 0)) return shortDate(dt.date());
    return shortDate(dt.date()) + QLatin1Char(' ') + longTime(dt.time());
}

QString typedDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

QDate fromShortDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})-([A-Za-z]{3})-(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(latinDigits(text));
    if (!m.hasMatch()) return {};
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (m.captured(2).compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0) month = i + 1;
    if (!month) return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
    return QDate(year, month, m.captured(1).toInt());
}

namespace {

// A typed date's parts, day first; year 0 when none was typed.
struct TypedParts {
    int day = 0;
    int month = 0;
    int year = 0;
};

std::optional<TypedParts> typedParts(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[-/](\\d{1,2})(?:[-/](\\d{2}|\\d{4}))?\\s*$"));
    // A digit of any script is a digit, as in a figure's box.
    const auto m = re.match(latinDigits(text));
    if (!m.hasMatch()) return std::nullopt;
    TypedParts p{m.captured(1).toInt(), m.captured(2).toInt(), 0};
    if (!m.captured(3).isEmpty()) {
        p.year = m.captured(3).toInt();
        if (m.captured(3).size() == 2) p.year += p.year < 30 ? 2000 : 1900;
    }
    return p;
}

} // namespace

QDate parseTypedDate(const QString& text, int defaultYear) {
    QString t = text;
    const std::optional<TypedParts> p = typedParts(t.replace(QLatin1Char('.'), QLatin1Char('-')));
    return p ? QDate(p->year ? p->year : defaultYear, p->month, p->day) : QDate();
}

bool isTypedDateCharacter(QChar c) {
    return c.category() == QChar::Number_DecimalDigit || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('/');
}

namespace {

bool within(const QDate& d, const TypedDateContext& c) {
    return d.isValid() && (!c.earliest.isValid() || d >= c.earliest) && (!c.latest.isValid() || d <= c.latest);
}

// The financial year's year for a day and month: the start year when that day lies inside the
// bounds there, else the end year.
int yearFor(int day, int month, const TypedDateContext& c) {
    return within(QDate(c.startYear, month, day), c) ? c.startYear : c.endYear;
}

// The date a text reads as, or an invalid date. A day and month alone count as a date when the
// financial year has that day (29-02 in a leap year).
QDate readTypedDate(const QString& text, const TypedDateContext& c) {
    const std::optional<TypedParts> p = typedParts(text);
    if (!p) return {};
    if (p->year) {
        const QDate d(p->year, p->month, p->day);
        return d == QDate(1899, 12, 30) ? QDate() : d;  // the zero date is no date
    }
    for (int year : {c.startYear, c.endYear, c.today.year()}) {
        const QDate d(year, p->month, p->day);
        if (d.isValid()) return d;
    }
    return {};
}

} // namespace

TypedDateOutcome completeTypedDate(const QString& typed, const TypedDateRules& rules, const TypedDateContext& c) {
    TypedDateOutcome out;
    out.date = c.current;
    QString t = typed;
    if (rules.dayAlone && (t.size() == 1 || t.size() == 2)) t += QLatin1Char('-') + c.today.toString(QStringLiteral("MM"));
    t.replace(QLatin1Char('.'), QLatin1Char('-'));
    if (rules.keepTypedYear && !t.isEmpty() && t.size() <= 5) {
        if (const std::optional<TypedParts> p = typedParts(t); p && !p->year && readTypedDate(t, c).isValid())
            t = QStringLiteral("%1/%2/%3").arg(p->day).arg(p->month).arg(yearFor(p->day, p->month, c));
    }
    out.text = t;
    const QDate read = readTypedDate(t, c);
    if (!read.isValid()) {
        if (const std::optional<TypedParts> p = typedParts(t);
            rules.zeroDateWrittenBack && p && QDate(p->year, p->month, p->day) == QDate(1899, 12, 30))
            out.text = QStringLiteral("30/12/1899");
        return out;
    }
    out.valid = true;

    // The dates tried, in order; the first the bounds hold is the picker's.
    std::vector<QDate> tries;
    const QDate inPickerYear(c.current.year(), read.month(), read.day());
    if (rules.keepTypedYear) tries = {read, inPickerYear};
    const bool onlyPickerYear = rules.keepTypedYear && rules.pickerYearOnly;
    if (!onlyPickerYear) tries.push_back(QDate(yearFor(read.day(), read.month(), c), read.month(), read.day()));
    bool taken = false;
    for (size_t i = 0; i < tries.size() && !taken; ++i) {
        if (!within(tries[i], c)) continue;
        out.date = tries[i];
        out.inYear = i == 0;
        taken = true;
    }
    out.taken = taken;
    // The box shows the date the picker holds, which is the date a save takes.
    out.text = typedDate(out.date);
    return out;
}

} // namespace vantrel
