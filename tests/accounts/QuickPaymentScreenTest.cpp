#include "AccountsFixture.h"
#include "Books.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/AccountScreens.h"
#include "accounts/QuickEntry.h"
#include "accounts/frmQuickPayment.h"
#include "common/Documents.h"
#include "printing/ReportEngine.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

using namespace vantrel;

namespace {

class QuickPaymentScreenTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        Documents::resetForTests();
        registerAccountScreens();
        account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        account(200, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
        account(201, QStringLiteral("Ravi Medicals"), 26, 0, QStringLiteral("D"), 0);
        db().exec(QStringLiteral("UPDATE Account SET mobile = '9810000001' WHERE AccountID = 200"));
        if (count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
            db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
        db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Sunrise Clinic'"));
        const QString regPath = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
        RegisterDb = Database::open(regPath, QStringLiteral("r"));
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
        Session.LoginUserPosition = QStringLiteral("SUPER USER");
    }
    void TearDown() override {
        Documents::resetForTests();
        AccountsFixture::TearDown();
        RegisterDb.close();
        RegisterDb = Database();
    }
    template <class W = QWidget>
    W* child(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString shoot(QWidget* w) {
        const QString file = qEnvironmentVariable("VANTREL_SHOTS", home.path()) + QLatin1Char('/') + w->objectName() + QStringLiteral(".png");
        EXPECT_TRUE(w->grab().save(file));
        return file;
    }
    // A quick receipt from Ramesh, typed key by key from the date box to the save button.
    void typeReceipt(ScreenDriver& s, QWidget* w) {
        ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
        child<QLineEdit>(w, "txtDate")->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05-06-2025"));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboAccountName1")));
        s.press(Qt::Key_Return);                             // "Cash", the first in the list
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtVchNo")));
        s.press(Qt::Key_Return);                             // the proposed number
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAccountName")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ram"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return child(w, "fraAccount")->isVisible(); }));
        EXPECT_EQ(child<EditGrid>(w, "LvAccount")->Rows(), 1);   // Ravi Medicals does not begin with "ram"
        s.press(Qt::Key_Down);
        ASSERT_TRUE(QTest::qWaitFor([&] { return child(w, "LvAccount")->isAncestorOf(QApplication::focusWidget())
                                                 || s.focused() == QLatin1String("LvAccount"); }));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
        EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ramesh"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtDiscountAmount")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
        EXPECT_EQ(child<QLineEdit>(w, "txtPaymentAmount")->text(), QStringLiteral("950"));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return child<QComboBox>(w, "cboShortNarration")->isAncestorOf(QApplication::focusWidget())
                                                 || s.focused() == QLatin1String("cboShortNarration"); }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rent"));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("cmdSave")));
    }
};

TEST_F(QuickPaymentScreenTest, QuickReceiptTypedByKeysIsSavedListedAndPrintedAsReceipt) {
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_TRUE(boxes.shown.isEmpty()) << "at opening: " << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    typeReceipt(s, w);
    if (HasFatalFailure()) return;
    const QString shot = shoot(w);
    s.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved")) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountID || ' ' || Amount1, '; ') FROM Ledger")),
              QStringLiteral("200 -1000.0; 1 950.0; 42 50.0"));
    EXPECT_EQ(text(QStringLiteral("SELECT ActionTaken || '|' || Description FROM TimeLine")), QStringLiteral("New|Ramesh (1000+50)"));
    // After the save: a new entry, the number box proposes the following number, the day's list shows the entry.
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(child<QLineEdit>(w, "txtAmount")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ramesh"));
    auto* list = child<EditGrid>(w, "Lv1");
    ASSERT_EQ(list->Rows(), 1);
    EXPECT_EQ(list->CellText(0, 2), QStringLiteral("Ramesh"));
    EXPECT_EQ(list->CellText(0, 8), QStringLiteral("950.00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalPaymentAmt")->text(), QStringLiteral("950.00"));
    expectBooksBalanced(db());

    // Ticked and printed: the receipt layout renders the staged row to PDF.
    list->setRowChecked(0, true);
    child<QAbstractButton>(w, "cmdPrint")->click();
    EXPECT_TRUE(child(w, "fraPrint")->isVisible());
    EXPECT_FALSE(child(w, "optCheque")->isVisible());
    EXPECT_TRUE(w->chosenReport().endsWith(QLatin1String("Tran.rpt")) || w->chosenReport().endsWith(QLatin1String("Receipt.rpt")));
    Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/Receipt.rpt"));
    r.readStagedRows(RegisterDb);
    ASSERT_EQ(r.rows().size(), 1u);
    const QString pdf = qEnvironmentVariable("VANTREL_SHOTS", home.path()) + QStringLiteral("/receipt.pdf");
    r.exportPdf(pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* expected : {"Sunrise Clinic", "RECEIPT", "Received With Thanks from : Ramesh", "950.00", "05-06-2025",
                                 "Nine Hundred Fifty", "Balance : 1000.00 Cr."})
        EXPECT_TRUE(out.contains(QLatin1String(expected), Qt::CaseInsensitive)) << expected << "\n" << out.toStdString();
    std::cout << "screenshot: " << shot.toStdString() << "\nreceipt: " << pdf.toStdString() << std::endl;
}

TEST_F(QuickPaymentScreenTest, AFailedMessageIsAWarningAfterTheSaveAndTheEntryIsSavedOnce) {
    // Messages on for cash receipts, but no gateway is configured: the send fails.
    db().exec(QStringLiteral("INSERT INTO Material (MaterialName, ON2, OM1) VALUES ('Cash Receipt', 1, 'Dear {Party Name}, received {Receipt Amount}')"));
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    typeReceipt(s, w);
    if (HasFatalFailure()) return;
    s.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown.size() >= 2; }));
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QLatin1String("The entry is saved, but the SMS was not sent"))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    expectBooksBalanced(db());
}

TEST_F(QuickPaymentScreenTest, ReopenedThroughTheDispatcherAndDeletedWithThePassword) {
    QuickEntryInput in;
    in.kind = QuickPaymentKind;
    in.date = QDate(2025, 6, 5);
    in.vchNo = QStringLiteral("4");
    in.cashName = QStringLiteral("Cash");
    in.partyName = QStringLiteral("Ramesh");
    in.amount = QStringLiteral("300");
    const qint64 id = saveQuickEntry(db(), in, loggedInUser());
    DialogScript boxes;
    ASSERT_TRUE(Documents::open(QuickPaymentKind, id));
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTranType")->text(), QuickPaymentKind);
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("300"));

    boxes.type(QStringLiteral("wrong"));
    child<QAbstractButton>(w, "cmdDelete")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    boxes.type(quickEntryDeletePassword());
    boxes.answer(QMessageBox::Yes);
    child<QAbstractButton>(w, "cmdDelete")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Payment Delete Sucessfully"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT ActionTaken FROM TimeLine ORDER BY rowid DESC LIMIT 1")), QStringLiteral("Delete"));
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Save"));
    expectBooksBalanced(db());
}

} // namespace
