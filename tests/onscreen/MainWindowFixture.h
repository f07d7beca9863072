#pragma once
// Screens inside the main window, as the program opens them: the main window is there before any
// screen, its menus switched on, at a desk-sized 1366 × 768.
#include "OnScreenFixture.h"

#include "app/MDIForm1.h"
#include "common/Hooks.h"

#include <QMdiArea>

class MainWindowFixture : public OnScreenFixture {
protected:
    void SetUp() override {
        using namespace vantrel;
        OnScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        Screens::setMainArea([](bool create) { return (create ? MDIForm1::instance() : MDIForm1::existing())->mdiArea(); });
        main = MDIForm1::instance();
        main->enableMenus();
        main->resize(1366, 768);
    }
    void TearDown() override {
        using namespace vantrel;
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        Screens::resetForTests();
        Hooks::resetForTests();
        delete MDIForm1::existing();
        Screens::setMainArea({});
        OnScreenFixture::TearDown();
    }

    vantrel::MDIForm1* main = nullptr;
    DialogScript dialogs;  // the missing background picture of the main window is reported, and answered
};
