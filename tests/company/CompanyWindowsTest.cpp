#include "CompanyWindowFixture.h"
#include "ScreenDriver.h"
#include "UrlCatcher.h"

#include "common/SharedRoutines.h"
#include "company/frmCompany.h"
#include "company/frmDeleteCompany.h"
#include "company/frmRemoveNull.h"
#include "company/frmResetFinancialYear.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace vantrel;

class CompanyWindowTest : public CompanyWindowFixture {
protected:
    // Texts of the message boxes shown (questions left out).
    QStringList shown() const {
        QStringList texts;
        for (const auto& c : dialogs.shown)
            if (c.kind == DialogCall::Kind::Message) texts << c.text;
        return texts;
    }
};

TEST_F(CompanyWindowTest, DeleteWindowNeedsAPickTheExactWordAndAYes) {
    placeCompany(dataRoot() + "/Data 1", "Doomed");
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Doomed', 'Data/Data 1')");
    frmDeleteCompany* w = Screens::get<frmDeleteCompany>();
    w->show();
    auto* word = w->findChild<QLineEdit*>("txtcheck");
    word->setText("jqw");
    EXPECT_FALSE(w->deleteCompany());
    EXPECT_EQ(shown().last(), "Pls Select the Company");

    frmListCompany* picker = Screens::get<frmListCompany>();
    ASSERT_EQ(picker->list()->topLevelItemCount(), 1);
    picker->list()->setCurrentItem(picker->list()->topLevelItem(0));
    picker->choose();
    EXPECT_EQ(w->findChild<QLineEdit*>("txtcompany")->text(), "Doomed");
    EXPECT_EQ(w->findChild<QLineEdit*>("txtfincal")->text(), "From : 01-04-2024");
    EXPECT_EQ(w->findChild<QLineEdit*>("text1")->text(), dataRoot() + "/Data 1");
    for (const char* name : {"txtcompany", "txtfincal", "text1"}) {
        auto* box = w->findChild<QLineEdit*>(name);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->fontMetrics().horizontalAdvance(box->text()) + 8 <= box->width(); }))
            << name << ": " << box->width() << " px for " << box->text().toStdString();
    }

    for (const char* wrong : {"JQW", "jqw ", ""}) {
        word->setText(wrong);
        EXPECT_FALSE(w->deleteCompany());
        EXPECT_EQ(shown().last(), "Please Enter [jqw] to confirm delete");
    }
    word->setText("jqw");
    dialogs.answer(QMessageBox::No);
    EXPECT_FALSE(w->deleteCompany());
    EXPECT_TRUE(QFileInfo::exists(dataRoot() + "/Data 1"));
    EXPECT_EQ(w->findChild<QLineEdit*>("txtcompany")->text(), "Doomed");

    EXPECT_TRUE(w->deleteCompany());
    EXPECT_EQ(shown().last(), "Company has been deleted sucessfully");
    EXPECT_FALSE(QFileInfo::exists(dataRoot() + "/Data 1"));
    EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Company").toInt(), 0);
}

TEST_F(CompanyWindowTest, ResetWindowStoresOnlyAfterYes) {
    CompanyDb = placeCompany(dataRoot() + "/Data 1", "Reset Co");
    auto* w = new frmResetFinancialYear;
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpStartDate")->date(), QDate(2024, 4, 1));
    w->findChild<QDateEdit*>("dtpStartDate")->setDate(QDate(2025, 1, 1));
    w->findChild<QDateEdit*>("dtpEndDate")->setDate(QDate(2025, 12, 31));
    dialogs.answer(QMessageBox::No);
    EXPECT_FALSE(w->change());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(CompanyDb.scalar("SELECT StartDate FROM FinancialYear").toString(), "2024-04-01");
    EXPECT_TRUE(w->change());
    EXPECT_EQ(shown().last(), "Financial Year has been reset successfully");
    EXPECT_EQ(CompanyDb.scalar("SELECT StartDate FROM FinancialYear").toString(), "2025-01-01");
    EXPECT_EQ(CompanyDb.scalar("SELECT EndDate FROM FinancialYear").toString(), "2025-12-31");
    delete w;
}

