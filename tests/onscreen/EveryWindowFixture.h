#pragma once
// Every window of the program inside the main window, each opened afresh as the program opens it:
// the windows the program registers (not a list kept by hand) and the two previews the print
// routines open. A window the program opens modal outside the boxes (a printer's settings) or a
// menu left open is closed unanswered, so that a sweep goes on.
#include "MainWindowFixture.h"

#include "app/ProgramFlow.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"

#include <QDialog>
#include <QMenu>
#include <QSignalSpy>

#include <functional>

class EveryWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        using namespace vantrel;
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        QSignalSpy registered(Screens::notifier(), SIGNAL(screenRegistered(QString)));
        wireProgram();
        for (const QList<QVariant>& call : registered) names << call.at(0).toString();
        names << QStringLiteral("frmPrint1") << QStringLiteral("frmPrintBill");
        names.removeDuplicates();
        names.sort();
        Session.loggedIn = true;
        company_ = CompanyDb;
        register_ = RegisterDb;
        package_ = PackageDb;
        session_ = Session;
        watchdog_.setInterval(150);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->objectName() != QLatin1String("WorkProgress"))
                d->reject();
        });
        watchdog_.start();
    }
    void TearDown() override {
        watchdog_.stop();
        MainWindowFixture::TearDown();
    }

    // Back to the main window alone, the company, register and session as the sweep began.
    void reset() {
        using namespace vantrel;
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        // A window's way out of the program closes the main window too: it is made again.
        main = MDIForm1::instance();
        Screens::closeChildren();
        for (const QString& name : Screens::loadedNames()) Screens::close(Screens::find(name));
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != MDIForm1::existing() && top->isVisible() && !qobject_cast<QMenu*>(top)) top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompanyDb = company_;
        RegisterDb = register_;
        PackageDb = package_;
        Session = session_;
        main = MDIForm1::instance();
        main->enableMenus();
        if (!main->isVisible()) {
            main->resize(1366, 768);
            main->show();
        }
        main->activateWindow();
        (void)QTest::qWaitFor([this] { return QApplication::activeWindow() == main; }, 2000);
    }

    // The window opened afresh as the program opens it, the focus in it; nullptr when it did not open.
    QWidget* open(const QString& name) {
        using namespace vantrel;
        reset();
        QWidget* w = nullptr;
        if (name == QLatin1String("frmPrint1")) {
            w = Screens::get<frmPrint1>();
            Screens::showChild(w);
        } else if (name == QLatin1String("frmPrintBill")) {
            w = Screens::get<frmPrintBill>();
            Screens::showChild(w);
        } else {
            w = Screens::show(name);
        }
        if (!w) return nullptr;
        QTest::qWait(150);
        (void)QTest::qWaitFor([w] { return QApplication::activeWindow() == w->window(); }, 2000);
        // A key the desk presses goes to the window the focus is in.
        if (!w->isAncestorOf(QApplication::focusWidget())) {
            for (QWidget* c : w->findChildren<QWidget*>())
                if ((c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled() && c->window() == w->window()) {
                    c->setFocus(Qt::TabFocusReason);
                    break;
                }
            RealWindow::settle(60);
        }
        return w;
    }

    // Each window of shard `shard` of `shards`, opened afresh with every question answered No, handed
    // to `check`; the sweep stops at a window that does not open or a fatal failure. Returns how many
    // windows were checked.
    int sweep(int shard, int shards, const std::function<void(const QString&, QWidget*)>& check) {
        using namespace vantrel;
        DialogScript answers(QMessageBox::No);
        RealWindow win(main);
        const bool active = win.active();
        EXPECT_TRUE(active);
        EXPECT_GT(names.size(), 100);
        if (!active || names.size() <= 100) return 0;
        int windows = 0;
        for (qsizetype n = shard; n < names.size(); n += shards) {
            const QString& name = names[n];
            SCOPED_TRACE(name.toStdString());
            QWidget* w = open(name);
            EXPECT_NE(w, nullptr);
            if (!w) break;
            ++windows;
            check(name, w);
            if (::testing::Test::HasFatalFailure()) break;
        }
        reset();
        return windows;
    }

    QStringList names;

private:
    vantrel::Database company_, register_, package_;
    vantrel::SessionState session_;
    QTimer watchdog_;
};
