// The date boxes of the voucher, bank entry and quick entry screens: what a typed date becomes on
// Enter in each screen's form, and where the focus goes.
#include "AccountsFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/frmBankEntry.h"
#include "accounts/frmPayment.h"
#include "accounts/frmQuickPayment.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vantrel;

namespace {

class EntryDateBoxesTest : public AccountsFixture {};

TEST_F(EntryDateBoxesTest, TypedDatesCompleteWithinTheYear) {
    // The fixture's year runs from 1 April 2025 to 31 March 2026; a day alone takes this month.
    const int month = QDate::currentDate().month();
    const QString dayAlone = QStringLiteral("07-%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(month >= 4 ? 2025 : 2026);
    // The bank entry's cheque date, in its cheque frame, completes as the entry date does and may stay empty.
    const auto chequeFrame = [] {
        auto* w = Screens::get<frmBankEntry>(false);
        w->findChild<QComboBox*>(QStringLiteral("cboEntryType"))->setCurrentText(QStringLiteral("Cheque Issued"));
        w->GetFrameEntryWise();
        return static_cast<QWidget*>(w);
    };
    const struct {
        const char* screen;
        std::function<QWidget*()> open;
        QString typed;
        QString shown;   // empty after a typed text: "Date not valid!!!" and the focus stays
        const char* next;
        const char* box = "txtDate";
    } cases[] = {
        {"voucher", [] { return Screens::get<frmPayment>(false); }, QStringLiteral("15/08/2019"), QStringLiteral("15-08-2025"), "txtVchNo"},
        {"voucher", [] { return Screens::get<frmPayment>(false); }, QStringLiteral("31.3"), QStringLiteral("31-03-2026"), "txtVchNo"},
        {"voucher", [] { return Screens::get<frmPayment>(false); }, QStringLiteral("7"), QString(), "txtDate"},
        {"bank entry", [] { return Screens::get<frmBankEntry>(false); }, QStringLiteral("1a5/0x8/2019"), QStringLiteral("15-08-2025"),
         "cboAccountName1"},
        {"quick entry", [] { return Screens::get<frmQuickPayment>(false); }, QStringLiteral("7"), dayAlone, "cboAccountName1"},
        {"quick entry", [] { return Screens::get<frmQuickPayment>(false); }, QStringLiteral("1/2/3/4"), QString(), "txtDate"},
        {"cheque date", chequeFrame, QString(), QString(), "cboShortNarration", "txtChequeDt"},
        {"cheque date", chequeFrame, QStringLiteral("15/08/2019"), QStringLiteral("15-08-2025"), "cboShortNarration", "txtChequeDt"},
        {"cheque date", chequeFrame, QStringLiteral("31.3"), QStringLiteral("31-03-2026"), "cboShortNarration", "txtChequeDt"},
        {"cheque date", chequeFrame, QStringLiteral("32-13"), QString(), "txtChequeDt", "txtChequeDt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen + (" " + c.typed.toStdString()));
        DialogScript boxes;
        QWidget* w = c.open();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        ASSERT_TRUE(d.focus(QLatin1String(c.box)));
        auto* box = w->findChild<QLineEdit*>(QLatin1String(c.box));
        box->clear();
        QTest::keyClicks(box, c.typed);
        d.press(Qt::Key_Return);
        if (c.shown.isEmpty() && !c.typed.isEmpty()) {
            EXPECT_EQ(boxes.lastText(), QStringLiteral("Date not valid!!!"));
        } else {
            EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.lastText().toStdString();
            EXPECT_EQ(box->text(), c.shown);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusIn(w, c.next); })) << "the focus is in " << focusName();
        Screens::close(w);
    }
}

} // namespace
