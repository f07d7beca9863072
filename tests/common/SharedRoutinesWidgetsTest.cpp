/*
 * Checks the widget helpers by reading back what they leave on real Qt widgets. Colour numbers go
 * in as integers and are compared as QColor, first alone and then through a list's palette. The
 * tests supply the user's part themselves, with a sent focus event and a timer that answers the
 * folder dialog.
 */
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace vantrel;

TEST(ColourNumbers, BlueGreenRedFromOneNumber) {
    EXPECT_EQ(colorFromNumber(kListStripeColour), QColor(237, 243, 243));
    EXPECT_EQ(colorFromNumber(16777215), QColor(Qt::white));
    EXPECT_EQ(colorFromNumber(255), QColor(255, 0, 0));
    // Red is the lowest byte and blue the third: 65536 is 1 * 256 * 256, so only blue is set, to
    // 1.
    EXPECT_EQ(colorFromNumber(65536), QColor(0, 0, 1));
}

TEST(SelectAll, FocusSelectsTheWholeText) {
    QLineEdit box;
    box.setText(QStringLiteral("1,250.00"));
    box.setCursorPosition(3);
    selectAllOnFocus(&box);
    selectAllOnFocus(&box);  // a second call adds nothing
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&box, &in);
    QApplication::processEvents();
    EXPECT_EQ(box.selectedText(), QStringLiteral("1,250.00"));

    box.deselect();
    SelectAllText(&box);
    EXPECT_EQ(box.selectedText(), QStringLiteral("1,250.00"));
}

TEST(ListStripes, ReportListsAlternateIconListsStayPlain) {
    QTreeWidget report;
    SetListViewStripes(&report, 16777215, kListStripeColour);
    EXPECT_TRUE(report.alternatingRowColors());
    EXPECT_EQ(report.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(report.palette().color(QPalette::AlternateBase), QColor(237, 243, 243));

    for (const QListView::ViewMode mode : {QListView::IconMode, QListView::ListMode}) {
        QListView plain;
        plain.setViewMode(mode);
        // Switched on first, since the Qt default is off and the check below would pass even if
        // the call did nothing.
        plain.setAlternatingRowColors(true);
        SetListViewStripes(&plain, 16777215, kListStripeColour);
        EXPECT_FALSE(plain.alternatingRowColors()) << mode;
    }
    SetListViewStripes(nullptr, 0, 0);  // never fails
}

TEST(FolderPicker, CancelGivesEmptyTextAndConfirmGivesTheFolder) {
    QTemporaryDir dir;
    for (const bool confirm : {false, true}) {
        // BrowseForFolder blocks until its dialog ends, so the answer has to come from a timer; a
        // tick before the dialog is up returns and the next one tries again.
        QTimer closer;
        QString prompt;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            closer.stop();
            prompt = d->windowTitle();
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            if (confirm) QMetaObject::invokeMethod(d, "accept");
            else d->reject();
        });
        closer.start(20);
        const QString chosen = BrowseForFolder(nullptr, dir.path(), QStringLiteral("Want to browse for Folder?"));
        EXPECT_EQ(prompt, QStringLiteral("Want to browse for Folder?"));
        EXPECT_EQ(chosen, confirm ? dir.path() : QString());
    }
}
