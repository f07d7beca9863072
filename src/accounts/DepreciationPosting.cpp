/*
 * Turns computed depreciation figures into Journal vouchers of two lines each, a credit to the
 * asset and a debit to account 18. That account is looked up before the transaction opens; the
 * duplicate check and the posting then run row by row inside it, so a refusal on a later row also
 * undoes the earlier ones.
 */
#include "accounts/DepreciationPosting.h"

#include "books/Posting.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

namespace vantrel {

namespace {

constexpr qint64 kDepreciationAccount = 18;
const QString kJournal = QStringLiteral("Journal");
// The duplicate check compares OT5 with this exact text, so another spelling would no longer match
// rows already stored with it.
const QString kDepreciationMark = QStringLiteral("Depriciation");

} // namespace

int postDepreciation(Database& db, const std::vector<DepreciationEntry>& entries, const QDate& asOn, const LoginUser& user,
                     PostedVoucher* last) {
    if (entries.empty()) return 0;
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ?"), {kDepreciationAccount}).isValid())
        throw PostingRefused(QStringLiteral("Depreciation account (18) not found. No entry posted."));
    const QString date = asOn.toString(Qt::ISODate);
    Transaction tx(db);
    int posted = 0;
    // Every ticked row is posted as the chart shows it: 0.00 and a negative amount (an asset with a
    // credit opening) too. A second posting of the same asset on the same day would double it.
    for (const DepreciationEntry& e : entries) {
        // The day is a half-open range of ISO texts: 31 March 2024 runs from "2024-03-31" up to
        // but not including "2024-04-01", so an EntryDate that carries a time still falls within
        // it.
        if (db.scalar(QStringLiteral("SELECT 1 FROM Ledger WHERE AccountID = ? AND TranType = ? AND OT5 = ?"
                                     " AND EntryDate >= ? AND EntryDate < ?"),
                      {e.assetId, kJournal, kDepreciationMark, date, asOn.addDays(1).toString(Qt::ISODate)})
                .isValid())
            throw PostingRefused(QStringLiteral("Depreciation of %1 is already posted for %2. No entry posted.")
                                     .arg(e.asset, asOn.toString(QStringLiteral("dd-MM-yyyy"))));
        const QString narration = QStringLiteral("Dep @ ") + numberText(e.rate);
        VoucherDocument doc;
        doc.header.kind = kJournal;
        doc.header.vchNoAtPosting = true;
        doc.header.entryDate = asOn;
        doc.header.user = user;
        doc.lines.push_back(PostingLine::credit(e.assetId, e.amount).withNarration(narration).withOtherSide(kDepreciationMark));
        doc.lines.push_back(PostingLine::debit(kDepreciationAccount, e.amount).withNarration(narration).withOtherSide(e.asset));
        const qint64 id = postVoucher(db, doc);
        // Read back because the header leaves the number to the posting; each pass overwrites the
        // one before.
        if (last) *last = {id, db.scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {id}).toLongLong()};
        ++posted;
    }
    tx.commit();
    return posted;
}

} // namespace vantrel
