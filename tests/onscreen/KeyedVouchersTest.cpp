// Payment, receipt, journal and contra typed in one voucher window of the real platform, key by key as
// the desk types them: the day and month for the date (this date box takes no day alone), names in
// small letters (a party and a narration by their first letters only), one Enter per step and per
// dropped list, the last line of each voucher taken as the window proposes it (side, account, the
// difference), the long narration reached by Tab, Enter on Save and on its message; then the totals
// are empty, the date has the keyboard, and the books hold together.
#include "OnScreenFixture.h"

#include "accounts/frmPayment.h"
#include "ui/EditGrid.h"

#include "platform/Dates.h"

#include <QComboBox>
#include <QLineEdit>

#include <vector>

using namespace vantrel;

namespace {

// One line of a voucher as typed; nullptr takes what the window proposes in that box.
struct TypedLine {
    const char* side;
    const char* account;
    const char* amount;
    const char* narration;
};

struct TypedVoucher {
    const char* kind;
    std::vector<TypedLine> lines;
    const char* proposedLast;  // the amount the window proposes for the last line
    const char* ledger;        // the saved lines: account name and signed amount, in order
    const char* longNarration = nullptr;  // typed once the lines agree, reached by Tab (no Enter leads there)
};

class KeyedVouchersTest : public OnScreenFixture {
protected:
    // The voucher's Enter order, from the date to Save, with the window's own line after line.
    static std::vector<EnterRow> voucherRows(const TypedVoucher& v) {
        static const QByteArray date = QStringLiteral("5-%1").arg(QDate::currentDate().month()).toLatin1();
        std::vector<EnterRow> rows{{"txtDate", date.constData(), "txtVchNo"}, {"txtVchNo", nullptr, "cboDC"}};
        for (size_t i = 0; i < v.lines.size(); ++i) {
            const TypedLine& l = v.lines[i];
            const bool last = i + 1 == v.lines.size();
            rows.push_back({"cboDC", l.side, "cboAccountName"});
            rows.push_back({"cboAccountName", l.account, "txtAmount", true});
            rows.push_back({"txtAmount", l.amount, "cboShortNarration"});
            rows.push_back({"cboShortNarration", l.narration, last ? "cmdSave" : "cboDC", true});
        }
        return rows;
    }

    QString savedLines(qint64 vchNo, const QString& kind) {
        return text(QStringLiteral("SELECT GROUP_CONCAT(AccountName || ':' || Amount1, '|') FROM (SELECT l.AccountName, l.Amount1 FROM Ledger l"
                                   " JOIN Voucher v ON v.VoucherID = l.VoucherID WHERE v.TransactionType = ? AND v.VchNo = ? ORDER BY l.rowid)"),
                    {kind, vchNo});
    }
};

TEST_F(KeyedVouchersTest, EachKindFromTheDateToSaveWithTheLastLineAsProposed) {
    ASSERT_REAL_PLATFORM();
    const std::vector<TypedVoucher> vouchers = {
        // A dropped list takes the first entry that begins with the letters typed.
        {"Receipt", {{"c", "meh", "300", "fee"}, {nullptr, "cit", nullptr, nullptr}}, "300", "Mehta Traders:-300.0|City Bank:300.0"},
        {"Payment", {{"d", "rent", "500", "cash paid"}, {nullptr, nullptr, nullptr, nullptr}}, "500", "Rent:500.0|Cash:-500.0", "june rent"},
        {"Receipt", {{"d", "city bank", "1200", "fees received"}, {nullptr, "ravi traders", nullptr, nullptr}}, "1200",
         "City Bank:1200.0|Ravi Traders:-1200.0"},
        {"Journal", {{"d", "ravi traders", "750", nullptr}, {nullptr, "lab income", nullptr, nullptr}}, "750",
         "Ravi Traders:750.0|Lab Income:-750.0"},
        {"Contra", {{"d", "city bank", "2000", nullptr}, {nullptr, nullptr, nullptr, nullptr}}, "2000", "City Bank:2000.0|Cash:-2000.0"},
    };
    account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Mehta Traders"), 16, 0, QStringLiteral("D"), 0);
    for (const char* kind : {"Journal", "Contra"}) saveNarration(db(), HeldRow(), QStringLiteral("Month end"), QLatin1String(kind));
    auto* w = Screens::get<frmPayment>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "txtDate")->setFocus(Qt::MouseFocusReason);
    for (const TypedVoucher& v : vouchers) {
        SCOPED_TRACE(v.kind);
        w->setKind(QLatin1String(v.kind));  // as the menu entry sets it on the open window
        {
            // A message while the lines are typed (a line refused) is answered by Enter, and fails the walk.
            BoxesByKeys unexpected;
            std::vector<EnterRow> rows = voucherRows(v);
            const EnterRow lastAmount = rows[rows.size() - 2];
            rows.resize(rows.size() - 2);
            ASSERT_EQ(walkEnterRows(win, w, rows), QStringList()) << unexpected.texts().join('|').toStdString();
            // The last line's amount box holds the difference that balances the voucher.
            ASSERT_TRUE(waitForFocusIn(w, QLatin1String(lastAmount.field)));
            EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QLatin1String(v.proposedLast));
            ASSERT_EQ(walkEnterRows(win, w, {lastAmount, voucherRows(v).back()}), QStringList());
            EXPECT_EQ(child<QLineEdit>(w, "txtTotalDrAmount")->text(), child<QLineEdit>(w, "txtTotalCrAmount")->text());
            if (v.longNarration) {
                for (int tabs = 0; tabs < 12 && focusedName(w) != QLatin1String("txtLongNarration"); ++tabs) win.key(Qt::Key_Tab);
                ASSERT_EQ(walkEnterRows(win, w, {{"txtLongNarration", v.longNarration, "cmdSave"}}), QStringList());
            }
            EXPECT_EQ(unexpected.texts(), QStringList());
        }
        // Enter on Save; the message answered by Enter.
        pressAndAnswerBoxes(win, w, Qt::Key_Return, Qt::NoModifier, {QLatin1String(v.kind) + QStringLiteral(" Entry Saved")}, {Qt::Key_Return});
        const qint64 vchNo = child<QLineEdit>(w, "txtVchNo")->text().toLongLong();  // the number saved
        EXPECT_EQ(savedLines(vchNo, QLatin1String(v.kind)), QLatin1String(v.ledger));
        EXPECT_EQ(text(QStringLiteral("SELECT EntryDate FROM Voucher WHERE TransactionType = ? AND VchNo = ?"), {QLatin1String(v.kind), vchNo}),
                  isoDate(thisMonths(5)));
        // Saved: the lines and both totals are empty, and the date has the focus for the following voucher.
        EXPECT_EQ(child<EditGrid>(w, "Lvw1")->Rows(), 0);
        EXPECT_EQ(child<QLineEdit>(w, "txtTotalDrAmount")->text(), QString());
        EXPECT_EQ(child<QLineEdit>(w, "txtTotalCrAmount")->text(), QString());
        EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    }
    // The line's narration and the voucher's, with nothing between them; a narration typed as one
    // begins is taken as the list writes it.
    EXPECT_EQ(text(QStringLiteral("SELECT ShortNarration FROM Ledger WHERE AccountName = 'Rent'")), QStringLiteral("Cash paidjune rent"));
    EXPECT_EQ(text(QStringLiteral("SELECT ShortNarration FROM Ledger WHERE AccountName = 'Mehta Traders'")), QStringLiteral("Fees received"));
    expectBooksBalanced(db());
}

} // namespace
