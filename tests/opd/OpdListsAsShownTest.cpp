// OPD lists compared and exported as they show: the day list's OPD number filter against the number
// as the list shows it, and the registers' Excel sheets with their hidden ID column and the empty
// second row.
#include "Books.h"
#include "OpdFixture.h"

#include "opd/OpdVisitLists.h"

#include <QStringList>

using namespace vantrel;

namespace {

class OpdListsAsShownTest : public OpdFixture {
protected:
    // A visit of the day list's day with the given OPD number.
    void visitNumbered(qint64 opdNo) {
        OpdVisit v = visit(QStringLiteral("OPD %1").arg(opdNo));
        const qint64 id = saveOpdVisit(db(), v, desk()).voucherId;
        db().exec(QStringLiteral("UPDATE Voucher SET ON1 = ? WHERE VoucherID = ?"), {double(opdNo), id});
    }
};

} // namespace

TEST_F(OpdListsAsShownTest, OpdNumberFilterMatchesTheNumberAsTheListShowsIt) {
    for (qint64 n : {1, 2, 10, 21, 100}) visitNumbered(n);
    const struct {
        const char* typed;
        QStringList numbers;
    } cases[] = {
        {"", {"1", "2", "10", "21", "100"}},
        {"1", {"1", "10", "100"}},    // a prefix: 1, 10 to 19, 100 ...
        {"*0", {"10", "100"}},        // a star before the digit: the numbers holding a 0
        {"??", {"10", "21", "100"}},  // two characters and more: no ".0" behind the one-digit numbers
        {"#0", {"10", "100"}},
        {"2", {"2", "21"}},
        {"1.", {}},
    };
    for (const auto& k : cases) {
        OpdListFilter filter;
        filter.opdNo = QString::fromLatin1(k.typed);
        QStringList shown;
        for (const OpdVisitRow& r : opdDayVisits(db(), QDate(2025, 6, 1), filter)) shown << numberText(double(r.opdNo));
        shown.sort();
        QStringList want = k.numbers;
        want.sort();
        EXPECT_EQ(shown, want) << k.typed;
    }
    expectBooksBalanced(db());
}
