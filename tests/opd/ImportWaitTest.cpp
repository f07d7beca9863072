// The imports of the visit screen, the quick entry and the doctor list run off the window's thread.
// While another desk holds the company file and the import waits for it, the window's timers fire,
// a progress box says "Importing...", and keys or a close request reaching the window do nothing;
// afterwards the rows saved, the row refused and the box shown are those the import always gave, and
// a refusal of the whole import arrives as the same box.
#include "BadWorkbooks.h"
#include "Books.h"
#include "DialogScript.h"
#include "OpdScreenFixture.h"
#include "ScreenDriver.h"

#include "accounts/QuickEntry.h"
#include "accounts/frmQuickPayment.h"
#include "clinic/DoctorListFile.h"
#include "clinic/frmDoctorList.h"
#include "common/Session.h"
#include "opd/OpdVisitExcel.h"
#include "opd/frmOPD.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <thread>

using namespace vantrel;

namespace import_wait {

// Another desk: holds the company file's write lock from its start for `ms`, on a thread and a
// connection of its own, whatever the window's thread is doing.
class OtherDeskSaving {
public:
    // Returns only once the lock is held or the attempt has failed, so an import started after it
    // is bound to meet a held file. Without that wait the import could finish before the other
    // thread had begun its transaction.
    OtherDeskSaving(const QString& file, int ms)
        : thread_([this, file, ms] {
              // An exception leaving a thread's function would end the whole program, so a failure
              // is kept in failed_, which also releases the constructor's wait and is asserted by
              // the test.
              try {
                  Database db = Database::open(file, QStringLiteral("k"));
                  Transaction t(db);
                  holding_ = true;
                  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                  // Lowered before the commit, so a timer tick that still sees holding() true
                  // falls within the time the lock is really held.
                  holding_ = false;
                  t.commit();
              } catch (const std::exception&) {
                  failed_ = true;
              }
          }) {
        while (!holding_ && !failed_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Waits for the commit, so destroying the object can take up to the remaining hold time. After
    // it, the file is free again.
    ~OtherDeskSaving() { thread_.join(); }
    bool holding() const { return holding_; }
    bool failed() const { return failed_; }

private:
    // The flags are declared before the thread because members are built in that order: the thread
    // starts running at once and must find them initialised.
    std::atomic<bool> holding_{false}, failed_{false};
    std::thread thread_;
};

// The window system's request to close a window (its close button, Alt+F4).
void askToClose(QWidget* w) {
    // An event made in code does not count as coming from the window system until it is marked
    // spontaneous.
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    // Goes to the native window, which exists only once the widget has been shown. sendEvent
    // returns after the event is handled, so it may live on the stack.
    QCoreApplication::sendEvent(w->windowHandle(), &e);
}

// One screen with its import. The cases fill it by position, so the order of the fields must match
// their initialisers. A case runs in two parts: a workbook with one bad row, imported against a
// held file, and then an import that is refused as a whole.
struct ImportCase {
    const char* what;
    std::function<QWidget*()> open;                               // the screen, shown
    std::function<QString(const QString& folder)> rows;           // a workbook with a row refused among good ones
    std::function<void(QWidget*, DialogScript&, const QString&)> importIt;  // what the desk does to import a workbook
    // Run three times: after the first import, again once the refusal is set up, and after the
    // refused import, where the last two results must be equal.
    QString savedSql;                                             // what the import saved
    QString saved;
    QStringList boxes;                                            // every box the import showed
    // May stay empty, as the test looks before calling it. refuse is called without such a look,
    // so a case that needs no preparation passes an empty lambda.
    std::function<void(QWidget*)> after = {};                     // what the screen shows afterwards
    // A refusal of the whole import: what makes it, the workbook, and its box.
    std::function<void()> refuse = {};
    std::function<QString(const QString& folder)> refusedRows = {};
    QString refusedBox = {};
    QMessageBox::Icon refusedIcon = QMessageBox::NoIcon;
};

class ImportWaitTest : public OpdScreenFixture {
protected:
    // Ramesh is the party the quick entry receipts name. The position Reception is the one whose
    // rights the quick entry case later takes away.
    void SetUp() override {
        OpdScreenFixture::SetUp();
        account(200, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
        Session.LoginUserPosition = QStringLiteral("Reception");
    }
    // Reports a missing child by name with ADD_FAILURE, because the ASSERT macros can only be used
    // in functions that return nothing.
    template <class W>
    static W* the(QWidget* screen, const char* name) {
        auto* w = screen->findChild<W*>(QLatin1String(name));
        if (!w) ADD_FAILURE() << "no " << name;
        return w;
    }
    static void click(QWidget* screen, const char* button) { the<QAbstractButton>(screen, button)->click(); }
    static void fill(QWidget* screen, const char* box, const QString& text) { the<QLineEdit>(screen, box)->setText(text); }
};

TEST_F(ImportWaitTest, AnImportWaitingForAnotherDeskKeepsTheWindowAliveAndHeldAndImportsAsEver) {
    const ImportCase cases[] = {
        {"the visit screen", [] { return static_cast<QWidget*>(new frmOPD); },
         [](const QString& folder) {
             const QString path = folder + QStringLiteral("/visits.xlsx");
             QStringList names = {QStringLiteral("Asha"), QStringLiteral("Ravi"), QStringLiteral("Never Read")};
             std::vector<std::pair<QString, QString>> cells;
             // Visits start at sheet row 4, so the unknown Dr. Who stands in row 5, the row the
             // box names. This import stops there: Asha is saved, and the good third row is left
             // unread.
             for (int i = 0; i < 3; ++i) {
                 const QString row = QString::number(i + 4);
                 for (const auto& [column, text] : {std::pair{"A", QString::number(i + 1)}, {"B", QStringLiteral("2025-06-01")},
                                                    {"C", QString::number(i + 1)}, {"D", QString::number(i + 1)}, {"F", names[i]},
                                                    {"P", i == 1 ? QStringLiteral("Dr. Who") : QStringLiteral("Dr. Rao")},
                                                    {"T", QStringLiteral("200")}})
                     cells.push_back({QLatin1String(column) + row, text});
             }
             badbooks::cellsWorkbook(path, cells);
             return path;
         },
         [](QWidget* w, DialogScript& boxes, const QString& path) {
             // The path is scripted before the click, since the click brings up the box that asks
             // for it.
             boxes.type(path);
             click(w, "lblImport");
         },
         QStringLiteral("SELECT group_concat(PatientName || ':' || VchNo || ':' || TotalAmount) FROM Voucher"), QStringLiteral("Asha:1:200.0"),
         {QStringLiteral("Select Only Excel File"), QStringLiteral("1 visits imported; row 5 was not: Select a Doctor from the list")},
         [](QWidget* w) {
             // The last visit imported, as saved, for Update.
             EXPECT_EQ(the<QLineEdit>(w, "txtPatientName")->text(), QStringLiteral("Asha"));
             EXPECT_EQ(the<FaceButton>(w, "cmdSave")->Caption(), QStringLiteral("&Update"));
         },
         [this] { rights(QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y")); },
         [](const QString& folder) {
             // The row has no doctor, yet the expected box speaks of rights, so the refusal has to
             // come before the row itself is judged.
             const QString path = folder + QStringLiteral("/one visit.xlsx");
             badbooks::cellsWorkbook(path, {{QStringLiteral("A4"), QStringLiteral("1")}, {QStringLiteral("F4"), QStringLiteral("Kiran")}});
             return path;
         },
         QStringLiteral("You are not allowed to do this"), QMessageBox::Information},
        {"the quick entry", [] { return static_cast<QWidget*>(new frmQuickPayment); },
         [](const QString& folder) {
             const QString path = folder + QStringLiteral("/receipts.xlsx");
             std::vector<std::pair<QString, QString>> cells;
             const char* parties[] = {"Ramesh", "Nobody", "Ramesh"};
             // Receipts start at sheet row 2, which puts the unknown party in row 3. The import
             // stops there too, so bill 31 is saved and bill 33 is not, although its party is
             // known.
             for (int i = 0; i < 3; ++i) {
                 const QString row = QString::number(i + 2);
                 for (const auto& [column, text] : {std::pair{"A", QStringLiteral("2025-06-05")}, {"B", QStringLiteral("Cash")},
                                                    {"C", QString::number(31 + i)}, {"D", QString::fromLatin1(parties[i])},
                                                    {"E", QStringLiteral("500")}, {"F", QStringLiteral("20")}, {"G", QStringLiteral("480")}})
                     cells.push_back({QLatin1String(column) + row, text});
             }
             badbooks::cellsWorkbook(path, cells);
             return path;
         },
         [](QWidget* w, DialogScript&, const QString& path) {
             fill(w, "txtExcelFilePath", path);
             // Here the number is a count of rows: three receipts, in sheet rows 2 to 4.
             fill(w, "txtNoOfRecords", QStringLiteral("3"));
             click(w, "cmdImportData");
         },
         QStringLiteral("SELECT group_concat(PurchaseBillNo || ':' || PartyName || ':' || TotalAmount) FROM Voucher"),
         QStringLiteral("31:Ramesh:500.0"), {QStringLiteral("Row 3 : Account \"Nobody\" not found")},
         [](QWidget* w) {
             // The import stopped at the row: its frame stays, the line keeps the row saved last.
             EXPECT_EQ(the<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ramesh"));
         },
         [this] {
             // Denies adding vouchers to the position set in SetUp. The refused run then uses the
             // same workbook again, so its good first row would be saved a second time if the
             // right were not checked.
             db().exec(QStringLiteral("INSERT INTO UserProfile (Position1, Entry, ADD1) VALUES ('Reception', 'Account Vouchers', 'N')"));
         },
         [](const QString& folder) { return folder + QStringLiteral("/receipts.xlsx"); }, QStringLiteral("You have no right to save vouchers"),
         QMessageBox::Information},
        {"the doctor list", [] { return static_cast<QWidget*>(new frmDoctorList); },
         [](const QString& folder) {
             const QString path = folder + QStringLiteral("/doctors.xlsx");
             badbooks::cellsWorkbook(path, {{QStringLiteral("B4"), QStringLiteral("Dr. Mehta")}, {QStringLiteral("B5"), QStringLiteral("Dr. Rao")},
                                            {QStringLiteral("B6"), QStringLiteral("Dr. Sen")}, {QStringLiteral("I6"), QStringLiteral("12.5")}});
             return path;
         },
         [](QWidget* w, DialogScript&, const QString& path) {
             click(w, "cmdImport");
             fill(w, "txtPath", path);
             // The value 6 is the sheet row of the last doctor, not the number of doctors, of whom
             // the sheet has three.
             fill(w, "txtNoofRecords", QStringLiteral("6"));
             click(w, "cmdImportData");
         },
         QStringLiteral("SELECT group_concat(AccountName || ':' || IFNULL(InterestRate, ''), '|') FROM"
                        " (SELECT * FROM Account WHERE substr(AccountName, 1, 3) = 'Dr.' ORDER BY AccountID)"),
         QStringLiteral("Dr. Rao:0.0|Dr. Mehta:0.0|Dr. Sen:12.5"),
         {QStringLiteral("2 records sucessfully fetched\r\n\r\nNot imported:\r\nRow 5: Account already Exits: Dr. Rao")}, {}, [] {},
         [](const QString& folder) {
             // The sheet itself is the reason for this refusal: its one cell is a heading in row
             // 2, above row 4 where the doctors begin.
             const QString path = folder + QStringLiteral("/no doctors.xlsx");
             badbooks::cellsWorkbook(path, {{QStringLiteral("B2"), QStringLiteral("Name")}});
             return path;
         },
         QStringLiteral("Error 1004\r The sheet has no doctors to import."), QMessageBox::Information},
    };
    QTemporaryDir folder;
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString workbook = c.rows(folder.path());
        DialogScript boxes;
        // The window is owned here, while the QPointer beside it turns null if the window is
        // deleted during the import, so that loss can be reported without touching a dead object.
        std::unique_ptr<QWidget> owned(c.open());
        QPointer<QWidget> w = owned.get();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());

        // The window's own timer, and what the desk does to the window while the import runs.
        int ticksWhileHeld = 0;
        bool progressShown = false, triedToLeave = false;
        std::unique_ptr<OtherDeskSaving> other;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Ticks outside the hold are ignored, so the counters speak only of the time the
            // import had to wait.
            if (!other || !other->holding()) return;
            ++ticksWhileHeld;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(top); p && p->isVisible() && p->labelText() == QStringLiteral("Importing..."))
                    progressShown = true;
            if (triedToLeave || !w) return;
            // Set before the key and the close request go out, because handling them may let the
            // timer fire again, and they are to be sent once.
            triedToLeave = true;
            // The key goes where a user's would, to the focused widget, or to the window when
            // nothing has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.data(), Qt::Key_Escape);
            askToClose(w);
        });
        timer.start(20);
        // Started last, with the window open and the workbook written, so that the hold is spent
        // on the import. In 700 ms a 20 ms timer can fire some 35 times; the 5 asked for below
        // leave room for a slow machine.
        other = std::make_unique<OtherDeskSaving>(db().path(), 700);
        ASSERT_FALSE(other->failed());
        c.importIt(w, boxes, workbook);
        // Joins the other thread before the results are read, so its connection is finished with
        // the file.
        other.reset();
        timer.stop();

        EXPECT_GE(ticksWhileHeld, 5) << "the window's thread stood still while the import waited";
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(triedToLeave);
        // Stops the test here if the window is gone, since the checks after it use the pointer.
        ASSERT_TRUE(w) << "the window went during its import";
        EXPECT_TRUE(w->isVisible()) << "Escape or the close request acted during the import";
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_EQ(text(c.savedSql), c.saved);
        if (c.after) c.after(w);

        // A refusal of the whole import, made on the worker, shows as the same box and saves nothing.
        c.refuse();
        // Read after the refusal is set up and just before the second import, so any difference
        // later comes from that import alone.
        const QString saved = text(c.savedSql);
        boxes.shown.clear();
        c.importIt(w, boxes, c.refusedRows(folder.path()));
        // Has to stop the test when no box came, because the last entry of an empty list is read
        // next.
        ASSERT_FALSE(boxes.shown.isEmpty());
        EXPECT_EQ(boxes.lastText(), c.refusedBox);
        EXPECT_EQ(boxes.shown.last().icon, c.refusedIcon);
        EXPECT_EQ(text(c.savedSql), saved);
        EXPECT_TRUE(w->isVisible());
        // The rights taken away for this case would otherwise refuse the next screen's first
        // import.
        db().exec(QStringLiteral("DELETE FROM UserProfile"));
    }
    expectBooksBalanced(db());
}

// Each import tells the share it has done as its rows go, from the start to 100 once every row is in.
TEST_F(ImportWaitTest, EachImportTellsItsShareDoneRowByRow) {
    QTemporaryDir folder;
    const QString dir = folder.path();
    struct Case {
        const char* what;
        std::function<void(const WorkProgress&)> run;  // imports four good rows
    };
    const Case cases[] = {
        {"the visit screen's",
         [&](const WorkProgress& progress) {
             std::vector<std::pair<QString, QString>> cells;
             // Sheet rows 4 to 7, each with a known doctor, so no row is refused and the share can
             // run to its end.
             for (int i = 1; i <= 4; ++i) {
                 const QString row = QString::number(i + 3);
                 for (const auto& [column, text] : {std::pair{"A", QString::number(i)}, {"B", QStringLiteral("2025-06-01")},
                                                    {"C", QString::number(i)}, {"D", QString::number(i)}, {"P", QStringLiteral("Dr. Rao")}})
                     cells.push_back({QLatin1String(column) + row, text});
             }
             badbooks::cellsWorkbook(dir + QStringLiteral("/visits.xlsx"), cells);
             // Supplies the series and the payment mode, which the sheet's cells do not give.
             OpdVisit base;
             base.series = RowPick{0, QStringLiteral("General")};
             base.paymentMode = QStringLiteral("Cash");
             EXPECT_EQ(importOpdVisits(db(), dir + QStringLiteral("/visits.xlsx"), base, desk(), progress).saved, 4);
         }},
        {"the quick entry's",
         [&](const WorkProgress& progress) {
             std::vector<std::pair<QString, QString>> cells;
             // Four receipts in sheet rows 2 to 5, matching the count of 4 passed to the import.
             for (int i = 2; i <= 5; ++i)
                 for (const auto& [column, text] : {std::pair{"A", QStringLiteral("2025-06-05")}, {"B", QStringLiteral("Cash")},
                                                    {"D", QStringLiteral("Ramesh")}, {"E", QStringLiteral("100")}, {"G", QStringLiteral("100")}})
                     cells.push_back({QLatin1String(column) + QString::number(i), text});
             badbooks::cellsWorkbook(dir + QStringLiteral("/receipts.xlsx"), cells);
             EXPECT_EQ(importQuickEntries(db(), dir + QStringLiteral("/receipts.xlsx"), QuickReceiptKind, 4, desk(), progress).saved, 4);
         }},
        {"the doctor list's",
         [&](const WorkProgress& progress) {
             std::vector<std::pair<QString, QString>> cells;
             // Each name carries its row number, so no doctor is refused as one that already
             // exists. The 7 passed below is the row of the last one.
             for (int i = 4; i <= 7; ++i) cells.push_back({QStringLiteral("B%1").arg(i), QStringLiteral("Dr. New %1").arg(i)});
             badbooks::cellsWorkbook(dir + QStringLiteral("/doctors.xlsx"), cells);
             EXPECT_EQ(importDoctorList(db(), dir + QStringLiteral("/doctors.xlsx"), 7, progress).imported, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> shares;
        // The import is called directly, with no window and no other desk, and every share it
        // tells is kept in order.
        c.run([&](int percent) { shares.push_back(percent); });
        ASSERT_FALSE(shares.empty());
        EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
        // With four rows the first share may be at most 25, the part done after one row. Together
        // with the last check, at least four different values, this calls for steps such as 25,
        // 50, 75 and 100; repeats are allowed, a step back is not.
        EXPECT_LE(shares.front(), 25);
        EXPECT_EQ(shares.back(), 100);
        // It moves with the rows, not only at the end.
        EXPECT_GE(std::set<int>(shares.begin(), shares.end()).size(), 4u);
    }
    expectBooksBalanced(db());
}

} // namespace import_wait
