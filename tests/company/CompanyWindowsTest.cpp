#include "CompanyWindowFixture.h"
#include "ScreenDriver.h"
#include "UrlCatcher.h"

#include "common/SharedRoutines.h"
#include "CharacterLimit.h"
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
    ASSERT_TRUE(QTest::qWaitFor([picker] { return picker->filled(); }));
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

    // The word is typed unseen, each letter shown as "*".
    word->setText("jqw");
    EXPECT_EQ(word->displayText(), "***");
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
    password->setText("ab");
    EXPECT_EQ(password->displayText(), "**");
    password->clear();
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

// A row the window cannot load stops the load where it fails, with the error box: the boxes filled
// before keep their values, the rest stay empty, and a country never loaded stays unselected, so
// Apply then changes nothing.
TEST_F(CompanyWindowTest, CompanyInfoLoadStopsAtTheValueItCannotShow) {
    CompanyDb = placeCompany(dataRoot() + "/Data 1", "Info Co");
    struct Case {
        const char* what;
        const char* change;
        const char* city;  // txtCity after the load
        const char* tax;   // cboTaxSystem
    };
    const Case cases[] = {
        {"no name", "UPDATE Company SET CompanyName = NULL, Add10 = 'VAT', Add3 = 95, BEDRate = 7", "", "GST"},
        {"unknown tax system", "UPDATE Company SET CompanyName = 'Info Co', Add10 = 'Sales Tax', Add3 = 95, BEDRate = 7",
         "Info Co City", "GST"},
        {"country beyond the list", "UPDATE Company SET Add10 = 'VAT', Add3 = 400, BEDRate = 7", "Info Co City", "VAT"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CompanyDb.exec(QString::fromLatin1(k.change));
        const qsizetype before = shown().size();
        auto* w = new frmCompany;
        ASSERT_EQ(shown().size(), before + 1);
        EXPECT_TRUE(shown().last().startsWith("Error ")) << shown().last().toStdString();
        EXPECT_EQ(w->findChild<QLineEdit*>("txtCity")->text(), k.city);
        EXPECT_EQ(w->findChild<QComboBox*>("cboTaxSystem")->currentText(), k.tax);
        EXPECT_EQ(w->findChild<QComboBox*>("cboCountry")->currentIndex(), -1);
        EXPECT_EQ(w->findChild<QLineEdit*>("txtHiddenID")->text(), "");
        w->findChild<QLineEdit*>("txtCity")->setText("Changed");
        EXPECT_FALSE(w->apply());
        EXPECT_EQ(CompanyDb.scalar("SELECT city FROM Company").toString(), "Info Co City");
        delete w;
    }
}

TEST_F(CompanyWindowTest, RepairsRunWithoutAskingAndHiddenOnesAreReachedByTab) {
    CompanyDb = placeCompany(dataRoot() + "/Data 1", "Repair Co");
    CompanyDb.exec("INSERT INTO Account (AccountID, AccountName) VALUES (0, 'Stray')");
    auto* w = new frmRemoveNull;
    w->show();
    auto* zero = w->findChild<QAbstractButton*>("Command25");
    // 5925 x 5580 twips: the three buttons at the left are in view, the five past the right edge are not.
    EXPECT_EQ(w->size(), QSize(395, 372));
    for (const char* name : {"cmdRemoveNull", "Command1", "Command2"})
        EXPECT_TRUE(w->rect().contains(w->findChild<QWidget*>(name)->geometry())) << name;
    for (const char* name : {"Command23", "Command25", "Command27", "Command29", "cmdUpdateBatch"})
        EXPECT_GE(w->findChild<QWidget*>(name)->x(), w->width()) << name;

    // A "No" waiting for a question is never taken: the repair runs at once.
    dialogs.answer(QMessageBox::No);
    zero->click();
    EXPECT_EQ(CompanyDb.scalar("SELECT COUNT(*) FROM Account WHERE AccountID = 0").toInt(), 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);  // no question before the message
    EXPECT_EQ(shown(), QStringList{"Zero Account Deleted Sucessfully"});
    // Pressed again, there is no account 0 left: nothing is deleted and nothing reported.
    zero->click();
    EXPECT_EQ(shown(), QStringList{"Zero Account Deleted Sucessfully"});
    EXPECT_EQ(w->findChild<QAbstractButton*>("cmdRemoveNull")->nextInFocusChain()->objectName(), "Command23");
    delete w;
}

// Company Info's boxes count the characters the desk sees: a clinic's name ending in an emoji at the
// limit is kept whole.
TEST_F(CompanyWindowTest, CompanyInfoBoxesCountTheCharactersSeen) {
    auto* w = new frmCompany;
    const struct { const char* box; int limit; } boxes[] = {{"txtCompanyName", 50}, {"txtAddress", 50}, {"txtCity", 255}};
    for (const auto& b : boxes) expectCharacterLimit(w->findChild<QLineEdit*>(QLatin1String(b.box)), b.limit);
    w->close();
}

// A name stored longer than the box's limit (kept before the limit counted characters) is shown whole,
// Enter still moves on from it, and the save keeps it whole.
TEST_F(CompanyWindowTest, ANameStoredPastTheLimitIsKeptWhole) {
    CompanyDb = placeCompany(dataRoot() + "/Data 1", "Info Co");
    const QString stored = QString(49, QLatin1Char('A')) + QString::fromUtf8(" \xF0\x9F\x8F\xA5 Clinic");
    CompanyDb.exec(QStringLiteral("UPDATE Company SET CompanyName = '%1'").arg(stored));
    auto* w = new frmCompany;
    auto* name = w->findChild<QLineEdit*>("txtCompanyName");
    EXPECT_EQ(name->text(), stored);
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    ASSERT_TRUE(screen.focus("txtCompanyName"));
    screen.press(Qt::Key_End);
    screen.press(Qt::Key_X);
    EXPECT_EQ(name->text(), stored) << "no longer than it was stored";
    screen.press(Qt::Key_Return);
    EXPECT_TRUE(screen.waitForFocus("txtAddress")) << screen.focused().toStdString();
    EXPECT_TRUE(w->apply());
    EXPECT_EQ(CompanyDb.scalar("SELECT CompanyName FROM Company").toString(), stored);
    delete w;
}