TEST_F(CompanyWindowTest, CompanyInfoNeverShowsTheStoredPassword) {
    CompanyDb = placeCompany(dataRoot() + "/Data 1", "Info Co");
    CompanyDb.exec("UPDATE Company SET OT3 = 'secret', Add3 = NULL");
    auto* w = new frmCompany;
    auto* password = w->findChild<QLineEdit*>("txtEmailPassword");
    // The stored password is not loaded: Show reveals only what is typed.
    EXPECT_EQ(password->text(), "");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    auto* show = w->findChild<QToolButton*>("cmdShow(0)");
    show->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->displayText(), "");
    show->click();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->findChild<QComboBox*>("cboCountry")->currentText(), "Afghanistan   {93}");

    // The settings button opens the mail account's sign-in page in the browser, with no message.
    {
        UrlCatcher browser;
        const qsizetype before = dialogs.shown.size();
        w->findChild<QToolButton*>("cmdSetting")->click();
        ASSERT_EQ(browser.opened.size(), 1);
        EXPECT_EQ(browser.opened.first().toString(), "https://myaccount.google.com/lesssecureapps");
        EXPECT_EQ(dialogs.shown.size(), before);
    }

    // Enter walks the boxes to Apply.
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    // The state box takes any text as typed: "utt" is not completed to a listed state.
    ASSERT_TRUE(screen.type("cboStateText", "utt"));
    EXPECT_EQ(w->findChild<QComboBox*>("cboState")->currentText(), "utt");
    ASSERT_TRUE(screen.focus("txtStockist"));
    screen.press(Qt::Key_Return);
    EXPECT_TRUE(screen.waitForFocus("cmdApply")) << screen.focused().toStdString();

    w->findChild<QComboBox*>("cboCountry")->setCurrentIndex(95);
    w->findChild<QLineEdit*>("txtCity")->setText("Amritsar");
    EXPECT_TRUE(w->apply());
    EXPECT_EQ(shown().last(), "Company Update");
    EXPECT_EQ(CompanyDb.scalar("SELECT city FROM Company").toString(), "Amritsar");
    EXPECT_EQ(CompanyDb.scalar("SELECT OT3 FROM Company").toString(), "secret");  // empty box: unchanged
    EXPECT_EQ(CompanyDb.scalar("SELECT Add3 FROM Company").toInt(), 95);
    password->setText("new one");
    EXPECT_TRUE(w->apply());
    EXPECT_EQ(CompanyDb.scalar("SELECT OT3 FROM Company").toString(), "new one");
    delete w;
}

TEST_F(CompanyWindowTest, RepairsRunWithoutAskingAndHiddenOnesAreReachedByTab) {
    CompanyDb = placeCompany(dataRoot() + "/Data 1", "Repair Co");
    CompanyDb.exec("INSERT INTO Account (AccountID, AccountName) VALUES (0, 'Stray')");
    auto* w = new frmRemoveNull;
    w->show();
    auto* zero = w->findChild<QAbstractButton*>("Command25");
    EXPECT_LE(zero->geometry().right(), w->width());  // the window is wide enough for every button

    // A "No" waiting for a question is never taken: the repair runs at once.
    dialogs.answer(QMessageBox::No);
    zero->click();
    EXPECT_EQ(CompanyDb.scalar("SELECT COUNT(*) FROM Account WHERE AccountID = 0").toInt(), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);  // no question before the message
    EXPECT_EQ(shown(), QStringList{"Zero Account Deleted Sucessfully"});
    EXPECT_EQ(w->findChild<QAbstractButton*>("cmdRemoveNull")->nextInFocusChain()->objectName(), "Command23");
    delete w;
}
