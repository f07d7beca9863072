#pragma once
// A company home for tests that open the company windows: windows show on their own, boxes are
// answered by a script, and every window left open is deleted afterwards.
#include "CompanyFixture.h"
#include "DialogScript.h"

#include "common/Screens.h"

#include <QApplication>
#include <QWidget>

class CompanyWindowFixture : public CompanyHomeTest {
protected:
    void SetUp() override {
        CompanyHomeTest::SetUp();
        // No main window here: the company windows stand on their own.
        vantrel::Screens::setMainArea({});
    }
    void TearDown() override {
        vantrel::Screens::resetForTests();
        for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyHomeTest::TearDown();
    }
    DialogScript dialogs;
};
