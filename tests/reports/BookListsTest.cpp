// The lists of the account books: every heading stands on the side of its column's figures, before
// the first load and after it; on a 1366x723 desk a fifty-character name shows whole beside a long
// narration; the interest frame opens with its option boxes as laid out.
#include "BigBooksFixture.h"
#include "DialogScript.h"

#include "reports/frmAccountsGroupDetails.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmGroupInLedger.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

using namespace vantrel;

namespace {

// The tests build the real windows over the big books and look at their list views. expectSides
// compares headings with the captions a case names, and is run both before and after a load
// because a load may set the columns again.
class BookListsTest : public BigBooksFixture {
protected:
    void SetUp() override {
        BigBooksFixture::SetUp();
        // The financial year is written to the shared Session after the base SetUp and before a
        // window is made, so the windows find it when they are built.
        Session.FYStartYear = QStringLiteral("2025");
        Session.FYEndYear = QStringLiteral("2026");
    }
    static void click(QWidget* w, const char* name) {
        QAbstractButton* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        // ASSERT_NE returns from this helper alone. The failure is recorded, but the calling test
        // goes on to its next step.
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // The headings of `list` standing right (amounts) and centred; every other heading stands left.
    static void expectSides(QWidget* w, const char* list, const QStringList& right, const QStringList& centred, const char* when) {
        auto* lv = w->findChild<QTreeView*>(QString::fromLatin1(list));
        ASSERT_NE(lv, nullptr) << list;
        const QAbstractItemModel* m = lv->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString caption = m->headerData(c, Qt::Horizontal).toString();
            // The mask drops the vertical part of the alignment: right and vertically centred,
            // 0x82, becomes plain right, 0x02.
            const auto side = Qt::Alignment(m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
            // Captions are compared exactly, trailing spaces included, which is why one case below
            // names "Debit " with a space. A caption in neither list is expected to stand left.
            const Qt::Alignment want = right.contains(caption)      ? Qt::AlignRight
                                       : centred.contains(caption) ? Qt::AlignHCenter
                                                                   : Qt::Alignment(Qt::AlignLeft);
            // A heading without an alignment of its own gives 0, which counts as left.
            EXPECT_EQ(side == 0 ? Qt::Alignment(Qt::AlignLeft) : side, want) << list << " \"" << caption.toStdString() << "\" " << when;
        }
    }
    // As a member it exists before SetUp and lasts through the test body, so boxes are recorded
    // from the first window on.
    DialogScript boxes;
};

TEST_F(BookListsTest, AmountHeadingsStandOverTheirFigures) {
    struct Case {
        const char* view;  // the account book's view button; empty for a window of its own
        const char* list;
        QStringList right;
        QStringList centred;
    };
    // These six views belong to one account book window, each with a list of its own, so a view
    // button is paired with the list it fills.
    const Case book[] = {
        {"cmdLedger", "lv1", {"Debit", "Credit", "Balance"}, {"Voucher ID"}},
        {"cmdStatement", "lv2", {"Qty In", "Cash Bill", "Debit", "Credit", "Balance"}, {}},
        {"cmdTLedger", "lvTLedger", {"Dr. Amt.", "Cr. Amt."}, {"|"}},
        {"cmdHandyLedger", "lv3", {"Debit", "Credit", "Balance"}, {}},
        {"cmdBillWiseLog", "lv15", {"Total Amt.", "Adj. Amt.", "Pending Amt."}, {"Voucher ID", "Days"}},
        {"cmdInterest", "lvInterest", {"Debit", "Credit", "Days", "Dr. Int.", "Cr. Int."}, {"Voucher ID"}},
    };
    frmLogBook logBook;
    // The lists are checked before a view is chosen, so the sides have to be set when the window
    // is built and not by a load.
    for (const Case& c : book) expectSides(&logBook, c.list, c.right, c.centred, "before a load");
    logBook.findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Shri Guru Nanak Dev Charitable Trust Hospital Account"));
    logBook.findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kFrom);
    for (const Case& c : book) {
        // The view is chosen before OK, so that OK loads the list about to be checked. Account and
        // date stay as set above for the whole loop.
        click(&logBook, c.view);
        click(&logBook, "cmdOK");
        // Lets work queued by the load finish before the headings are read again.
        QCoreApplication::processEvents();
        expectSides(&logBook, c.list, c.right, c.centred, "after a load");
    }

