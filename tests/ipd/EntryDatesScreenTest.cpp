// The date box of the admission, treatment bill, discharge and OPD bill screens, typed as a desk
// types it: a day alone takes this month, a day and month take the financial year's year, a full date
// of another year takes the year the date already holds, letters never come, and a text that is no
// date is refused where it stands.
#include "DialogScript.h"
#include "IpdFixture.h"
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"

#include "common/SharedRoutines.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmTreatment.h"
#include "opd/frmOPDBilling.h"
#include "ui/FaceButton.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <functional>

using namespace vantrel;

namespace {

class EntryDatesScreenTest : public IpdScreenFixture<IpdFixture> {};

TEST_F(EntryDatesScreenTest, TheDateBoxCompletesWithinTheYearAndMovesOn) {
    struct Screen {
        const char* name;
        std::function<QWidget*()> open;  // the screen ready for a new entry
        const char* next;                // where a good date sends the focus
        bool titled;                     // "Date not valid!!!" carries the program's title
    };
    const Screen screens[] = {
        {"admission", [] { return new frmAdmission; }, "dtpTime", true},
        {"treatment",
         [] {
             auto* w = new frmTreatment;
             w->cmdNew->click();
             return w;
         },
         "txtVchNo", false},
        {"discharge",
         [] {
             auto* w = new frmDischarge;
             w->cmdNew->click();
             return w;
         },
         "dtpDischargeTime", false},
        {"OPD bill", [] { return new frmOPDBilling; }, "cboSeriesName", true},
    };
    // The year runs from 1 April 2025 to 31 March 2026; the box holds 09-06-2025 before each key.
    const int month = QDate::currentDate().month();
    const QString dayAlone = QStringLiteral("05-%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(month >= 4 ? 2025 : 2026);
    const struct {
        const char* typed;
        QString shown;  // empty: "Date not valid!!!" and the focus stays
    } cases[] = {
        {"5-6", QStringLiteral("05-06-2025")},
        {"15.1", QStringLiteral("15-01-2026")},
        {"5", dayAlone},                                   // a day alone: this month
        {"5x/6", QStringLiteral("05-06-2025")},            // the letter never reaches the box
        {"20-08-2019", QStringLiteral("20-08-2025")},      // another year: the year the date holds
        {"20-02-2026", QStringLiteral("20-02-2026")},      // within the year: as typed
        {"32-13", QString()},
    };
    for (const Screen& s : screens) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(s.name) + " '" + c.typed + "'");
            DialogScript boxes;
            QWidget* w = s.open();
            ScreenDriver d(w);
            ASSERT_TRUE(d.active());
            auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtDate"));
            auto* picker = w->findChild<QDateEdit*>(QStringLiteral("dtpDate"));
            picker->setDate(QDate(2025, 6, 9));
            box->setText(QStringLiteral("09-06-2025"));
            ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
            box->clear();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            d.press(Qt::Key_Return);
            if (!c.shown.isEmpty()) {
                EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.lastText().toStdString();
                EXPECT_EQ(box->text(), c.shown);
                EXPECT_EQ(picker->date(), QDate::fromString(c.shown, QStringLiteral("dd-MM-yyyy")));
                EXPECT_TRUE(QTest::qWaitFor([&] { return d.focused() == QLatin1String(s.next) ||
                                                         QApplication::focusWidget()->parentWidget()->objectName() == QLatin1String(s.next); }))
                    << "the focus is in " << d.focused().toStdString();
            } else {
                ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Date not valid!!!")});
                EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
                EXPECT_EQ(boxes.shown.last().title, s.titled ? applicationTitle() : QString());
                EXPECT_EQ(picker->date(), QDate(2025, 6, 9));
                EXPECT_EQ(d.focused(), QStringLiteral("txtDate"));
            }
            w->close();
            delete w;
        }
    }
}

TEST_F(EntryDatesScreenTest, TheTreatmentWeekdayFollowsOnlyADateOfTheYear) {
    DialogScript boxes;
    auto* w = new frmTreatment;
    w->cmdNew->click();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtDate"));
    auto* day = w->findChild<QLabel*>(QStringLiteral("lblDay"));
    const struct {
        const char* typed;
        const char* weekday;
    } cases[] = {
        {"5-6", "(Thu)"},          // 05-06-2025
        {"07-06-2019", "(Thu)"},   // moved into the year: the weekday shown stays
        {"7-6", "(Sat)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        d.press(Qt::Key_Return);
        EXPECT_EQ(day->text(), QLatin1String(c.weekday));
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    delete w;
}

} // namespace
