// The quick entries' print: the ticked entries of the day list staged for the cheque or voucher layout.
#include "accounts/QuickEntry.h"

#include "books/BalanceService.h"
#include "books/HeldRows.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "platform/SharedFiles.h"
#include "printing/AmountInWords.h"
#include "printing/Staging.h"

namespace vantrel {

// Stages the ticked day-list rows for printing: one map of layout columns per entry, starting from
// the company header, filled from the row as the list read it plus the party's account, the
// adjusted bills and two balances read now from `company`. Two passes run over `rows`: the first
// checks the ticked entries, the second builds the maps, so a refusal in the first leaves nothing
// built. The finished maps go to `reg` together at the end, also when a later row throws. The
// returned mobile and caption are overwritten row by row, so the last value set is what the caller
// gets.
QuickPrintStaged stageQuickPrint(Database& company, Database& reg, const std::vector<QuickDayRow>& rows, const std::vector<bool>& ticked,
                                 const QString& userName) {
    // Read before the `try`, so a failure here or in the header leaves without touching the
    // staging table.
    const QVariantMap firm = readCompanyRow(company);
    QVariantMap header = companyHeader(firm);
    header.insert(QStringLiteral("C12"), firm.value(QStringLiteral("SubName")));
    QuickPrintStaged result;
    std::vector<QVariantMap> staged;
    // A row that fails is not staged; the rows built before it are.
    try {
        // The entries as the list read them, or nothing: one changed or gone since is not printed.
        TempTablesWork read(company);
        // Both loops treat a row beyond the end of `ticked` as not ticked, so vectors of different
        // length are never read out of bounds.
        for (size_t i = 0; i < rows.size() && i < ticked.size(); ++i)
            if (ticked[i]) requireHeldToPrint(reg, company, kVoucherRows, rows[i].held);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i >= ticked.size() || !ticked[i]) continue;
            // The entry as it was saved: its kind, date and mode, whatever the screen's boxes show by now.
            const QuickDayRow& r = rows[i];
            const QString& kind = r.kind;
            const QDate& date = r.date;
            QString shownKind = kind;
            // Only the word goes, the space after it stays: "Quick Payment" becomes " Payment",
            // while "Simple Payment" is left as it is.
            shownKind.replace(QStringLiteral("Quick"), QString());
            // A fresh copy of the header for each entry, so the party columns or bills text of one
            // row cannot carry over to the next.
            QVariantMap m = header;
            // Stays 0 when the query below finds no ledger line for the party; the party columns
            // are then not set, but the row is still built.
            qint64 partyId = 0;
            // The party the entry posted to (the account of its own ledger line), never the one its
            // copied name finds now: a renamed party keeps his entries, a new namesake gets none.
            Recordset p = company.query(QStringLiteral("SELECT a.* FROM Voucher v JOIN Ledger l ON l.VoucherID = v.VoucherID"
                                                       " AND l.AccountID = v.PartyID JOIN Account a ON a.AccountID = l.AccountID"
                                                       " WHERE v.VoucherID = ? LIMIT 1"),
                                        {r.voucherId});
            if (p.next()) {
                partyId = p.integer(QStringLiteral("AccountID"));
                const std::pair<const char*, const char*> cols[] = {{"T1", "AccountName"}, {"T27", "address"}, {"T28", "Address2"},
                                                                    {"T29", "city"},       {"T30", "mobile"},  {"T40", "OT24"},
                                                                    {"T41", "OT23"},       {"T42", "OT2"},     {"T44", "OT1"},
                                                                    {"T45", "email"},      {"T46", "State"}};
                for (const auto& [to, from] : cols) m.insert(QLatin1String(to), p.text(QLatin1String(from)));
                m.insert(QStringLiteral("ON3"), p.number(QStringLiteral("ON3")));
                result.partyMobile = p.text(QStringLiteral("mobile"));
            }
            // The place in the whole day list, not among the ticked rows: ticking the second and
            // fifth rows gives 2 and 5.
            m.insert(QStringLiteral("N1"), static_cast<qint64>(i + 1));
            for (const char* c : {"T9", "T21"}) m.insert(QLatin1String(c), typedDate(date));
            for (const char* c : {"T10", "T16"}) m.insert(QLatin1String(c), r.vchNo);
            // The name as the entry keeps it; T1 above holds the account's present name, so the
            // two differ after a rename.
            for (const char* c : {"T15", "T35"}) m.insert(QLatin1String(c), r.partyName);
            m.insert(QStringLiteral("T22"), r.chequeNo);
            m.insert(QStringLiteral("T17"), r.chequeDate);
            m.insert(QStringLiteral("T23"), r.bankName);
            for (const char* c : {"T13", "T24"}) m.insert(QLatin1String(c), money::text(r.total));
            m.insert(QStringLiteral("T20"), money::text(r.discount));
            m.insert(QStringLiteral("T25"), money::text(r.discount));
            m.insert(QStringLiteral("T26"), money::text(r.cash));
            for (const char* c : {"N2", "N5", "N9"}) m.insert(QLatin1String(c), r.total);
            for (const char* c : {"N3", "N6"}) m.insert(QLatin1String(c), r.discount);
            for (const char* c : {"N4", "N7"}) m.insert(QLatin1String(c), r.cash);
            // The words spell the cash amount, not the total: with a total of 1000, a discount of
            // 50 and cash of 950 they are those for 950.
            const QString words = AmountInWords(money::text(r.cash));
            for (const char* c : {"M1", "M7"}) m.insert(QLatin1String(c), words);
            for (const char* c : {"M2", "M4"}) m.insert(QLatin1String(c), r.remarks);
            m.insert(QStringLiteral("T11"), QStringLiteral("Received With Thanks from : "));
            m.insert(QStringLiteral("T18"), QStringLiteral("Cheques Subject to realisation"));
            m.insert(QStringLiteral("T31"), shownKind);
            m.insert(QStringLiteral("T32"), isQuickPaymentSide(kind) ? QStringLiteral("PAYMENT") : QStringLiteral("RECEIPT"));
            m.insert(QStringLiteral("T34"), r.cashName);
            m.insert(QStringLiteral("T69"), userName);

            QString bills;
            // Joins Ref to itself: `a` is this entry's adjustment, `b` the "New Ref" row that
            // opened the same bill. The left join keeps an adjustment whose opening row is not
            // found; its amount still prints, with bill number and date empty.
            Recordset a = company.query(QStringLiteral("SELECT a.RefAmount, b.OT1, b.EntryDate FROM Ref a LEFT JOIN Ref b ON b.RefID = a.RefID"
                                                       " AND b.Method = 'New Ref' WHERE a.VoucherID = ? AND a.Method = 'Adjustment'"
                                                       " ORDER BY a.rowid"),
                                        {r.voucherId});
            while (a.next()) {
                const QDate billDate = a.date(QStringLiteral("EntryDate"));
                bills += QStringLiteral(" (Amt = ") + money::plain(a.amount(QStringLiteral("RefAmount"))) + QStringLiteral(" #")
                         + a.text(QStringLiteral("OT1")) + QStringLiteral(" Dt. ") + (billDate.isValid() ? typedDate(billDate) : QString())
                         + QLatin1Char(')');
            }
            // An entry without adjustments gets no M5 at all, rather than the bare heading.
            if (!bills.isEmpty()) m.insert(QStringLiteral("M5"), QStringLiteral("Against Bills : ") + bills);

            // The entry's own id is passed along to get the party's balance without it, in the
            // book of its kind; no balance found counts as zero.
            const money::Amount before =
                accountBalance(company, partyId, quickBook(kind), BalanceSpan::AsOf, date, r.voucherId).value_or(money::Amount{});
            result.balanceCaption = balanceText(before, QStringLiteral("(Bal. = "), QStringLiteral(")"));
            m.insert(QStringLiteral("M17"), *result.balanceCaption);
            m.insert(QStringLiteral("N8"), before.value());
            const money::Amount after = accountBalance(company, partyId, Book::Main, BalanceSpan::AsOf, date).value_or(money::Amount{});
            m.insert(QStringLiteral("M15"), balanceText(after, QStringLiteral("Balance : "), {}));
            m.insert(QStringLiteral("N10"), money::text(after));
            // The company's header goes on every row: without a company row there is none to print.
            if (firm.isEmpty()) throw DbError(3021, QStringLiteral("No current record."));
            // Added only once every column is filled, which is why `staged` holds nothing half
            // built when something above throws.
            staged.push_back(m);
        }
    } catch (const std::exception&) {
        // `read` has already been destroyed when control gets here, as it has at the normal end,
        // so the writing to `reg` happens outside its scope. The rethrow hands the caller the
        // first failure, and `result` is lost with it.
        stagePrintingRows(reg, staged);
        throw;
    }
    // Also reached when no row is ticked; the list is then empty and both optionals in `result`
    // are unset.
    stagePrintingRows(reg, staged);
    return result;
}

} // namespace vantrel
