// Several windows on one desk: a master opened from a document takes the keyboard at once, closing
// a window gives the front back to the window used before it, not to the dashboard, and a voucher
// wider than the desk scrolls inside it.
#include "MainWindowFixture.h"

#include "accounts/VoucherEntry.h"
#include "accounts/frmPayment.h"
#include "app/ProgramFlow.h"
#include "common/ColumnWidths.h"
#include "ui/EditGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <functional>
#include <utility>

using namespace vantrel;

namespace {

// A screen with a box, whose F3 opens `master` as the entry screens do.
class DocumentScreen : public FakeScreen {
public:
    DocumentScreen(const QString& name, const QString& master) : FakeScreen(name), master_(master) {
        box = findChild<QLineEdit*>(QStringLiteral("txtTranType"));
        box->installEventFilter(this);
    }
    QLineEdit* box = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == box && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
            Screens::show(master_);
            return true;
        }
        return FakeScreen::eventFilter(watched, e);
    }

private:
    QString master_;
};

bool inside(QWidget* w, QWidget* screen) { return w && (w == screen || screen->isAncestorOf(w)); }

} // namespace

TEST_F(MainWindowTest, AMasterFromADocumentTakesTheKeyboardAndClosingReturnsToTheDocument) {
    MDIForm1* main = MDIForm1::instance();
    main->resize(1366, 768);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    registerFake(QStringLiteral("frmCalender"));
    registerFake(QStringLiteral("frmAccounts"));
    Screens::registerFactory(QStringLiteral("frmQuickPayment"),
                             [] { return new DocumentScreen(QStringLiteral("frmQuickPayment"), QStringLiteral("frmAccounts")); });

    QWidget* dash = Screens::show(QStringLiteral("frmCalender"));
    dash->parentWidget()->showMaximized();
    auto* doc = static_cast<DocumentScreen*>(Screens::show(QStringLiteral("frmQuickPayment")));
    doc->box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([doc] { return QApplication::focusWidget() == doc->box; }));

    QTest::keyClick(doc->box, Qt::Key_F3);
    QWidget* master = Screens::find(QStringLiteral("frmAccounts"));
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([master] { return inside(QApplication::focusWidget(), master); }))
        << "the focus stays in " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), master);

    // The master closes: the document that opened it comes back to the front, with the keyboard.
    Screens::close(master);
    ASSERT_TRUE(QTest::qWaitFor([main] { return main->mdiArea()->activeSubWindow() != nullptr; }));
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), doc);
    EXPECT_TRUE(QTest::qWaitFor([doc] { return inside(QApplication::focusWidget(), doc); }));

    // Three windows: closing the last used one returns to the one used before it.
    registerFake(QStringLiteral("frmDayBook"));
    registerFake(QStringLiteral("frmTrial"));
    QWidget* day = Screens::show(QStringLiteral("frmDayBook"));
    QWidget* trial = Screens::show(QStringLiteral("frmTrial"));
    Screens::show(QStringLiteral("frmQuickPayment"));
    Screens::show(QStringLiteral("frmTrial"));
    Screens::close(trial);
    ASSERT_TRUE(QTest::qWaitFor([main] { return main->mdiArea()->activeSubWindow() != nullptr; }));
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), doc);
    Screens::close(doc);
    ASSERT_TRUE(QTest::qWaitFor([main] { return main->mdiArea()->activeSubWindow() != nullptr; }));
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), day);
}

// The program's own screens in a 1366x768 main window, logged in.
class ProgramDeskTest : public MainWindowTest {
protected:
    bool openProgramDesk(MDIForm1* main) {
        main->resize(1366, 768);
        main->show();
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main)) return false;
        wireProgram();
        logIn(1);
        return true;
    }
};

// The real voucher and account master: F3 in the voucher's account box gives the master the keyboard
// at once (Alt+C and Esc need no click first), and each way of closing the master brings the voucher
// back to the front, over the maximised dashboard.
TEST_F(ProgramDeskTest, F3MasterOfAVoucherClosesByKeysBackToTheVoucher) {
    MDIForm1* main = MDIForm1::instance();
    ASSERT_TRUE(openProgramDesk(main));
    registerFake(QStringLiteral("frmCalender"));
    Screens::show(QStringLiteral("frmCalender"))->parentWidget()->showMaximized();
    QWidget* voucher = Screens::show(QStringLiteral("frmPayment"));
    auto* account = voucher->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    ASSERT_NE(account, nullptr);

    const std::pair<const char*, std::function<void()>> closings[] = {
        {"Esc", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Alt+C", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier); }},
    };
    for (const auto& [keys, press] : closings) {
        SCOPED_TRACE(keys);
        account->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([account] { return inside(QApplication::focusWidget(), account); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QWidget* master = Screens::find(QStringLiteral("frmAccounts"));
        ASSERT_NE(master, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([master] { return inside(QApplication::focusWidget(), master); }))
            << "the focus stays in " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        const QPointer<QWidget> frame = master->parentWidget();
        press();
        ASSERT_TRUE(QTest::qWaitFor([&frame] { return frame.isNull(); })) << "the master stays open";
        ASSERT_TRUE(QTest::qWaitFor([main] { return main->mdiArea()->activeSubWindow() != nullptr; }));
        EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), voucher);
        EXPECT_TRUE(QTest::qWaitFor([voucher] { return inside(QApplication::focusWidget(), voucher); }));
    }
}

// A voucher's lines keep their columns' designed widths whatever long names and amounts they hold
// (a cell too narrow is cut, not widened), and the window stays inside the client area.
TEST_F(ProgramDeskTest, AVoucherKeepsItsColumnsWithLongLinesInsideTheDesk) {
    MDIForm1* main = MDIForm1::instance();
    ASSERT_TRUE(openProgramDesk(main));
    auto* voucher = static_cast<frmPayment*>(Screens::show(QStringLiteral("frmPayment")));
    auto* lines = voucher->findChild<EditGrid*>(QStringLiteral("Lvw1"));
    ASSERT_NE(lines, nullptr);
    const int designed = shownColumnsWidth(lines);
    const QString name = QStringLiteral("Shrimati Rajeshwari Devi Subramaniam Venkataramana");
    const QString narration = QStringLiteral("Being the amount paid towards the annual maintenance of the operation theatre "
                                             "equipment, the oxygen plant and the laboratory analysers for the year");
    voucher->startNewVoucher(QStringLiteral("Journal"), QDate(2026, 12, 12),
                             {VoucherEntryLine{0, QStringLiteral("D"), name, 123456789012.34, narration},
                              VoucherEntryLine{0, QStringLiteral("C"), name, 123456789012.34, narration}});
    QCoreApplication::processEvents();
    EXPECT_EQ(shownColumnsWidth(lines), designed);
    const QRect frame = voucher->parentWidget()->geometry();
    EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(frame)) << frame.width() << "x" << frame.height();
}
