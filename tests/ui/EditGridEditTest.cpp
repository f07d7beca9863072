// In-cell editing and the keyboard, typed into an active window so focus really moves.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>

using namespace vantrel;
using vantrel::testing_grid::columnTexts;

namespace {

// A shown, active grid: a text column, a number column and a check-box column.
std::unique_ptr<EditGrid> activeGrid() {
    // The quantities add up to 100, the figure from which the totals in the tests below are
    // derived.
    auto g = testing_grid::shownGrid(500, 300);
    g->AddColumn(QStringLiteral("Item"), 1800);
    g->AddColumn(QStringLiteral("Qty"), 1000, 6, GridType::Number);
    g->AddColumn(QStringLiteral("Free"), 700, 4, GridType::CheckBox);
    g->AddItem(QStringLiteral("Paracetamol\t10\tFalse"));
    g->AddItem(QStringLiteral("Amoxicillin\t20\tFalse"));
    g->AddItem(QStringLiteral("Cetirizine\t30\tTrue"));
    g->AddItem(QStringLiteral("Ibuprofen\t40\tFalse"));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns one.
    EXPECT_TRUE(testing_grid::activeForKeys(*g));
    return g;
}

// Asked anew for every key, since the focus moves between the grid and its edit box. A stored
// pointer would send keys to the wrong widget once the box opens or closes.
QWidget* focused() { return QApplication::focusWidget(); }

} // namespace

TEST(EditGridEdit, TypingOpensTheBoxAndEnterCommitsAndMoves) {
    auto g = activeGrid();
    g->setEditMove(1);
    g->RowColSet(0, 1);
    QSignalSpy after(g.get(), &EditGrid::AfterEdit);
    // The key that opens the box is also its first character and replaces the old text: the box
    // holds 7, not 107. The caret stands after it, so the 5 that follows makes 75.
    QTest::keyClick(focused(), Qt::Key_7);
    ASSERT_TRUE(g->EditPending());
    EXPECT_EQ(focused(), g->EditBox()) << "the box has the focus";
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("7"));
    EXPECT_EQ(g->EditBox()->cursorPosition(), 1);
    QTest::keyClick(focused(), Qt::Key_5);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(g->EditPending());
    EXPECT_EQ(g->CellText(0, 1), QStringLiteral("75"));
    EXPECT_EQ(after.count(), 1);
    // 100 less the old 10 plus the new 75 is 165.
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 75 + 20 + 30 + 40) << "the total follows the new value";
    EXPECT_TRUE(g->CellChanged(0, 1));
    EXPECT_EQ(g->Col(), 2) << "EditMove 1 steps to the following column";
    EXPECT_EQ(focused(), g.get()) << "the focus comes back to the grid";
}

TEST(EditGridEdit, EscapeCancelsAndTabIsNoGridKey) {
    auto g = activeGrid();
    g->RowColSet(1, 0);
    QSignalSpy after(g.get(), &EditGrid::AfterEdit);
    QTest::keyClicks(focused(), QStringLiteral("xyz"));
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("xyz"));
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_FALSE(g->EditPending());
    EXPECT_FALSE(g->EditBox()->isVisible());
    EXPECT_EQ(g->CellText(1, 0), QStringLiteral("Amoxicillin"));
    // Escape leaves without asking the handlers: the typed xyz is dropped and no AfterEdit is
    // raised.
    EXPECT_EQ(after.count(), 0);

    // Tab and Shift+Tab are the window's: the grid neither commits nor moves the current cell.
    for (int shift : {0, 1}) {
        // GridKeyDown is called directly because its result matters here: false leaves the key to
        // the window, which a simulated key press would not show.
        EXPECT_FALSE(g->GridKeyDown(9, shift)) << "not consumed";
        EXPECT_EQ(g->Col(), 0);
        EXPECT_EQ(g->Row(), 1);
    }
    QTest::keyClicks(focused(), QStringLiteral("Azithro"));
    ASSERT_TRUE(g->EditPending());
    // The same holds with an open editor: the key is not taken, the text stays pending and the
    // cell keeps its old value.
    EXPECT_FALSE(g->GridKeyDown(9, 0));
    EXPECT_TRUE(g->EditPending()) << "Tab commits nothing";
    EXPECT_EQ(g->CellText(1, 0), QStringLiteral("Amoxicillin"));
    EXPECT_EQ(g->Col(), 0);
}

