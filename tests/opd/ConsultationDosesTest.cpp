// The prescription editor of both consultation layouts reads a typed dose exactly or refuses it in
// words: the total box, the dosage text and the second layout's doses in words show the dose typed.
#include "ConsultationScreensFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "opd/frmPatientEntry.h"
#include "opd/frmPatientEntry22.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

class ConsultationDosesTest : public ConsultationScreensFixture {};

// Each layout runs every case in one open screen, so prescription lines accumulate from case to
// case. Only the morning dose is set by the test; the night dose of 1 and the five days in the
// expected totals have to come from the medicine picked.
TEST_F(ConsultationDosesTest, BothLayoutsReadADoseExactlyOrRefuseIt) {
    struct Layout {
        const char* name;
        std::function<QWidget*()> open;
        // Brings an opened screen to its prescription editor: the first layout by a direct call,
        // the second by its keys.
        std::function<void(ScreenDriver&, QWidget*)> toPrescription;
        // Only the second layout has its remarks compared with the doses in words.
        bool dosesInWords;
    };
    const Layout layouts[] = {
        {"frmPatientEntry", [] { return static_cast<QWidget*>(Screens::get<frmPatientEntry>()); },
         [](ScreenDriver&, QWidget* w) { static_cast<frmPatientEntry*>(w)->cmdMain_Click(1); }, false},
        {"frmPatientEntry22", [] { return static_cast<QWidget*>(Screens::get<frmPatientEntry22>()); },
         [](ScreenDriver& d, QWidget*) {
             d.press(Qt::Key_N, Qt::AltModifier);
             ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboOPDNoDetail")));
             d.press(Qt::Key_2, Qt::AltModifier);
         },
         true},
    };
    struct Case {
        const char* morning;
        const char* total;   // the total box once entered (the night dose 1, five days)
        const char* dosage;  // the line's dosage; nullptr: refused
        const char* words;   // the second layout's remarks
    };
    // The total is (morning + night) x days: "1 1/2" gives (1.5 + 1) x 5 = 12.5, and the
    // Devanagari digit one gives (1 + 1) x 5 = 10. "1/3" has no finite decimal, so it cannot be
    // held exactly, and "1 0" must not be read as 10; both leave the total empty.
    const Case cases[] = {
        {"1 1/2", "12.5", "1.5-0-0-1", "1.5 Morning - 1 Night"},
        {"\u00BD", "7.5", "0.5-0-0-1", "0.5 Morning - 1 Night"},
        {"\u0967", "10", "1-0-0-1", "1 Morning - 1 Night"},
        {"1/2", "7.5", "0.5-0-0-1", "0.5 Morning - 1 Night"},
        {"1/3", "", nullptr, nullptr},
        {"1 0", "", nullptr, nullptr},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        Screens::resetForTests();
        registerConsultationScreens();
        DialogScript dialogs;
        QWidget* w = layout.open();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        layout.toPrescription(d, w);
        // An ASSERT inside toPrescription leaves only that lambda, so the test has to stop here
        // itself or it would type into a screen that never reached the editor.
        if (HasFatalFailure()) return;
        auto* medicines = w->findChild<QComboBox*>(QStringLiteral("cboItemName"));
        auto* lines = w->findChild<QTreeWidget*>(QStringLiteral("LV1"));
        auto box = [w](const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.morning);
            medicines->setCurrentIndex(medicines->findText(QStringLiteral("Vitamin C")));
            ASSERT_TRUE(d.focus(QStringLiteral("cboItemName")));
            d.press(Qt::Key_Return);
            ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtMorning")));
            box("txtMorning")->setText(QString::fromUtf8(k.morning));
            // Leaving the dose box for the total box lets the screen take in the dose before the
            // total is read.
            ASSERT_TRUE(d.focus(QStringLiteral("txtTotal")));
            EXPECT_EQ(box("txtTotal")->text(), QLatin1String(k.total));
            ASSERT_TRUE(d.focus(QStringLiteral("txtMedicineRemarks")));
            if (layout.dosesInWords && k.words) EXPECT_EQ(box("txtMedicineRemarks")->text(), QLatin1String(k.words));
            // Earlier cases' lines are still listed, so the new one is expected at this index.
            const int before = lines->topLevelItemCount();
            // Dialogs of earlier cases would otherwise be taken for this one's.
            dialogs.shown.clear();
            d.press(Qt::Key_Return);
            if (k.dosage) {
                // Fatal, because the row read next would be null if no line had been added.
                ASSERT_EQ(lines->topLevelItemCount(), before + 1) << dialogs.texts().join('|').toStdString();
                const QTreeWidgetItem* row = lines->topLevelItem(before);
                EXPECT_EQ(row->text(4), QLatin1String(k.dosage));
                EXPECT_EQ(row->text(6), QLatin1String(k.total));
                EXPECT_TRUE(dialogs.shown.isEmpty());
            } else {
                // A refused dose adds no line, says why and puts the focus back on the box to
                // correct.
                EXPECT_EQ(lines->topLevelItemCount(), before);
                EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Enter Valid Morning Dose\r\n"))) << dialogs.lastText().toStdString();
                EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtMorning")));
            }
        }
    }
}
