// The rows a statement reads, by column name or place, and the values bound into a statement.
#include "platform/DatabaseConn.h"

#include "platform/TextPool.h"

#include <QAnyStringView>
#include <QUtf8StringView>

namespace vantrel {

namespace dbdetail {

// The variant's type picks how SQLite stores the value: true goes in as the integer 1, 2.5 as a
// real, a date as text. The result is SQLite's own code, left for the caller to check, and `index`
// counts from 1 as SQLite's parameters do. The byte arrays made here end with their block, so
// SQLITE_TRANSIENT is needed to have SQLite copy them first.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(stmt, index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        // Year first with leading zeros, so that stored days compare as text in date order, and in
        // the form date() reads without the format parser.
        const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        return sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        // Always to the second, milliseconds dropped: the 19 characters that dateTime() looks for.
        const QByteArray t =
            v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace dbdetail

namespace {

// Goes by the kind of value in this row's cell, not the column's declared type, since SQLite lets
// the two differ from row to row. Text and blobs are copied out, because SQLite's pointers end
// with the next step. Null becomes an invalid QVariant.
QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

bool digitsAt(const char* p, int count) {
    for (int k = 0; k < count; ++k)
        if (p[k] < '0' || p[k] > '9') return false;
    return true;
}
// Checks nothing itself: digitsAt must have passed these two bytes first. "09" gives 0 * 10 + 9 =
// 9.
int twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }
// "yyyy-MM-dd" at p (at least ten bytes there).
bool isoDayAt(const char* p) { return digitsAt(p, 4) && p[4] == '-' && digitsAt(p + 5, 2) && p[7] == '-' && digitsAt(p + 8, 2); }
// "2024-03-09" gives 20 * 100 + 24 = 2024, then 3 and 9. Call it only after isoDayAt, which checks
// the shape and not the calendar: "2024-02-30" passes there and comes out as an invalid QDate.
QDate isoDay(const char* p) { return QDate(twoDigits(p) * 100 + twoDigits(p + 2), twoDigits(p + 5), twoDigits(p + 8)); }

} // namespace

bool Recordset::next() {
    // Once the rows have ended or a step has failed, the statement is not stepped again: SQLite
    // would start it over from its first row.
    if (!d || d->done) return false;
    int rc = sqlite3_step(d->stmt);
    // A row or an end read from a page handed on zeroed is not the file's.
    if ((rc == SQLITE_ROW || rc == SQLITE_DONE) && readFailed(sqlite3_db_handle(d->stmt))) rc = SQLITE_CORRUPT;
    if (rc == SQLITE_ROW) {
        d->hasRow = true;
        return true;
    }
    // Set before anything is thrown, so that after a failed step a read by column finds no current
    // record and another next() returns false.
    d->hasRow = false;
    d->done = true;
    if (isBusy(rc)) throw DbError(rc, busyText(false));
    if (rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(d->stmt);
        d->conn->failed(db, rc, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return false;
}

// Needs an open recordset but no current row; indexOf adds that check for the calls that read a
// cell.
int Recordset::columnIndex(const QString& column) const {
    if (!d) throw DbError(SQLITE_MISUSE, QStringLiteral("No recordset is open."));
    // The name as the caller writes it is found without lower-casing it (no allocation per read).
    const auto it = d->written.constFind(column);
    // A spelling not found here falls to the second look-up, where case does not matter.
    if (it != d->written.constEnd()) return it.value();
    const auto lower = d->names.constFind(column.toLower());
    if (lower == d->names.constEnd())
        throw DbError(SQLITE_ERROR, QStringLiteral("Item not found in this collection: %1").arg(column));
    return lower.value();
}

int Recordset::indexOf(const QString& column) const {
    const int i = columnIndex(column);
    if (!d->hasRow) throw DbError(SQLITE_ERROR, QStringLiteral("No current record."));
    return i;
}

// Places count from 0. SQLite leaves a read undefined when no row is current or the place is out
// of range, so every cell read by place passes through here before it reaches the statement.
int Recordset::checkedIndex(int index) const {
    if (!d || !d->hasRow || index < 0 || index >= columnCount())
        throw DbError(SQLITE_RANGE, QStringLiteral("Column %1 is out of range.").arg(index));
    return index;
}

bool Recordset::hasColumn(const QString& column) const {
    return d && d->names.contains(column.toLower());
}
int Recordset::columnCount() const { return d ? static_cast<int>(d->columnNames.size()) : 0; }
QString Recordset::columnName(int index) const { return d ? d->columnNames.value(index) : QString(); }

bool Recordset::isNull(const QString& column) const { return isNull(indexOf(column)); }
bool Recordset::isNull(int index) const { return sqlite3_column_type(d->stmt, checkedIndex(index)) == SQLITE_NULL; }
QVariant Recordset::value(const QString& column) const { return columnValue(d->stmt, indexOf(column)); }
QVariant Recordset::value(int index) const { return columnValue(d->stmt, checkedIndex(index)); }
QString Recordset::text(const QString& column) const { return text(indexOf(column)); }
// The cell is read through its value: one look-up of the column instead of one per question asked
// of it (kind, text, length), which a long list pays on every cell.
QString Recordset::text(int index) const {
    const int i = checkedIndex(index);
    sqlite3_value* v = sqlite3_column_value(d->stmt, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        // Fifteen significant digits hide the binary remainder: a stored 0.1 + 0.2 reads "0.3",
        // not "0.30000000000000004".
        return QString::number(sqlite3_value_double(v), 'g', 15);
    case SQLITE_BLOB:
        return columnValue(d->stmt, i).toString();
    default:
        break;
    }
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    if (n == 0) return QStringLiteral("");  // empty, but not Null
    // Each column remembers its last decoded text. A column that repeats "Paid" row after row
    // hands out the same shared QString instead of decoding and allocating it again; one different
    // value in between replaces it.
    QString& last = d->lastText[static_cast<size_t>(i)];
    int& lastBytes = d->lastBytes[static_cast<size_t>(i)];
    // The same text is the same bytes: only a text of the last one's byte count can repeat it.
    if (n == lastBytes && QAnyStringView(QUtf8StringView(p, n)) == QAnyStringView(last)) return last;
    last = QString::fromUtf8(p, n);
    // Kept apart from the string's own length, which counts UTF-16 units: "é" is two bytes here
    // but one unit there.
    lastBytes = n;
    return last;
}
QStringView Recordset::text(int index, TextPool& pool) const {
    const int i = checkedIndex(index);
    sqlite3_value* v = sqlite3_column_value(d->stmt, i);
    // Null, numbers and blobs are spelled by the other text(), so both give the same characters;
    // only real text goes to the pool as raw bytes.
    if (sqlite3_value_type(v) != SQLITE_TEXT) return pool.add(text(i));
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return pool.addUtf8(QByteArrayView(p, sqlite3_value_bytes(v)));
}
double Recordset::number(const QString& column) const { return number(indexOf(column)); }
// Null reads as 0. Text is converted by Qt and must be a number as a whole once trimmed: " 12.5 "
// gives 12.5, but "12 kg" gives 0, where SQLite's own conversion would take the leading 12.
double Recordset::number(int index) const {
    sqlite3_value* v = sqlite3_column_value(d->stmt, checkedIndex(index));
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) return 0.0;
    if (t == SQLITE_TEXT) return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))).trimmed().toDouble();
    return sqlite3_value_double(v);
}
money::Amount Recordset::amount(const QString& column) const { return amount(indexOf(column)); }
// Takes number()'s rules with it: Null or text that is no number becomes an amount of zero.
money::Amount Recordset::amount(int index) const { return money::Amount::rounded(number(index)); }
qint64 Recordset::integer(const QString& column) const { return integer(indexOf(column)); }
qint64 Recordset::integer(int index) const {
    sqlite3_value* v = sqlite3_column_value(d->stmt, checkedIndex(index));
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) return 0;
    // The engine's own conversion: toward zero, held at the ends of the range.
    if (t == SQLITE_FLOAT) return sqlite3_value_int64(v);
    if (t == SQLITE_TEXT) return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))).trimmed().toLongLong();
    return sqlite3_value_int64(v);
}
QDate Recordset::date(const QString& column) const { return date(indexOf(column)); }
QDate Recordset::date(int index) const {
    const int i = checkedIndex(index);
    // Stored dates are ISO text: read straight from the bytes, the format parser only for anything else.
    sqlite3_value* v = sqlite3_column_value(d->stmt, i);
    // The ten-byte check must come first, since isoDayAt looks as far as the tenth byte. What
    // follows the day is ignored: "2024-03-09 14:30:00" gives 9 March 2024.
    if (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) >= 10) {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (isoDayAt(p)) return isoDay(p);
    }
    // Null and text in another form end here and come out as an invalid QDate, not as an error.
    return QDate::fromString(text(i).left(10), QStringLiteral("yyyy-MM-dd"));
}
QDateTime Recordset::dateTime(const QString& column) const { return dateTime(indexOf(column)); }
QDateTime Recordset::dateTime(int index) const {
    const int i = checkedIndex(index);
    if (sqlite3_column_type(d->stmt, i) == SQLITE_TEXT) {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(d->stmt, i));
        const int n = sqlite3_column_bytes(d->stmt, i);
        // A day stored without a time is read as its midnight.
        if (n == 10 && isoDayAt(p)) return QDateTime(isoDay(p), QTime(0, 0));
        // The length is tested first, so the fixed places stay inside the text: in "2024-03-09
        // 14:30:05" the hour starts at byte 11, the minute at 14 and the second at 17.
        if (n == 19 && isoDayAt(p) && p[10] == ' ' && p[13] == ':' && p[16] == ':' && digitsAt(p + 11, 2) &&
            digitsAt(p + 14, 2) && digitsAt(p + 17, 2)) {
            const QTime t(twoDigits(p + 11), twoDigits(p + 14), twoDigits(p + 17));
            // Digits alone do not make a time: "2024-03-09 25:00:00" passes the shape test, fails
            // here and goes on to the parser below.
            if (t.isValid()) return QDateTime(isoDay(p), t);
        }
    }
    const QString t = text(i);
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // When the time cannot be read, the day is still kept, at midnight: the "25:00:00" above gives
    // 9 March at 00:00. Without a readable day the result is invalid.
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}
// A text cell gives its UTF-8 bytes, and Null an empty array.
QByteArray Recordset::blob(const QString& column) const { return value(column).toByteArray(); }

} // namespace vantrel
