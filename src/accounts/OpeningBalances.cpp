#include "accounts/OpeningBalances.h"
#include "platform/Money.h"

#include "books/BalanceService.h"
#include "books/BookRules.h"
#include "books/CarriedAccounts.h"
#include "books/MasterChecks.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

namespace {

// Chosen column -> SQL; names of the program's own choosing, never typed text.
QString filterColumn(const QString& chosen, bool nullAsZero) {
    if (chosen == QLatin1String("Group")) return QStringLiteral("AccountsGroupName");
    if (chosen == QLatin1String("Address")) return nullAsZero ? QStringLiteral("IFNULL(address, '0')") : QStringLiteral("address");
    if (chosen == QLatin1String("City")) return nullAsZero ? QStringLiteral("IFNULL(city, '0')") : QStringLiteral("city");
    if (chosen == QLatin1String("OpBal")) return QStringLiteral("OpBal");
    if (chosen == QLatin1String("DC")) return QStringLiteral("DC");
    return QStringLiteral("AccountName");
}

QString amountText(double v) { return money::text(v); }

} // namespace

std::vector<OpeningRow> openingRows(Database& db, const OpeningFilter& f1, const OpeningFilter& f2, const OpeningFilter& f3) {
    const LikeCondition c1 = likeCondition(filterColumn(f1.column, false), f1.start + QLatin1Char('*'));
    const LikeCondition c2 = likeCondition(filterColumn(f2.column, false), f2.start + QLatin1Char('*'));
    const LikeCondition c3 = likeCondition(filterColumn(f3.column, true), f3.start + QLatin1Char('*'));
    Recordset rs = db.query(QStringLiteral("SELECT AccountID, AccountName, AccountsGroupName, city, mobile, OpBal, DC, RowStamp FROM Account"
                                           " WHERE %1 AND %2 AND %3 ORDER BY AccountName COLLATE NOCASE")
                                .arg(c1.sql, c2.sql, c3.sql),
                            {c1.param, c2.param, c3.param});
    std::vector<OpeningRow> out;
    while (rs.next()) {
        OpeningRow r;
        r.accountId = rs.integer(QStringLiteral("AccountID"));
        r.name = rs.text(QStringLiteral("AccountName"));
        r.group = rs.text(QStringLiteral("AccountsGroupName"));
        r.city = rs.text(QStringLiteral("city"));
        r.mobile = rs.text(QStringLiteral("mobile"));
        r.held = heldFrom(rs, kAccountRows);
        // The side by the one rule ("D" exactly a debit, anything else a credit, "d" and none too): the
        // cell shows the opening a save with nothing typed writes back.
        const QString amount = amountText(rs.amount(QStringLiteral("OpBal")).value());
        const bool debit = isDebitSide(rs.text(QStringLiteral("DC")));
        r.debit = debit ? amount : QStringLiteral("0");
        r.credit = debit ? QStringLiteral("0") : amount;
        out.push_back(r);
    }
    return out;
}

int saveOpeningBalances(Database& db, const std::vector<OpeningEntry>& rows, QHash<qint64, HeldRow>* saved) {
    struct Write {
        const OpeningEntry* row;
        double amount;
        QString dc;
    };
    std::vector<Write> writes;
    writes.reserve(rows.size());
    for (const OpeningEntry& e : rows) {
        const double dr = typedAmount(e.debit, QStringLiteral("Dr. Balance"), QStringLiteral("Grid"));
        const double cr = typedAmount(e.credit, QStringLiteral("Cr. Balance"), QStringLiteral("Grid"));
        if (dr > 0) writes.push_back({&e, dr, QStringLiteral("D")});
        else if (cr > 0) writes.push_back({&e, cr, QStringLiteral("C")});
        else if (dr == 0 && cr == 0) writes.push_back({&e, 0, QStringLiteral("C")});
    }
    Transaction tx(db);
    int n = 0;
    QHash<qint64, HeldRow> written;
    for (const Write& w : writes) {
        // Ids are the highest plus one: an account deleted at another desk may have given its id to a
        // new one, which must not take the opening typed for the old.
        try {
            requireHeld(db, kAccountRows, w.row->account, RowUse::Save);
        } catch (const RowChangedElsewhere&) {
            // Whichever desk changed it (this one too, in the account master): the words say only what happened.
            throw Refused(QStringLiteral("The account \"%1\" was deleted or changed after the list was opened. "
                                         "Nothing was saved: open the list again.")
                              .arg(w.row->name),
                          {}, Refused::Information, QStringLiteral("Grid"));
        }
        // A new stamp: a desk holding the account loaded writes its older opening over this one no more.
        const HeldRow now(w.row->account.id, newRowStamp());
        n += db.exec(QStringLiteral("UPDATE Account SET OpBal = ?, DC = ?, OpBal1 = ?, RowStamp = ? WHERE AccountID = ?"),
                     {w.amount, w.dc, typedOpening(w.amount, w.dc).value(), now.stamp, now.id});
        written.insert(now.id, now);
    }
    tx.commit();
    if (saved) saved->insert(written);
    return n;
}

QHash<qint64, double> previousYearClosing(Database& previousDb) {
    // The typed opening and the main book's lines as typed, as the roll-over carries them; an empty
    // opening counts as 0 rather than ending the carry-forward half way.
    Recordset rs = previousDb.query(QStringLiteral(
        "SELECT a.AccountID AS id, %1 + IFNULL((SELECT %2 FROM Ledger l WHERE l.AccountID = a.AccountID AND %3), 0) AS closing"
        " FROM Account a WHERE NOT %4")
                                        .arg(openingPaiseSql(Opening::Typed, Book::Main, QStringLiteral("a")),
                                             paiseSumSql(typedLineSql(QStringLiteral("l"))), ledgerBookCondition(Book::Main),
                                             closesIntoTheYearSql(QStringLiteral("a.AccountsGroupID"))));
    QHash<qint64, double> out;
    while (rs.next()) out.insert(rs.integer(0), paiseAt(rs, 1).value());
    return out;
}

CarriedClosing carriedClosing(Database& db, Database& previousDb) {
    const QHash<qint64, double> closing = previousYearClosing(previousDb);
    const LastYearPairs pairs = lastYearPairs(db, previousDb);
    CarriedClosing out;
    for (const auto& [id, last] : pairs.paired)
        if (const auto it = closing.constFind(last.id); it != closing.constEnd()) out.closing.insert(id, it.value());
    for (const auto& [id, words] : pairs.lost) out.unpaired.insert(id, words);
    return out;
}

} // namespace vantrel
