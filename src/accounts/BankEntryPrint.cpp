// The bank entries' print: the ticked entries of the day list staged for the cheque or voucher layout.
#include "accounts/BankEntry.h"

#include "books/HeldRows.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/SharedFiles.h"
#include "printing/AmountInWords.h"
#include "printing/Staging.h"

namespace vantrel {

void stageBankPrint(Database& company, Database& reg, const std::vector<BankDayRow>& rows, const std::vector<bool>& ticked) {
    // The entries as the list read them, or nothing: one changed or gone since is not printed.
    TempTablesWork read(company);
    for (size_t i = 0; i < rows.size() && i < ticked.size(); ++i)
        if (ticked[i]) requireHeldToPrint(reg, company, kVoucherRows, rows[i].held);
    const QVariantMap header = companyHeader(readCompanyRow(company));
    std::vector<QVariantMap> staged;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i >= ticked.size() || !ticked[i]) continue;
        const BankDayRow& r = rows[i];
        QVariantMap m = header;
        const QString total = money::text(r.total);
        m.insert(QStringLiteral("T15"), r.chequeNo);
        m.insert(QStringLiteral("T16"), r.partyName);
        m.insert(QStringLiteral("T17"), money::text(r.amount));
        m.insert(QStringLiteral("T20"), r.remarks);
        // The entry's own date, whatever the screen's date box shows by now.
        m.insert(QStringLiteral("T21"), typedDate(r.date));
        m.insert(QStringLiteral("T22"), r.chequeDate);
        m.insert(QStringLiteral("N1"), static_cast<qint64>(i + 1));
        m.insert(QStringLiteral("N5"), r.total);
        m.insert(QStringLiteral("M1"), AmountInWords(total));
        staged.push_back(m);
    }
    stagePrintingRows(reg, staged);
}

} // namespace vantrel
