// The registers open on the latest day a voucher was saved; when that day cannot be read they open on
// today without a word (a failing list load still reports itself).
#include "MainWindowFixture.h"

#include "app/ProgramFlow.h"

#include <QDateEdit>

using namespace vantrel;

class RegisterOpeningTest : public MainWindowTest {};

TEST_F(RegisterOpeningTest, ARegisterWhoseLatestDayCannotBeReadOpensOnTodayWithoutABox) {
    MDIForm1* main = MDIForm1::instance();
    main->resize(1366, 768);
    main->show();
    wireProgram();
    CompanyDb.exec(QStringLiteral("ALTER TABLE Voucher RENAME TO VoucherElsewhere"));
    const struct {
        const char* screen;
        QStringList pickers;  // the pickers that take the latest day
    } cases[] = {
        {"frmCalList", {QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate")}},
        {"frmTreatmentRegister", {QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate")}},
        {"frmProfitReport", {QStringLiteral("dtpToDate")}},
        {"frmTransactionRegister", {QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate")}},
        {"frmVisitRegister1", {QStringLiteral("dtpToDate")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        dialogs.shown.clear();
        QWidget* w = Screens::show(QString::fromLatin1(c.screen));
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(messages(), QStringList());
        for (const QString& name : c.pickers) {
            auto* picker = w->findChild<QDateEdit*>(name);
            ASSERT_NE(picker, nullptr) << name.toStdString();
            EXPECT_EQ(picker->date(), QDate::currentDate()) << name.toStdString();
        }
        Screens::close(w);
    }
}
