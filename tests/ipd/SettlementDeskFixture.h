#pragma once
// The settlement fixture on screen, with a desk user logged in, and a box or pick list typed into and
// left with Enter as a desk does it.
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"
#include "SettlementFixture.h"

#include "common/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

class SettlementDeskFixture : public IpdScreenFixture<SettlementFixture> {
protected:
    void SetUp() override {
        IpdScreenFixture<SettlementFixture>::SetUp();
        vantrel::Session.LoginUserName = QStringLiteral("admin");
        vantrel::Session.LoginUserID = QStringLiteral("1");
        vantrel::Session.LoginUserPosition = QStringLiteral("SUPER USER");
    }
    void TearDown() override {
        vantrel::Session.LoginUserName.clear();
        vantrel::Session.LoginUserID.clear();
        vantrel::Session.LoginUserPosition.clear();
        IpdScreenFixture<SettlementFixture>::TearDown();
    }
    // Focuses the named box or pick list (a list dropped open before is closed first), puts `typed`
    // into it and presses Enter there.
    static void enterIn(ScreenDriver& d, QWidget* screen, const char* name, const QString& typed) {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        ASSERT_TRUE(d.focus(QLatin1String(name)));
        if (auto* c = screen->findChild<QComboBox*>(QLatin1String(name))) {
            c->setEditText(typed);
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            ASSERT_TRUE(d.focus(QLatin1String(name)));
        } else {
            screen->findChild<QLineEdit*>(QLatin1String(name))->setText(typed);
        }
        d.press(Qt::Key_Return);
    }
};