TEST(EditGridEdit, AfterEditHandlerRefusesAndTheEditStaysOpen) {
    auto g = activeGrid();
    g->RowColSet(2, 1);
    QObject::connect(g.get(), &EditGrid::AfterEdit, [](int, int, QString& v, bool& cancel) {
        // The flag is worked out at each commit, so 500 is refused and the 50 entered later passes
        // through the same handler.
        cancel = GridModel::rVal(v) > 100;   // the screen refuses more than 100
    });
    QTest::keyClicks(focused(), QStringLiteral("500"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_TRUE(g->EditPending()) << "a refused value keeps the editor open";
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("500"));
    EXPECT_EQ(g->CellText(2, 1), QStringLiteral("30"));
    // Down with an open editor tries to commit first. The value is refused again, so the current
    // row does not change either.
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2) << "a refused commit keeps the current cell";
    g->EditBox()->setText(QStringLiteral("50"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(g->EditPending());
    EXPECT_EQ(g->CellText(2, 1), QStringLiteral("50"));
}

TEST(EditGridEdit, HostReplacesTheValueAndTotalsFollowIt) {
    auto g = activeGrid();
    g->RowColSet(0, 1);
    // The value comes by reference, and what the handler leaves in it is what the cell stores: a
    // typed 3 becomes 30. The total must use that as well, 30 + 20 + 30 + 40 = 120, not 93.
    QObject::connect(g.get(), &EditGrid::AfterEdit, [](int, int, QString& v, bool&) { v = v + QStringLiteral("0"); });
    QTest::keyClick(focused(), Qt::Key_3);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(g->CellText(0, 1), QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 30 + 20 + 30 + 40);
}

TEST(EditGridEdit, InputFiltersAndCase) {
    auto g = activeGrid();
    g->RowColSet(1, 1);
    QSignalSpy keys(g.get(), &EditGrid::EditKeyPress);
    // The letter opens the editor but is filtered out, so unlike a digit it does not replace the
    // text. The old 20 stays, selected.
    QTest::keyClick(focused(), Qt::Key_X);
    ASSERT_TRUE(g->EditPending()) << "a letter on a number column still opens the editor";
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("20")) << "the letter is dropped, the old text stays";
    EXPECT_EQ(g->EditBox()->selectedText(), QStringLiteral("20"));
    EXPECT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(1).toInt(), 0) << "EditKeyPress sees the dropped character as 0";
    // The 1 replaces the selected 20, the letter is dropped, and the point and the 5 follow: 1.5.
    QTest::keyClicks(focused(), QStringLiteral("1a.5"));
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("1.5"));
    QTest::keyClick(focused(), Qt::Key_Escape);

    // This filter turns input into capitals. It is set after Escape, when no editor is open.
    g->setColInputFilter(0, QStringLiteral(">"));
    g->RowColSet(0, 0);
    QTest::keyClicks(focused(), QStringLiteral("cap"));
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("CAP"));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // Selecting everything makes the paste replace CAP instead of being added to it.
    g->EditBox()->selectAll();
    g->EditBox()->paste();
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("PASTED")) << "pasted text keeps the column's case too";
}

TEST(EditGridEdit, EnterWithoutTypingModeOpensThenCommitsInPlace) {
    auto g = activeGrid();
    // With this trigger Enter still opens the editor, but typed characters do not, as the last two
    // lines check.
    g->setEditTrigger(20);
    // Set so that a move after the commit could show: the row must stay at 1 all the same.
    g->setEditMove(2);
    g->RowColSet(1, 0);
    QSignalSpy after(g.get(), &EditGrid::AfterEdit);
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(g->EditPending());
    EXPECT_EQ(g->EditBox()->selectedText(), QStringLiteral("Amoxicillin"));
    // Nothing was typed in between, so the commit finds the old text and closes the box without
    // marking the cell changed.
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(g->EditPending());
    EXPECT_EQ(after.count(), 0) << "an unchanged text raises no AfterEdit";
    EXPECT_FALSE(g->CellChanged(1, 0));
    EXPECT_EQ(g->Row(), 1) << "without typing mode Enter does not move";
    QTest::keyClick(focused(), Qt::Key_A);
    EXPECT_FALSE(g->EditPending()) << "typing opens nothing without the typing bit";
}

