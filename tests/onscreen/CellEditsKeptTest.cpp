// A grid cell typed into and not ended by Enter keeps what was typed when the desk leaves the grid:
// a click on a box outside it, a button's access key, a click on a button. So an attachment's title
// typed last is the one the save stores. On the real platform, in every grid of the program that
// takes typing.
#include "MainWindowFixture.h"

#include "ipd/IpdScreens.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

#include <functional>

using namespace vantrel;

namespace {

class CellEditsKeptTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        registerIpdScreens();
    }
};

struct TypedGrid {
    const char* screen;
    std::function<void(QWidget*)> open;  // brings the grid up with a row to type into
    int titleColumn;
    const char* button;  // a button of the screen, pressed by its letter or clicked
};

enum class Leaving { ClickOnABox, AccessKey, ClickOnAButton };

TEST_F(CellEditsKeptTest, ATitleTypedAndLeftWithoutEnterIsKept) {
    ASSERT_REAL_PLATFORM();
    const TypedGrid grids[] = {
        {"frmAdmission",
         [](QWidget* w) {
             child<FaceButton>(w, "cmdAttachment")->click();
             child<FaceButton>(w, "cmdEdit(8)")->click();  // Add: a row
         },
         1, "cmdSave"},
        {"frmPatientEntry", [](QWidget* w) { child<FaceButton>(w, "cmdAttachment")->click(); }, 1, "cmdSave"},
    };
    for (const TypedGrid& g : grids) {
        for (const Leaving how : {Leaving::ClickOnABox, Leaving::AccessKey, Leaving::ClickOnAButton}) {
            SCOPED_TRACE(std::string(g.screen) + (how == Leaving::ClickOnABox ? ", a box clicked" : how == Leaving::AccessKey ? ", Alt+S" : ", Save clicked"));
            QPointer<QWidget> w = Screens::show(QLatin1String(g.screen));
            ASSERT_TRUE(w);
            RealWindow win(main);
            ASSERT_TRUE(win.active());
            RealWindow::settle(150);
            g.open(w);
            RealWindow::settle(60);
            auto* grid = w->findChild<EditGrid*>(QStringLiteral("Grid2"));
            ASSERT_TRUE(grid && grid->isVisible() && grid->ItemCount() > 0);
            grid->setFocus(Qt::MouseFocusReason);
            grid->ForceCellEdit(0, g.titleColumn);
            ASSERT_TRUE(grid->EditPending());
            ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->EditBox()->hasFocus(); }));
            win.type(QStringLiteral("xray chest"));
            ASSERT_EQ(grid->EditBox()->text(), QStringLiteral("xray chest"));
            if (how == Leaving::ClickOnABox) {
                // Another box of the screen takes the focus as a click gives it.
                QLineEdit* box = nullptr;
                for (QLineEdit* b : w->findChildren<QLineEdit*>())
                    if (!grid->isAncestorOf(b) && b->isVisible() && b->isEnabled() && !b->isReadOnly() && (b->focusPolicy() & Qt::ClickFocus)) {
                        box = b;
                        break;
                    }
                ASSERT_TRUE(box);
                box->setFocus(Qt::MouseFocusReason);
            } else if (how == Leaving::AccessKey) {
                win.key(Qt::Key_S, Qt::AltModifier);
            } else {
                auto* b = child<FaceButton>(w, g.button);
                QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
            }
            RealWindow::settle(100);
            if (!w) continue;
            EXPECT_FALSE(grid->EditPending()) << focusedName(w).toStdString();
            EXPECT_EQ(grid->CellText(0, g.titleColumn), QStringLiteral("xray chest"));
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            Screens::close(w);
        }
    }
}

} // namespace
