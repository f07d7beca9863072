// Several windows on one desk: a master opened from a document takes the keyboard at once, and
// closing a window gives the front back to the window used before it, not to the dashboard.
#include "MainWindowFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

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
