/*
 * Picks the date a new entry starts with by matching one stored option against three fixed texts.
 * Two of the choices query saved vouchers and fall back to today, and a database error is logged
 * and ends as no choice.
 */
#include "accounts/EntryDates.h"

#include "platform/Dates.h"

namespace vantrel {

std::optional<QDate> defaultEntryDate(Database& db, const QStringList& ownKinds, const QDate& today) {
    try {
        const QString choice = db.scalar(QStringLiteral("SELECT OT15 FROM Options ORDER BY rowid LIMIT 1")).toString();
        QVariant latest;
        if (choice == QLatin1String("Show Max Date")) {
            latest = db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Voucher"));
        } else if (choice == QLatin1String("Show Last Voucher Date")) {
            QDate best;
            // One query per kind, keeping the latest: a kind with no vouchers has a null MAX,
            // which fails the validity test and is passed over.
            for (const QString& kind : ownKinds) {
                const QDate d = fromIsoDate(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Voucher WHERE TransactionType = ?"),
                                                      {kind}).toString());
                if (d.isValid() && (!best.isValid() || d > best)) best = d;
            }
            return best.isValid() ? best : today;
        } else if (choice == QLatin1String("Show Current Date")) {
            return today;
        } else {
            return std::nullopt;
        }
        const QDate d = fromIsoDate(latest.toString());
        return d.isValid() ? d : today;
    } catch (const DbError&) {
        logCaught(QStringLiteral("the default entry date"));
        return std::nullopt;
    }
}

} // namespace vantrel
