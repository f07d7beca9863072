// The voucher window's lines and the bank entry's day list as a screen reader hears them while the
// desk works them by keys: each cell with its column's heading, the arrows moving the cell the reader
// is told of, a row ticked for the cheque print heard as ticked. The reader's events reach a program
// only while the platform's accessibility is switched on, as a running screen reader switches it on:
// these tests run on an accessibility bus of their own (the ReaderEvents entry of the suite) and stand
// aside, saying why, anywhere else.
#include "OnScreenFixture.h"

#include "accounts/BankEntry.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmPayment.h"
#include "ui/EditGrid.h"

#include <QAccessible>

#include <vector>

using namespace vantrel;

namespace {

// What the reader is told while one listens: the event, the cell's row and shown column, and
// whether a state change was the tick's.
struct Heard {
    QAccessible::Event kind;
    int row, column;
    bool tick;
    bool operator==(const Heard& o) const { return kind == o.kind && row == o.row && column == o.column && tick == o.tick; }
};
std::vector<Heard>* readerLog = nullptr;

class Reader {
public:
    Reader() {
        readerLog = &events;
        previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
            QAccessibleInterface* i = e->accessibleInterface();
            QAccessibleTableCellInterface* cell = i ? i->tableCellInterface() : nullptr;
            if (!readerLog || !cell) return;
            const bool tick = e->type() == QAccessible::StateChanged && static_cast<QAccessibleStateChangeEvent*>(e)->changedStates().checked;
            readerLog->push_back({e->type(), cell->rowIndex(), cell->columnIndex(), tick});
        });
    }
    ~Reader() {
        QAccessible::installUpdateHandler(previous_);
        readerLog = nullptr;
    }
    // The events of one kind, in order.
    std::vector<Heard> of(QAccessible::Event kind) const {
        std::vector<Heard> out;
        for (const Heard& h : events)
            if (h.kind == kind) out.push_back(h);
        return out;
    }
    std::vector<Heard> events;

private:
    QAccessible::UpdateHandler previous_;
};

QAccessibleTableInterface* readerTable(EditGrid* g) { return QAccessible::queryAccessibleInterface(g)->tableInterface(); }

class ScreenReaderGridTest : public OnScreenFixture {
protected:
    void SetUp() override {
        OnScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        // The bus switches the platform's accessibility on once the program's events run.
        const bool onBus = qEnvironmentVariableIsSet("VANTREL_READER_BUS");
        const bool active = QTest::qWaitFor([] { return QAccessible::isActive(); }, onBus ? 5000 : 0);
        if (!active && onBus) FAIL() << "the accessibility bus did not switch the platform's accessibility on";
        if (!active) GTEST_SKIP() << "needs an accessibility bus, as a running screen reader has: the ReaderEvents entry runs it";
    }

    // The grid given the keyboard in its window, shown and active.
    static bool focused(RealWindow& win, EditGrid* g) {
        if (!win.active()) return false;
        g->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([g] { return g->hasFocus(); }, 2000);
    }
};

TEST_F(ScreenReaderGridTest, AReopenedJournalsCellsSpeakTheirColumnAndTheArrowsAreHeard) {
    ASSERT_REAL_PLATFORM();
    VoucherEntry e;
    e.kind = QStringLiteral("Journal");
    e.date = QDate(2025, 6, 1);
    e.lines = {{debtor, QStringLiteral("D"), {}, 500, {}}, {bank, QStringLiteral("C"), {}, 300, {}}, {wallet, QStringLiteral("C"), {}, 200, {}}};
    e.vchNo = nextVoucherNumber(db(), e.kind).value_or(1);
    e.takeNumber = true;
    const qint64 id = saveVoucherEntry(db(), e, {QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition});
    auto* w = Screens::get<frmPayment>(false);
    w->LoadJournalVoucherForEdit(id);
    RealWindow win(w);
    auto* lines = child<EditGrid>(w, "Lvw1");
    ASSERT_EQ(lines->Rows(), 3);

    // A debit is told from a credit by the heading each cell carries.
    QAccessibleTableInterface* table = readerTable(lines);
    ASSERT_NE(table, nullptr);
    QStringList spoken;
    for (int c = 0; c < table->columnCount(); ++c) {
        QAccessibleInterface* cell = table->cellAt(0, c);
        const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(headers.size(), 1);
        spoken << headers.first()->text(QAccessible::Name) + QStringLiteral(": ") + cell->text(QAccessible::Name);
    }
    EXPECT_EQ(spoken.join(QStringLiteral(" | ")), QStringLiteral("DC: D | Account Name: Ravi Traders | Debit: 500.00 | Credit:  | Short Narration: "));
    EXPECT_EQ(table->cellAt(1, 3)->tableCellInterface()->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("Credit"));

    // Down, Down, Up in the lines: each move is a focus on the row reached and its selection.
    ASSERT_TRUE(focused(win, lines));
    lines->setRow(0);
    Reader reader;
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(RealWindow::keyWindow(), key);
        RealWindow::settle(30);
    }
    ASSERT_EQ(lines->Row(), 1);
    const std::vector<Heard> focus{{QAccessible::Focus, 1, 0, false}, {QAccessible::Focus, 2, 0, false}, {QAccessible::Focus, 1, 0, false}};
    EXPECT_EQ(reader.of(QAccessible::Focus), focus);
    const std::vector<Heard> chosen{{QAccessible::Selection, 1, 0, false}, {QAccessible::Selection, 2, 0, false}, {QAccessible::Selection, 1, 0, false}};
    EXPECT_EQ(reader.of(QAccessible::Selection), chosen);
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(lines)->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->tableCellInterface()->rowIndex(), 1);
    EXPECT_TRUE(current->state().focused);
    EXPECT_EQ(current->text(QAccessible::Name), QStringLiteral("C"));
}

TEST_F(ScreenReaderGridTest, ADayListRowTickedForTheChequePrintIsHeardTicked) {
    ASSERT_REAL_PLATFORM();
    qint64 first = 0;
    for (const char* amount : {"250", "400"}) {
        BankEntryInput in;
        in.caption = QStringLiteral("Deposit Cash Into Bank");
        in.date = QDate(2025, 6, 1);
        in.bankName = QStringLiteral("City Bank");
        in.partyName = QStringLiteral("Cash");
        in.amount = QLatin1String(amount);
        const qint64 id = saveBankEntry(db(), in, {QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition});
        if (!first) first = id;
    }
    auto* w = Screens::get<frmBankEntry>(false);
    w->LoadBankEntryForEdit(first);
    w->Lvwload();
    RealWindow win(w);
    auto* day = child<EditGrid>(w, "Lv1");
    ASSERT_EQ(day->Rows(), 2);
    ASSERT_TRUE(focused(win, day));
    day->setRow(1);
    QAccessibleTableInterface* table = readerTable(day);
    EXPECT_TRUE(table->cellAt(1, 0)->state().checkable);
    EXPECT_FALSE(table->cellAt(1, 0)->state().checked);

    Reader reader;
    QTest::keyClick(RealWindow::keyWindow(), Qt::Key_Space);
    RealWindow::settle(30);
    ASSERT_TRUE(day->RowChecked(1));
    EXPECT_TRUE(table->cellAt(1, 0)->state().checked);
    EXPECT_FALSE(table->cellAt(0, 0)->state().checked);
    const std::vector<Heard> ticked{{QAccessible::StateChanged, 1, 0, true}};
    EXPECT_EQ(reader.of(QAccessible::StateChanged), ticked);
}

} // namespace
