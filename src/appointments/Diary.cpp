/*
 * Reads and writes the note a calendar day has in the Diary table, and the Options flag for
 * showing the diary at startup. Where a day has several rows, the one with the highest rowid
 * counts, for reading and for saving alike, so the text compared and the row updated are the same
 * note.
 */
#include "appointments/Diary.h"

#include "books/HeldRows.h"

namespace vantrel {

// A stored day may carry a time of day; the day alone is compared.
QString diaryNote(Database& db, const QDate& day) {
    return db.scalar(QStringLiteral("SELECT Diary FROM Diary WHERE Date >= ? AND Date < ? ORDER BY rowid DESC LIMIT 1"),
                     {day, day.addDays(1)})
        .toString();
}

std::optional<QString> latestDiaryNote(Database& db, const QDate& day) {
    Recordset rs = db.query(QStringLiteral("SELECT Diary FROM Diary WHERE Date < ? ORDER BY Date DESC, rowid DESC LIMIT 1"),
                            {day.addDays(1)});
    if (!rs.next()) return std::nullopt;
    return rs.text(QStringLiteral("Diary"));
}

void saveDiaryNote(Database& db, const QDate& day, const QString& text, const std::optional<QString>& asRead) {
    // The comparison sits in the same transaction as the write. A day without a note reads as
    // empty text, so an empty `asRead` passes while the day still has none.
    Transaction t(db);
    // Another desk's line is not written over unseen.
    if (asRead && diaryNote(db, day) != *asRead) throw RowChangedElsewhere(QStringLiteral("diary note"), RowUse::Save);
    const int changed = db.exec(QStringLiteral("UPDATE Diary SET Diary = ? WHERE rowid = (SELECT MAX(rowid) FROM Diary"
                                               " WHERE Date >= ? AND Date < ?)"),
                                {text, day, day.addDays(1)});
    // On a day without rows MAX(rowid) is NULL and matches nothing, so no row changes and the note
    // is inserted.
    if (changed == 0) {
        db.exec(QStringLiteral("INSERT INTO Diary (Date, Diary) VALUES (?, ?)"), {day, text});
    } else {
        // Rows of the same day left by earlier saves go; the day keeps one note.
        db.exec(QStringLiteral("DELETE FROM Diary WHERE Date >= ? AND Date < ? AND rowid <> (SELECT MAX(rowid) FROM Diary"
                               " WHERE Date >= ? AND Date < ?)"),
                {day, day.addDays(1), day, day.addDays(1)});
    }
    t.commit();
}

bool diaryShownAtStartup(Database& db) {
    return db.scalar(QStringLiteral("SELECT OT40 FROM Options LIMIT 1")).toString() == QLatin1String("Y");
}

void setDiaryShownAtStartup(Database& db, bool shown) {
    const QString flag = shown ? QStringLiteral("Y") : QStringLiteral("N");
    Transaction t(db);
    // Sets the flag in every Options row, so the LIMIT 1 read gets it whichever row it meets.
    if (db.exec(QStringLiteral("UPDATE Options SET OT40 = ?"), {flag}) == 0)
        db.exec(QStringLiteral("INSERT INTO Options (OT40) VALUES (?)"), {flag});
    t.commit();
}

} // namespace vantrel
