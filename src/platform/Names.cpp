/*
 * Folds names to one comparable form and looks rows up by that form. The condition builders return
 * SQL text together with its positional parameters, and the look-ups join these to the table and
 * condition of a NameLookup, so text and parameters must stay in the same order. oneNamed tries
 * the exact spelling before the folded one, keyNamedBy does the same inside a larger statement,
 * and nameTaken compares folded names only. No state is kept between calls.
 */
#include "platform/Names.h"

namespace vantrel {

QString nameFold(const QString& name) {
    // simplified() drops the blanks around and makes each inner run of blanks (those QChar::isSpace
    // knows, the no-break space among them) one space. Folding may decompose a letter (İ), so the
    // composed form is taken again after it.
    return name.simplified().normalized(QString::NormalizationForm_C).toCaseFolded().normalized(QString::NormalizationForm_C);
}

QString nameStartFold(const QString& typed) {
    QString folded = nameFold(typed);
    // simplified() has dropped the end blank, so it is put back as one space. Blanks alone fold to
    // nothing and stay empty, which nameBeginning answers with -1.
    if (!folded.isEmpty() && typed.back().isSpace()) folded += QLatin1Char(' ');
    return folded;
}

qsizetype nameBeginning(const QString& name, const QString& typed) {
    const QString start = nameStartFold(typed);
    if (start.isEmpty() || !nameFold(name).startsWith(start)) return -1;
    // The shortest run of the name's own characters whose fold holds the typed start, then any blanks
    // or marks after it that fold to nothing more.
    qsizetype covered = 1;
    while (covered < name.size() && !nameStartFold(name.left(covered)).startsWith(start)) ++covered;
    while (covered < name.size() && nameStartFold(name.left(covered + 1)) == start) ++covered;
    // For "Ravi  Kumar" and a typed "ravi ", the first loop stops at 5 characters and the second
    // takes in the other blank, giving 6.
    return covered;
}

std::string nameFoldUtf8(const char* text, int bytes) {
    std::string out;
    out.reserve(static_cast<size_t>(bytes));
    bool blank = false;  // a run of blanks passed since the last letter
    for (int i = 0; i < bytes; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // One byte beyond ASCII drops what was gathered and folds the whole text anew, since a
            // mark may compose with the ASCII letter before it.
            const QByteArray folded = nameFold(QString::fromUtf8(text, bytes)).toUtf8();
            return std::string(folded.constData(), static_cast<size_t>(folded.size()));
        }
        // The blanks QChar::isSpace knows below 0x80.
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            // Stays false until a letter is out, so leading blanks vanish; trailing ones only set
            // the flag, as the space is written before a next letter.
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return out;
}

namespace {

QString from(const NameLookup& w) {
    // These names become part of the SQL text, where no parameter can stand.
    for (const QString& n : {w.table, w.key, w.column}) Database::requireIdentifier(n);
    return QStringLiteral("SELECT %1, %2 FROM %3 WHERE ").arg(w.key, w.column, Database::quoteIdentifier(w.table));
}

// The parentheses keep an OR inside the condition from undoing the name comparison before it.
QString also(const NameLookup& w) { return w.condition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(w.condition); }

std::vector<NamedRow> rows(Database& db, const NameLookup& w, const QString& sql, Params params) {
    params.insert(params.end(), w.params.begin(), w.params.end());
    Recordset rs = db.query(sql + also(w) + QStringLiteral(" ORDER BY ") + w.key, params);
    std::vector<NamedRow> out;
    while (rs.next()) out.push_back({rs.integer(0), rs.text(1)});
    return out;
}

std::vector<NamedRow> rowsNamed(Database& db, const NameLookup& w, const QString& name) {
    // Without this, a blank name would match rows whose stored name is blank.
    if (nameKey(name).isEmpty()) return {};
    // Spelt as given first.
    const NameCondition spelt = speltNameCondition(w.column, name);
    std::vector<NamedRow> found = rows(db, w, from(w) + spelt.sql, spelt.params);
    if (!found.empty()) return found;
    // With "Ravi" and "RAVI" stored, "RAVI" has been found above, while "ravi" comes here and
    // finds both.
    const NameCondition same = sameNameCondition(w.column, name);
    return rows(db, w, from(w) + same.sql, same.params);
}

} // namespace

NameCondition sameNameCondition(const QString& column, const QString& name) {
    return {QStringLiteral("namefold(%1) = ? COLLATE BINARY").arg(column), {nameFold(name)}};
}

NameCondition speltNameCondition(const QString& column, const QString& name) {
    return {QStringLiteral("(%1 = ? AND %1 = ? COLLATE BINARY)").arg(column), {name, name}};
}

NameCondition sameNameColumns(const QString& a, const QString& b) {
    return {QStringLiteral("namefold(%1) = namefold(%2) COLLATE BINARY").arg(a, b), {}};
}

NameCondition keyNamedBy(const NameLookup& w, const QString& nameColumn) {
    for (const QString& n : {w.table, w.key, w.column}) Database::requireIdentifier(n);
    // COUNT lets only a single match through, and MIN merely picks that row's key. This call fills
    // the first three markers; %4 stays for the comparison put in below.
    const QString one = QStringLiteral("(SELECT CASE WHEN COUNT(*) = 1 THEN MIN(named.%1) END FROM %2 named WHERE %3%4)")
                            .arg(w.key, Database::quoteIdentifier(w.table), w.condition.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(w.condition));
    const NameCondition same = sameNameColumns(QStringLiteral("named.") + w.column, nameColumn);
    NameCondition c{QStringLiteral("COALESCE(%1, %2)")
                        .arg(one.arg(QStringLiteral("named.%1 = %2 COLLATE BINARY").arg(w.column, nameColumn)), one.arg(same.sql)),
                    w.params};
    // The condition stands in both subqueries, so its parameters are bound twice.
    c.params.insert(c.params.end(), w.params.begin(), w.params.end());
    c.params.insert(c.params.end(), same.params.begin(), same.params.end());
    return c;
}

NameCondition foldedName(const QString& column) { return {QStringLiteral("namefold(%1)").arg(column), {}}; }

std::optional<QString> storedName(Database& db, const NameLookup& w, qint64 key) {
    for (const QString& n : {w.table, w.key, w.column}) Database::requireIdentifier(n);
    // Only the key selects the row; the condition of the look-up is not applied.
    Recordset rs = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(w.column, Database::quoteIdentifier(w.table), w.key), {key});
    if (!rs.next()) return std::nullopt;
    return rs.text(0);
}

NameMatch oneNamed(Database& db, const NameLookup& w, const QString& name) {
    std::vector<NamedRow> found = rowsNamed(db, w, name);
    if (found.size() == 1) return {std::move(found.front()), 0};
    return {std::nullopt, found.size()};
}

bool nameTaken(Database& db, const NameLookup& w, const QString& name, qint64 exceptKey) {
    const NameCondition same = sameNameCondition(w.column, name);
    Params params = same.params;
    QString sql = from(w) + same.sql;
    if (exceptKey > 0) {
        sql += QStringLiteral(" AND %1 <> ?").arg(w.key);
        params.push_back(exceptKey);
    }
    // Parameters follow the placeholders: the folded name, the excepted key if there is one, then
    // those of the condition.
    params.insert(params.end(), w.params.begin(), w.params.end());
    return db.query(sql + also(w) + QStringLiteral(" LIMIT 1"), params).next();
}

} // namespace vantrel
