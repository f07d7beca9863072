// A financial year whose first day cannot be read: most screens pass over the bound without a
// word, four report it as they open.
#include "MainWindowFixture.h"

#include "app/ProgramFlow.h"

#include <QDateEdit>

using namespace vantrel;

TEST_F(MainWindowTest, UnreadableYearBoundIsReportedOnlyWhereScreensAskForIt) {
    wireProgram();
    CompanyDb.exec(QStringLiteral("DELETE FROM FinancialYear"));
    CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('', '2027-03-31')"));
    struct Case {
        const char* screen;
        const char* picker;
        bool reported;
    };
    const Case cases[] = {
        {"frmBankEntry", "dtpDate", true},         {"frmDepriciation", "dtpDate", true},
        {"frmOutstanding", "dtpDate", true},       {"frmTreatmentRegister", "dtpFromDate", true},
        {"frmPayment", "dtpDate", false},          {"frmQuickPayment", "dtpDate", false},
        {"frmTimeline", "dtpFromDate", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const qsizetype before = dialogs.shown.size();
        QWidget* w = Screens::show(QLatin1String(c.screen));
        ASSERT_NE(w, nullptr);
        const QStringList shown = messages().mid(before);
        if (c.reported) {
            ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(shown.first().contains(QStringLiteral("first day of the financial year"))) << shown.first().toStdString();
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral(" | ")).toStdString();
        }
        // The readable last day still bounds the picker wherever the routine got to it.
        auto* picker = w->findChild<QDateEdit*>(QLatin1String(c.picker));
        ASSERT_NE(picker, nullptr);
        if (!c.reported) EXPECT_EQ(picker->maximumDate(), QDate(2027, 3, 31));
        w->close();
    }
}
