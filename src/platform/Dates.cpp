#include "platform/Dates.h"

#include <QLocale>
#include <QRegularExpression>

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

QString typedDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

QDate fromShortDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})-([A-Za-z]{3})-(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (m.captured(2).compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0) month = i + 1;
    if (!month) return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
    return QDate(year, month, m.captured(1).toInt());
}

QDate parseTypedDate(const QString& text, int defaultYear) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[-./](\\d{1,2})(?:[-./](\\d{2}|\\d{4}))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    int year = defaultYear;
    if (!m.captured(3).isEmpty()) {
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
    }
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

} // namespace vantrel