TEST(EditGridEdit, BlanksOnlyEmptyTheCell) {
    auto g = activeGrid();
    g->RowColSet(3, 1);
    QStringList seen;
    QObject::connect(g.get(), &EditGrid::AfterEdit, [&seen](int, int, QString& v, bool&) { seen << v; });
    QTest::keyClick(focused(), Qt::Key_Return);
    g->EditBox()->setText(QStringLiteral("   "));
    QTest::keyClick(focused(), Qt::Key_Return);
    // The handler runs once and sees the blanks already reduced to an empty string. The cell
    // stores the same, and the total falls by the old 40 to 60.
    EXPECT_EQ(seen, QStringList{QString()});
    EXPECT_EQ(g->CellText(3, 1), QString());
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 10 + 20 + 30);
}

TEST(EditGridEdit, ForceCellEditOpensEvenWithEditingOff) {
    auto g = activeGrid();
    g->setAllowEdit(false);
    // The last argument opens the editor empty in place of the cell's text. The call works
    // although AllowEdit is off, and leaves it off.
    g->ForceCellEdit(2, 0, true);
    ASSERT_TRUE(g->EditPending());
    EXPECT_FALSE(g->AllowEdit()) << "AllowEdit is off again afterwards";
    EXPECT_EQ(g->EditBox()->text(), QString()) << "a blank cell edit opens empty";
    EXPECT_EQ(g->Row(), 2);
    g->ForceCellEdit(9999, 0);
    EXPECT_EQ(g->Row(), 2) << "a row that does not exist moves nothing";
}

TEST(EditGridEdit, EditorLiesOverTheCell) {
    auto g = activeGrid();
    // Row check boxes take room in front of the first column's text, which is why its left edge is
    // checked apart from the second column's.
    g->setRowCheckBoxes(true);
    g->Refresh();
    g->ForceCellEdit(1, 0);
    QRect ext;
    g->ColumnExtent(0, ext);
    EXPECT_EQ(g->EditBox()->geometry().left(), ext.left()) << "flush with the first column beside row check boxes";
    // The grid line lies at the top of the row, so the box starts below it and is shorter by the
    // same amount. Its bottom then meets the bottom of the row.
    EXPECT_EQ(g->EditBox()->geometry().top(), g->RowTop(1) + g->GridLineWidth());
    EXPECT_EQ(g->EditBox()->height(), int(g->RowHeight(1)) - g->GridLineWidth());
    g->UpdateCell(false);
    g->ForceCellEdit(1, 1);
    g->ColumnExtent(1, ext);
    // Left edge and width both allow for the grid line: moved right by its width and narrowed by
    // it, the box still ends at the column's right edge.
    EXPECT_EQ(g->EditBox()->geometry().left(), ext.left() + g->GridLineWidth());
    EXPECT_EQ(g->EditBox()->width(), g->model().ColumnTable[1].WidthPx - g->GridLineWidth())
        << "from the grid line to the column's right edge";
}