    struct Window {
        // Making and loading are separate steps so that the headings can be checked between them.
        std::function<QWidget*()> make;
        std::function<void(QWidget*)> load;
        const char* list;
        QStringList right;
        QStringList centred;
    };
    const Window windows[] = {
        {[] { return new frmGroupLedger; },
         [](QWidget* w) {
             w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kFrom);
             click(w, "cmdOK");
         },
         "lv1", {"Debit", "Credit", "Balance"}, {"Voucher ID"}},
        {[] { return new frmCapitalLedger; },
         [](QWidget* w) {
             static_cast<frmCapitalLedger*>(w)->txtGrossProfit->setText(QStringLiteral("5600"));
             click(w, "cmdOK");
         },
         "Lv1", {"Debit", "Credit", "Balance"}, {"Voucher ID"}},
        {[] { return new frmAccountsGroupDetails; },
         [](QWidget* w) {
             // This window is loaded directly: setGroup names the group and date, then Lv1Load
             // fills the list from them.
             auto* d = static_cast<frmAccountsGroupDetails*>(w);
             d->setGroup(16, QStringLiteral("Sundry Debtors"), kTo);
             d->Lv1Load();
         },
         "lv1", {"Debit ", "Credit"}, {}},
        {[] { return new frmGroupInLedger; }, [](QWidget* w) { click(w, "cmdok"); }, "Lvw1", {"Debit", "Credit"}, {}},
    };
    for (const Window& win : windows) {
        std::unique_ptr<QWidget> w(win.make());
        expectSides(w.get(), win.list, win.right, win.centred, "before a load");
        win.load(w.get());
        QCoreApplication::processEvents();
        expectSides(w.get(), win.list, win.right, win.centred, "after a load");
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral("; ")).toStdString();
}

