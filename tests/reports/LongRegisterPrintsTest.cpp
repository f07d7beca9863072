// The desk's long lists (the OPD and IPD registers, the outstanding list, the trial balance): Print
// stages them with the company once, and stages and lays their pages out while the window keeps
// painting; a close asked for or keys typed meanwhile lose nothing; the preview's Print goes to a
// private print queue in the shared wait, and a stopped queue is said in words.

#include "DayBookFixture.h"
#include "DialogScript.h"
#include "PrintScheduler.h"

#include "ipd/frmAdmissionList.h"
#include "opd/frmTransactionRegister.h"
#include "printing/ReportViewer.h"
#include "printing/frmPrint1.h"
#include "reports/frmOutstanding.h"
#include "reports/frmTrial.h"
#include "ui/FaceButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vantrel;

namespace {

class LongRegisterPrintsTest : public DayBookFixture {
protected:
    // Enough lines for the shared wait and for a print of more than a hundred pages.
    static constexpr int kLines = 6000;

    void SetUp() override {
        DayBookFixture::SetUp();
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
        // Written straight into the file: each list reads nothing else.
        Transaction tx(db());
        for (int i = 0; i < kLines; ++i) {
            const QString day = QDate(2025, 4, 1).addDays(i % 300).toString(Qt::ISODate);
            // A debtor who owes, an admitted patient and a paid OPD visit.
            db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, city, AccountsGroupID, AccountsGroupName, OpBal, DC, OpBal1)"
                                     " VALUES (?, ?, 'Pune', 16, 'Sundry Debtors', ?, 'D', ?)"),
                      {10000 + i, QStringLiteral("Party %1").arg(i), 100.0 + i, 100.0 + i});
            db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, PrintName, AccountsGroupID, AccountsGroupName, RegdNo, OD1)"
                                     " VALUES (?, ?, ?, 56, 'Patients', ?, ?)"),
                      {20000 + i, QStringLiteral("Patient %1").arg(i), QStringLiteral("Patient %1").arg(i), i + 1, day});
            db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, EntryDate, PatientName, TotalAmount, city)"
                                     " VALUES (?, 'OPD Entry', ?, ?, ?, 200, 'Pune')"),
                      {30000 + i, i + 1, day, QStringLiteral("Visitor %1").arg(i)});
        }
        // The trial balance's lines are short: a longer list of them, creditors it owes.
        for (int i = 0; i < 2 * kLines; ++i)
            db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, OpBal1)"
                                     " VALUES (?, ?, 17, 'Sundry Creditors', 50, 'C', -50)"),
                      {40000 + i, QStringLiteral("Supplier %1").arg(i)});
        tx.commit();
    }
    void TearDown() override {
        if (Screens::find<frmPrint1>()) Screens::find<frmPrint1>()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmPrint1::printerFactory() = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
        DayBookFixture::TearDown();
    }

    template <class Screen>
    static Screen* loaded(const std::function<void(Screen*)>& choose) {
        auto* w = Screens::get<Screen>(false);
        w->show();
        choose(w);
        w->template findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
        return w;
    }
    static void period(QWidget* w) {
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 4, 1));
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2026, 3, 31));
    }

    // How often the window's thread turned to its timers while `act` ran: counted, not timed. At the
    // second turn the desk asks to close `window`, as its frame's close button does, and types into it.
    static int turnsWhile(QWidget* window, const std::function<void()>& act) {
        int turns = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&turns, window = QPointer<QWidget>(window)] {
            if (++turns != 2 || !window) return;
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QWidget* top = window->window();
            QCoreApplication::sendEvent(top->windowHandle() ? static_cast<QObject*>(top->windowHandle()) : top, &close);
            QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : window.data();
            QTest::keyClicks(keys, QStringLiteral("9x"));
            QTest::keyClick(keys, Qt::Key_Delete);
        });
        tick.start(5);
        act();
        return turns;
    }

    DialogScript boxes;
};

// What a window shows that a close or keys would change.
QString shown(QWidget* w) {
    QStringList texts;
    for (const QDateEdit* d : w->findChildren<QDateEdit*>()) texts << d->objectName() + QLatin1Char('=') + d->text();
    return texts.join(QLatin1Char(' '));
}

TEST_F(LongRegisterPrintsTest, EachLongListPrintsWhileTheWindowPaintsAndLosesNothing) {
    PrintScheduler scheduler;
    const bool queue = scheduler.running() && scheduler.addQueue(QStringLiteral("held")) &&
                       scheduler.stop(QStringLiteral("held"), QStringLiteral("paper jam"));
    struct Case {
        const char* print;
        std::function<QWidget*()> open;
    };
    const Case cases[] = {
        {"OPD register", [] { return loaded<frmTransactionRegister>([](auto* w) { period(w); }); }},
        {"IPD register", [] { return loaded<frmAdmissionList>([](auto* w) { period(w); }); }},
        {"outstanding list", [] {
             return loaded<frmOutstanding>([](auto* w) { w->template findChild<QDateEdit*>(QStringLiteral("dtpDate"))->setDate(QDate(2025, 6, 30)); });
         }},
        {"trial balance", [] {
             return loaded<frmTrial>([](auto* w) { w->template findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2026, 3, 31)); });
         }},
    };
    int jobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.print);
        boxes.shown.clear();
        QPointer<QWidget> w = c.open();
        ASSERT_TRUE(w);
        ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char(';')).toStdString();
        const QString before = shown(w);

        const int staging = turnsWhile(w, [&] { w->findChild<FaceButton*>(QStringLiteral("cmdPrint"))->click(); });
        ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char(';')).toStdString();
        EXPECT_GE(staging, 5) << "the window's thread ran nothing while the print was staged and laid out";
        ASSERT_TRUE(w) << "the close asked for meanwhile closed the window";
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(shown(w), before) << "keys typed meanwhile changed the window";
        // The company is staged once for the print, not on each of its lines.
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT C1 FROM temp.PrintingHeader")).toString(), QStringLiteral("Sunrise Clinic"));
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing WHERE C1 IS NOT NULL")).toLongLong(), 0);

        frmPrint1* preview = Screens::find<frmPrint1>();
        ASSERT_TRUE(preview);
        const Report& report = preview->CRViewer1->report();
        EXPECT_GE(report.rows().size(), static_cast<size_t>(kLines));
        EXPECT_EQ(report.rows().back().value(QStringLiteral("C1")).toString(), QStringLiteral("Sunrise Clinic"));
        ASSERT_GT(report.pageCount(), 100);
        if (!queue) continue;

        frmPrint1::printerFactory() = [] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setPrinterName(QStringLiteral("held"));
            return p;
        };
        const int printing = turnsWhile(preview, [&] { QTest::mouseClick(preview->cmdPrint, Qt::LeftButton); });
        EXPECT_GE(printing, 5) << "the window's thread ran nothing while " << report.pageCount() << " pages printed";
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("The printer \"held\" is stopped (paper jam): the print waits in its queue "
                                                            "until the printer is started again.")});
        EXPECT_EQ(scheduler.pending(QStringLiteral("held")), ++jobs);
        ASSERT_TRUE(preview->isVisible());
        preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!queue) GTEST_SKIP() << "printed to no queue: " << (scheduler.running() ? scheduler.lastAdmin() : scheduler.why()).toStdString();
}

} // namespace
