// The OPD bill's additional-fields panel as it opens after the address: where it stands and how
// much of it shows, for a count the height table names and for one it does not.
#include "OpdBillFixture.h"

#include "DialogScript.h"
#include "ScreenDriver.h"

#include "opd/frmOPDBilling.h"

#include <QComboBox>

using namespace vantrel;

namespace opd_bill_additional_panel {

class OpdBillAdditionalPanel : public OpdBillFixture {};

TEST_F(OpdBillAdditionalPanel, OpensAtItsPlaceWithEveryShownBoxInside) {
    // Twips: the panel at (9000, 2760), 6015 wide; 1955 high for three fields, its designed 5655
    // for a count without a height of its own (all ten boxes then show).
    const struct {
        const char* count;
        int shown;
        int heightTwips;
    } cases[] = {{"3", 3, 1955}, {"12", 10, 5655}, {"2.5", 10, 5655}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        db().exec(QStringLiteral("DELETE FROM Additional"));
        db().exec(QStringLiteral("INSERT INTO Additional (MasterType, NoOfFields) VALUES ('OPD Billing', ?)"), {QString::fromLatin1(c.count)});
        DialogScript dialogs;
        frmOPDBilling w;
        ScreenDriver s(&w);
        ASSERT_TRUE(s.active());
        ASSERT_TRUE(s.focus(QStringLiteral("txtStudent3")));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboVA(0)"))) << s.focused().toStdString();
        auto* panel = w.findChild<QWidget*>(QStringLiteral("fraVoucherAdditional"));
        EXPECT_EQ(panel->geometry(), QRect(9000 / 15, 2760 / 15, 6015 / 15, c.heightTwips / 15));
        for (int i = 0; i < c.shown; ++i) {
            const QWidget* box = w.findChild<QComboBox*>(QStringLiteral("cboVA(%1)").arg(i));
            EXPECT_TRUE(box->isVisibleTo(panel) && panel->rect().contains(box->geometry().center())) << i;
        }
    }
}

} // namespace opd_bill_additional_panel
