// The OPD registers on the real platform once their rows are read off the window's thread: OK by
// its key lists the period, and Enter or a double-click on a row opens that row's document.
#include "ListCells.h"
#include "OnScreenFixture.h"

#include "common/Screens.h"
#include "opd/OpdBill.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/OpdVisit.h"
#include "opd/frmOPDBilling.h"
#include "opd/frmPatientEntryRegister.h"
#include "opd/frmTransactionRegister.h"
#include "opd/frmVisitRegister1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTreeView>

#include <functional>
#include <string>
#include <vector>

using namespace vantrel;

namespace keyedRegisterRows {

class KeyedRegisterRowsTest : public OnScreenFixture {
protected:
    // The register over June 2025, not yet listed.
    template <class W>
    static QWidget* june() {
        QWidget* w = Screens::get<W>(false);
        child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 6, 1));
        child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 6, 30));
        return w;
    }
};

TEST_F(KeyedRegisterRowsTest, EnterAndADoubleClickOpenTheRowListed) {
    ASSERT_REAL_PLATFORM();
    saveConsultationBill(QDate(2025, 6, 5), QStringLiteral("Meena"));
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* list;
        std::function<QWidget*()> opened;  // the document window, once open
        const char* nameBox;
        const char* name;
    };
    const Case cases[] = {
        {"OPD bill register", [] { return static_cast<QWidget*>(Screens::get<frmOPDBillRegister>(false)); }, "lv1",
         [] { return static_cast<QWidget*>(Screens::find<frmOPDBilling>()); }, "txtStudent1", "Meena"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 6, 1));
        child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 6, 30));
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child(w, "cmdOK")->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cmdOK")));
        win.key(Qt::Key_Space);
        auto* list = child<QTreeView>(w, c.list);
        ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(list) == 1; }));

        const auto openedWith = [&] {
            QWidget* d = c.opened();
            return d && d->isVisible() && child<QLineEdit>(d, c.nameBox)->text() == QLatin1String(c.name);
        };
        const auto seen = [&] {
            QWidget* d = c.opened();
            if (!d) return std::string("no window");
            return (d->isVisible() ? "shown: " : "hidden: ") + child<QLineEdit>(d, c.nameBox)->text().toStdString();
        };
        list->setFocus(Qt::MouseFocusReason);
        setListRow(list, 0);
        ASSERT_TRUE(waitForFocusIn(w, QLatin1String(c.list)));
        win.key(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor(openedWith, 10000)) << "Enter; " << seen();
        if (QWidget* d = c.opened()) Screens::close(d);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.opened() || !c.opened()->isVisible(); }));

        // The desk comes back to the register and double-clicks the row.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w->window(); }));
        const QPoint row = listRowRect(list, 0).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        RealWindow::settle(60);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        EXPECT_TRUE(QTest::qWaitFor(openedWith, 10000)) << "double-click; " << seen();
        if (QWidget* d = c.opened()) Screens::close(d);
        Screens::close(w);
    }
}

// Each register opens its row as it always did: Enter only where the register takes it, a
// double-click on the row everywhere, and a double-click below the rows only where it opens the
// current row.
TEST_F(KeyedRegisterRowsTest, EachRegisterOpensItsRowOnTheKeysAndClicksItTakes) {
    ASSERT_REAL_PLATFORM();
    saveConsultationBill(QDate(2025, 6, 5), QStringLiteral("Meena"));
    const qint64 bill = db().scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ?"), {kOpdBillKind}).toLongLong();
    const qint64 opd = visit(QStringLiteral("Asha"), 1);
    Consultation c = consultation(opd);
    c.nextVisit = QDate(2025, 6, 20);
    const qint64 seen = saveConsultation(db(), c);
    std::vector<qint64> opened;
    for (const QString& kind : {kOpdBillKind, kOpdKind, kPatientEntry})
        Documents::registerOpener(kind, [&opened](qint64 id) { opened.push_back(id); });
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* list;
        qint64 id;  // what the listed row opens
        bool enterOpens;
        bool belowOpens;  // a double-click below the rows opens the current row
    };
    const Case cases[] = {
        {"OPD bill register", june<frmOPDBillRegister>, "lv1", bill, true, false},
        {"OPD register", june<frmTransactionRegister>, "LV1", opd, true, true},
        {"consultation register", june<frmPatientEntryRegister>, "LV1", seen, false, false},
        {"visit register", june<frmVisitRegister1>, "LV1", seen, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        opened.clear();
        QWidget* w = k.open();
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child<QAbstractButton>(w, "cmdOK")->click();
        auto* list = child<QTreeView>(w, k.list);
        ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(list) == 1; })) << listRows(list);
        // A click makes the row current; Enter opens it where the register takes Enter.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, listRowRect(list, 0).center());
        ASSERT_TRUE(waitForFocusIn(w, QLatin1String(k.list)));
        win.key(Qt::Key_Return);
        RealWindow::settle(60);
        EXPECT_EQ(opened, k.enterOpens ? std::vector<qint64>{k.id} : std::vector<qint64>{}) << "Enter";
        opened.clear();
        RealWindow::settle(600);  // no double-click with the click before
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, listRowRect(list, 0).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); })) << "double-click on the row";
        EXPECT_EQ(opened, std::vector<qint64>{k.id});
        opened.clear();
        ASSERT_EQ(list->currentIndex().row(), 0);
        QWidget* room = list->viewport();
        QTest::mouseDClick(room, Qt::LeftButton, {}, QPoint(room->width() / 2, room->height() - 4));
        RealWindow::settle(60);
        EXPECT_EQ(opened, k.belowOpens ? std::vector<qint64>{k.id} : std::vector<qint64>{}) << "double-click below the rows";
        Screens::close(w);
    }
}

} // namespace keyedRegisterRows