TEST(EditGridEdit, KeysOfTheGrid) {
    auto g = activeGrid();
    g->setMultiSelect(1);
    g->RowColSet(0, 0);
    // Shift+Down twice from row 0 selects rows 0 to 2. The plain Down after them goes on from row
    // 2 to row 3 and leaves that row alone selected.
    QTest::keyClick(focused(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(focused(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(g->SelectedCount(), 3);
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(g->SelectedCount(), 1);
    EXPECT_EQ(g->Row(), 3);
    QTest::keyClick(focused(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), 0);
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g->Row(), 3);
    QTest::keyClick(focused(), Qt::Key_Right);
    EXPECT_EQ(g->Col(), 1);

    // Delete on one cell: the cell empties and the total loses its value.
    g->setAllowDelete(true);
    // Puts the focus on a single cell; with row focus Delete would remove the whole row.
    g->setFocusRectMode(2);
    g->setCellText(1, 1, QStringLiteral("12.5"));
    g->RowColSet(1, 1);
    QTest::keyClick(focused(), Qt::Key_Delete);
    EXPECT_EQ(g->CellText(1, 1), QString());
    // The 12.5 had replaced the 20, so once it is deleted only 10, 30 and 40 remain. A total of
    // 92.5 would mean the deleted value was still counted.
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 10 + 30 + 40);

    // Insert at the current row: the new row takes its place and becomes current.
    g->setAllowInsert(true);
    QSignalSpy inserted(g.get(), &EditGrid::AfterInsert);
    // Row 3 is current with no column chosen. The new empty row takes index 3 and Ibuprofen moves
    // to 4.
    g->RowColSet(3, -1);
    QTest::keyClick(focused(), Qt::Key_Insert);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->CellText(3, 0), QString());
    EXPECT_EQ(g->CellText(4, 0), QStringLiteral("Ibuprofen"));
    EXPECT_EQ(g->Row(), 3);
    ASSERT_EQ(inserted.count(), 1);
    // The first argument of AfterInsert is the index of the new row.
    EXPECT_EQ(inserted.at(0).at(0).toInt(), 3);
}

TEST(EditGridEdit, SpaceTogglesACheckBoxCellUnlessRefused) {
    auto g = activeGrid();
    g->RowColSet(0, 2);
    bool refuse = false;
    // The handler holds a reference to refuse, so setting it later changes the answer without
    // connecting again.
    QObject::connect(g.get(), &EditGrid::BeforeEdit, [&refuse](int, int, bool& cancel) { cancel = refuse; });
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_EQ(g->CellText(0, 2), QStringLiteral("True"));
    EXPECT_TRUE(g->CellChecked(0, 2));
    EXPECT_FALSE(g->EditPending()) << "a check-box cell is toggled, never edited as text";
    refuse = true;
    QTest::keyClick(focused(), Qt::Key_Space);
    // A toggle that went through would have turned the cell back to False, so True shows that the
    // refusal held.
    EXPECT_EQ(g->CellText(0, 2), QStringLiteral("True"));
}

TEST(EditGridEdit, TypeAheadFindsTheRowInTheSortedColumn) {
    auto g = activeGrid();
    // With editing on the letters would open the editor; off, they go to the search.
    g->setAllowEdit(false);
    g->Sort(0, 2);
    EXPECT_EQ(columnTexts(*g, 0),
              (QStringList{"Amoxicillin", "Cetirizine", "Ibuprofen", "Paracetamol"}));
    g->RowColSet(0, 0);
    QTest::keyClicks(focused(), QStringLiteral("ib"));
    EXPECT_EQ(g->CellText(g->Row(), 0), QStringLiteral("Ibuprofen"));
    // The letter is added to the search text, making IBC, which no row matches, so the row stays.
    // Searched alone, C would have gone to Cetirizine.
    QTest::keyClick(focused(), Qt::Key_C);
    EXPECT_EQ(g->CellText(g->Row(), 0), QStringLiteral("Ibuprofen")) << "IBC finds nothing from I on";
}

TEST(EditGridEdit, BadInputCancelsOrRefuses) {
    auto g = activeGrid();
    g->RowColSet(1, 0);
    QTest::keyClicks(focused(), QStringLiteral("gone"));
    // The filter keeps rows whose item matches Para, so the Amoxicillin row goes out of sight
    // while it is being edited. Its typed text is thrown away, not committed.
    g->FilterOn(QStringLiteral("Para"), 0, 5);
    EXPECT_FALSE(g->EditPending()) << "a row the filter hides loses its editor";
    EXPECT_EQ(g->CellText(1, 0), QStringLiteral("Amoxicillin"));
    g->FilterOff();

    g->RowColSet(2, 0);
    QTest::keyClick(focused(), Qt::Key_Q);
    g->setColVisible(0, false);
    EXPECT_FALSE(g->EditPending()) << "a column going out of sight cancels its edit";
    g->setColVisible(0, true);

    g->RowColSet(0, 0);
    QTest::keyClick(focused(), Qt::Key_Q);
    // Clears the grid under an open editor: the edit has to end and the box be hidden, as its cell
    // is gone.
    g->ClearAll();
    EXPECT_FALSE(g->EditPending());
    EXPECT_FALSE(g->EditBox()->isVisible());
    // With no edit pending there is nothing to commit, and that counts as success.
    EXPECT_TRUE(g->UpdateCell(false));

    // A second grid is shown and made active while the first still exists, so focused() now
    // answers with a widget of the new one.
    auto h = activeGrid();
    h->RowColSet(0, 0);
    QTest::keyClick(focused(), Qt::Key_Return);
    // Ten thousand characters must pass through the box and into the cell without being cut.
    const QString big(10000, QLatin1Char('m'));
    h->EditBox()->setText(big);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(h->CellText(0, 0), big);
}

TEST(EditGridEdit, AFileDroppedOnACellPutsItsPathThere) {
    auto g = activeGrid();
    auto drop = [&g](const QList<QUrl>& urls, int x, int row) {
        // The mime data lives on the stack. That is enough because sendEvent delivers each event
        // before it returns, so both are handled while the data exists.
        QMimeData data;
        data.setUrls(urls);
        // A drop reaches only the widget that took the drag when it entered.
        const QPoint at(x, g->RowTop(row) + 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(g->viewport(), &enter);
        QDropEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(g->viewport(), &e);
    };
    const QUrl report = QUrl::fromLocalFile(QStringLiteral("/tmp/scan 1.pdf"));
    // The web address comes first in the list and is passed over; the first local file supplies
    // the text.
    drop({QUrl(QStringLiteral("https://example.org/a")), report}, 20, 1);
    EXPECT_EQ(g->CellText(1, 0), QStringLiteral("/tmp/scan 1.pdf")) << "the first file name of the drop";
    EXPECT_TRUE(g->CellChanged(1, 0));
    // An x of 20 falls in the Item column and 130 in Qty, so this drop goes to a number cell. Its
    // 30 leaves the total, making it 70.
    drop({report}, 130, 2);
    EXPECT_EQ(g->CellText(2, 1), QStringLiteral("0")) << "a number cell takes it as its value, which reads as no number";
    EXPECT_DOUBLE_EQ(g->TotalsCol(1), 10 + 20 + 40) << "the total loses the value it replaced";

    drop({QUrl(QStringLiteral("https://example.org/b"))}, 20, 0);
    EXPECT_EQ(g->CellText(0, 0), QStringLiteral("Paracetamol")) << "a drop without files is ignored";
    g->setAllowEdit(false);
    drop({report}, 20, 3);
    EXPECT_EQ(g->CellText(3, 0), QStringLiteral("Ibuprofen")) << "a grid that is not editable takes no drop";
}

TEST(EditGridEdit, LocaleInformation) {
    const QLocale loc = QLocale::system();
    // The expected values come from the same system locale as the grid's answers, so the checks do
    // not depend on the machine's language.
    EXPECT_EQ(EditGrid::GetInfo(0x1001), QLocale::languageToString(loc.language()));
    EXPECT_EQ(EditGrid::GetInfo(0x000E), loc.decimalPoint());
    EXPECT_EQ(EditGrid::GetInfo(0x7FFF), QString()) << "an unknown code answers nothing";
}

TEST(EditGridEdit, TypeAheadInAColumnTheGridLacksFindsNothing) {
    auto g = activeGrid();
    g->setEditTrigger(4);   // typing opens no editor: letters feed the search
    g->RowColSet(0, 0);
    // The grid has three columns, so index 7 is out of range. The search must end without an
    // exception and leave the current row alone.
    g->setSearchColumn(7);
    int key = 'c';
    EXPECT_NO_THROW(g->GridKeyPress(key));
    EXPECT_EQ(g->Row(), 0);
    g->setSearchColumn(0);
    // Set again so that the second call starts from the same character, whatever the first did
    // with the variable.
    key = 'c';
    g->GridKeyPress(key);
    // The second c is searched by itself: had the first one been kept, the text cc would match no
    // row.
    EXPECT_EQ(g->Row(), 2) << "Cetirizine, once the column exists";
}