// The book lists keep their columns' designed widths (in pixels, 15 twips each) whatever long names
// and narrations they list, maximised or not; a list wider than its window scrolls.
TEST_F(BookListsTest, ListsKeepTheirColumnsDesignedWidthsBesideLongNarrations) {
    QMdiArea area;
    area.resize(1366, 723);
    area.show();
    // The widths are measured in a window that is really on screen; if it never appears, the test
    // stops here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // At 53 characters the name is wider than the name columns below, so a list that grew to fit
    // its contents would show.
    const QString name = QStringLiteral("Shri Guru Nanak Dev Charitable Trust Hospital Account");
    struct Case {
        std::function<QWidget*()> make;
        std::function<void(QWidget*)> load;
        const char* list;
        // One entry for each column of the model, in model order, hidden ones included.
        std::vector<int> widths;  // 0 hides a column
    };
    const Case cases[] = {
        {[] { return new frmLogBook; },
         [&](QWidget* w) {
             w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(name);
             w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kFrom);
             click(w, "cmdOK");
         },
         "lv1", {80, 67, 0, 160, 193, 87, 87, 113}},
        {[] { return new frmGroupLedger; },
         [this](QWidget* w) {
             // The group's name is read from the books by id, so the case does not depend on how
             // group 16 is called. The division below drops the fraction: 2646 / 15 is 176. The
             // visible columns come to 1725 pixels, wider than the 1366 of the desk, so this list
             // must scroll.
             w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))
                 ->setCurrentText(db().scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 16")).toString());
             w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kFrom);
             click(w, "cmdOK");
         },
         "lv1", {2646 / 15, 2470 / 15, 0, 5292 / 15, 7056 / 15, 2646 / 15, 2646 / 15, 3175 / 15, 0, 0, 0}},
        {[] { return new frmCapitalLedger; },
         [](QWidget* w) {
             // Twelve digits with a minus sign give the list an amount that would stretch a column
             // sized to its contents.
             static_cast<frmCapitalLedger*>(w)->txtGrossProfit->setText(QStringLiteral("-123456789012.34"));
             click(w, "cmdOK");
         },
         "Lv1", {1500 / 15, 1700 / 15, 0, 5200 / 15, 2000 / 15, 2000 / 15, 2000 / 15, 0, 0}},
    };
    for (const Case& c : cases) {
        QWidget* w = c.make();
        QMdiSubWindow* sub = area.addSubWindow(w);
        // The window is maximised before the load, so the rows arrive in a list that already has
        // its full size.
        sub->showMaximized();
        QCoreApplication::processEvents();
        c.load(w);
        QCoreApplication::processEvents();
        // The second pass takes up events that handlers in the first may have queued.
        QCoreApplication::processEvents();
        auto* lv = w->findChild<QTreeView*>(QString::fromLatin1(c.list));
        ASSERT_NE(lv, nullptr) << c.list;
        ASSERT_GT(lv->model()->rowCount(), 0) << w->objectName().toStdString();
        // Must hold before the loop below, which uses the column number as an index into widths.
        ASSERT_EQ(lv->model()->columnCount(), static_cast<int>(c.widths.size())) << w->objectName().toStdString();
        // The maximised pass comes first, because the second restores the window to 500 by 400 and
        // nothing maximises it again.
        for (const bool maximised : {true, false}) {
            if (!maximised) {
                sub->showNormal();
                sub->resize(500, 400);
                QCoreApplication::processEvents();
            }
            for (int col = 0; col < lv->model()->columnCount(); ++col) {
                const int designed = c.widths[static_cast<size_t>(col)];
                EXPECT_EQ(lv->isColumnHidden(col), designed == 0) << w->objectName().toStdString() << " column " << col;
                // A hidden column reports a width of 0, so it is judged by the hidden check alone.
                if (designed > 0)
                    EXPECT_EQ(lv->columnWidth(col), designed) << w->objectName().toStdString() << " column " << col << " maximised " << maximised;
            }
        }
        area.removeSubWindow(w);
        delete sub;
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral("; ")).toStdString();
}

TEST_F(BookListsTest, InterestFrameOpensWithItsOptionsAsLaidOut) {
    // The window is built and nothing is clicked, so what is read below is the state it opens
    // with.
    frmLogBook logBook;
    struct Box {
        const char* name;
        const char* caption;
        bool ticked;
    };
    // text() returns the caption with its shortcut mark, so the ampersand in "Select &All" is part
    // of the comparison.
    for (const Box& b : {Box{"chkAllow", "Allow (-) Days", true}, Box{"chkSelectAll", "Select &All", true}}) {
        auto* c = logBook.findChild<QCheckBox*>(QString::fromLatin1(b.name));
        ASSERT_NE(c, nullptr) << b.name;
        EXPECT_EQ(c->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(c->isChecked(), b.ticked) << b.name;
        // The direct parent must be the interest frame, so that the boxes show and hide with it.
        EXPECT_EQ(c->parentWidget()->objectName(), QStringLiteral("fraInterest")) << b.name;
    }
    auto* post = logBook.findChild<QLabel*>(QStringLiteral("lblPostInterest"));
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->text(), QStringLiteral("Post Interest Journal Entry"));
    auto* years = logBook.findChild<QComboBox*>(QStringLiteral("cboYearDays"));
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(years->currentText(), QStringLiteral("365"));
    // Just two choices, with 365 the current one and 360 second.
    EXPECT_EQ(years->count(), 2);
    EXPECT_EQ(years->itemText(1), QStringLiteral("360"));
}

} // namespace
