#pragma once
// A table test over fields that point at a row: each field's document saved with a pick after another
// desk renamed the row, renamed it and added a namesake, deleted it, or with an older file's twins.
#include "common/Refused.h"
#include "platform/RowPick.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <vector>

struct PickField {
    const char* field;
    const char* table;
    const char* key;
    const char* column;
    const char* seeded;  // what a row holds besides key and name, as an older build left it
    // Saves a document with the pick; the id the saved document holds for the field.
    std::function<qint64(const vantrel::RowPick&)> save;
};

template <class Base>
class PickFieldsTest : public Base {
protected:
    // A row as another desk (or an older build) writes it, straight into its table.
    qint64 addRow(const PickField& f, const QString& name) {
        const QString table = QString::fromLatin1(f.table), key = QString::fromLatin1(f.key);
        const qint64 id = this->db().nextNumber(table, key);
        this->db().exec(QStringLiteral("INSERT INTO \"%1\" (%2, %3) VALUES (?, ?)").arg(table, key, QString::fromLatin1(f.column)), {id, name});
        if (*f.seeded) this->db().exec(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3 = ?").arg(table, QString::fromLatin1(f.seeded), key), {id});
        return id;
    }
    void rename(const PickField& f, qint64 id, const QString& name) {
        this->db().exec(QStringLiteral("UPDATE \"%1\" SET %2 = ? WHERE %3 = ?")
                            .arg(QString::fromLatin1(f.table), QString::fromLatin1(f.column), QString::fromLatin1(f.key)),
                        {name, id});
    }
    void remove(const PickField& f, qint64 id) {
        this->db().exec(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ?").arg(QString::fromLatin1(f.table), QString::fromLatin1(f.key)), {id});
    }
    static QString refusal(const std::function<void()>& save) {
        try {
            save();
        } catch (const vantrel::Refused& r) {
            return r.text();
        }
        return QStringLiteral("saved");
    }

    int saves = 0;  // each save a document of its own
    QString next(const char* what) { return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(++saves); }
    qint64 stored(const QString& sql, qint64 key) { return this->db().scalar(sql, {key}).toLongLong(); }

    void expectPicksHold(const std::vector<PickField>& fields) {
        using vantrel::RowPick;
        const QString changed = QStringLiteral("was deleted or renamed at another desk. Nothing was saved: choose the");
        int fieldNo = 0;
        for (const PickField& f : fields) {
            SCOPED_TRACE(f.field);
            const auto save = [&](const RowPick& p) { return f.save(p); };
            // Names of this field's own: fields may share a table.
            const QString tag = QString::number(++fieldNo);
            const auto n = [&](const char* name) { return QLatin1String(name) + QLatin1Char(' ') + tag; };

            // Renamed at another desk: refused; chosen again under its name now, saved to it.
            const qint64 renamed = addRow(f, n("North"));
            rename(f, renamed, n("North (Old)"));
            EXPECT_TRUE(refusal([&] { save({renamed, n("North")}); }).contains(changed));
            EXPECT_EQ(save({renamed, n("North (Old)")}), renamed);

            // Renamed and a new namesake added: the held row is not moved to the namesake. Only text
            // the desk typed, no pick, is looked up by name.
            const qint64 held = addRow(f, n("South"));
            rename(f, held, n("South (Old)"));
            const qint64 namesake = addRow(f, n("South"));
            EXPECT_TRUE(refusal([&] { save({held, n("South")}); }).contains(changed));
            EXPECT_EQ(save({held, n("South (Old)")}), held);
            EXPECT_EQ(save({0, n("South")}), namesake);

            // Deleted at another desk, even with a namesake left: refused.
            const qint64 gone = addRow(f, n("East"));
            addRow(f, n("East"));
            remove(f, gone);
            EXPECT_TRUE(refusal([&] { save({gone, n("East")}); }).contains(changed));

            // Renamed in letter case only: it still bears the name picked.
            const qint64 recased = addRow(f, n("West"));
            rename(f, recased, n("WEST"));
            EXPECT_EQ(save({recased, n("West")}), recased);

            // An older file's twins: each by its own id; typed, the name is refused in words.
            const qint64 first = addRow(f, n("Twin"));
            const qint64 second = addRow(f, n("Twin"));
            EXPECT_EQ(save({first, n("Twin")}), first);
            EXPECT_EQ(save({second, n("Twin")}), second);
            EXPECT_TRUE(refusal([&] { save({0, n("Twin")}); }).contains(QStringLiteral("\"%1\" matches 2").arg(n("Twin"))));
        }
    }
};
