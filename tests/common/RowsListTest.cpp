/*
 * Drives a RowsList without any screen around it and checks what its model, its current row and
 * its opener do. Most tests fill the list with the same three vouchers through cellOf, so a row
 * index, a voucher number and a cell text can be matched by eye. The list is handed rows and a
 * function that writes one cell; the model calls that function when a text is asked for. Later
 * tests send key and mouse events, attach a look, export to a sheet and refill the list while a
 * listener reads it.
 */
#include "common/ColumnWidths.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesExport.h"
#include "platform/SheetReader.h"
#include "DialogScript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

struct Line {
    qint64 voucher;
    QString name;
    double amount;
};

// Widths are in units of a fifteenth of a pixel, as the tests below show: 3000 becomes 200 pixels
// and 1500 becomes 100. A width of 0 hides the column, yet its text can still be read, which is
// how the ID stays reachable.
const std::vector<RowsColumn> kColumns = {{QStringLiteral("ID"), 0},
                                          {QStringLiteral("Name"), 3000},
                                          {QStringLiteral("Type"), 900, Qt::AlignHCenter},
                                          {QStringLiteral("Amount"), 1500, Qt::AlignRight}};

// Column 2 is a fixed text because no test needs it to differ by row. Amounts get two decimals, so
// 250.5 reads "250.50", and a column outside 0 to 3 gives an empty text.
QString cellOf(const Line& l, int column) {
    switch (column) {
    case 0: return QString::number(l.voucher);
    case 1: return l.name;
    case 2: return QStringLiteral("Rect");
    case 3: return QString::number(l.amount, 'f', 2);
    default: return {};
    }
}

std::vector<Line> threeLines() {
    return {{41, QStringLiteral("Cash"), 100}, {42, QStringLiteral("Bank"), 250.5}, {43, QStringLiteral("Dr. Rao"), 0.25}};
}

} // namespace

TEST(RowsList, ShowsTheRowsItHoldsWithHeadingsSidesAndHiddenColumns) {
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    list.setRows<Line>(threeLines(), cellOf);
    const QAbstractItemModel* m = list.model();
    ASSERT_EQ(m->rowCount(), 3);
    ASSERT_EQ(m->columnCount(), 4);
    EXPECT_EQ(list.objectName(), QStringLiteral("Lv1"));
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("Bank"));
    EXPECT_EQ(m->index(2, 3).data().toString(), QStringLiteral("0.25"));
    EXPECT_EQ(list.text(0, 0), QStringLiteral("41"));
    // Three rows have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(list.text(3, 0), QString()) << "a row past the end is empty, not a crash";
    EXPECT_EQ(list.text(0, 9), QString());
    EXPECT_TRUE(list.isColumnHidden(0));
    EXPECT_EQ(list.columnWidth(1), 200);
    EXPECT_TRUE(keepsDesignedWidths(&list));
    RowsList free(QStringLiteral("lv2"), kColumns, nullptr, RowsList::Widths::Free);
    EXPECT_TRUE(free.isColumnHidden(0));
    EXPECT_EQ(free.columnWidth(3), 100);
    EXPECT_FALSE(keepsDesignedWidths(&free)) << "a free list may be fitted and widened";

    // The side must be the same for a heading and its cells, and it is the column's horizontal
    // flag joined with AlignVCenter. A column that names no side answers with an invalid QVariant,
    // so the view falls back to its default.
    const struct {
        int column;
        QString header;
        QVariant side;  // invalid: the view's own left
    } cases[] = {{1, QStringLiteral("Name"), QVariant()},
                 {2, QStringLiteral("Type"), int(Qt::AlignHCenter | Qt::AlignVCenter)},
                 {3, QStringLiteral("Amount"), int(Qt::AlignRight | Qt::AlignVCenter)}};
    for (const auto& c : cases) {
        EXPECT_EQ(m->headerData(c.column, Qt::Horizontal).toString(), c.header);
        EXPECT_EQ(m->headerData(c.column, Qt::Horizontal, Qt::TextAlignmentRole), c.side) << c.column;
        EXPECT_EQ(m->index(0, c.column).data(Qt::TextAlignmentRole), c.side) << c.column;
    }
}

TEST(RowsList, WritesACellOnlyWhenAskedAndKeepsOwnedRowsAlive) {
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    std::size_t written = 0;
    // The counter rises only inside the cell function, which makes each text written visible. A
    // million rows would show at once if filling, counting or sizing columns went through the
    // texts.
    list.setRows(1'000'000, [&written](std::size_t row, int column) {
        ++written;
        return QStringLiteral("%1/%2").arg(row).arg(column);
    });
    EXPECT_EQ(list.count(), 1'000'000);
    EXPECT_EQ(written, 0u) << "filling writes no texts: the list holds none of its own";
    EXPECT_EQ(list.text(999'999, 3), QStringLiteral("999999/3"));
    EXPECT_EQ(written, 1u);

    // Rows handed over are the list's: the caller's copy may go.
    {
        std::vector<Line> lines = threeLines();
        list.setRows<Line>(std::move(lines), cellOf);
    }
    EXPECT_EQ(list.text(2, 1), QStringLiteral("Dr. Rao"));
    // Ready-made texts replace the earlier rows altogether. This row has two cells for four
    // columns, so columns 2 and 3 must read as empty instead of running past its end.
    list.setTexts({{QStringLiteral("7"), QStringLiteral("Only")}});
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.text(0, 1), QStringLiteral("Only"));
    EXPECT_EQ(list.text(0, 3), QString()) << "a short text row leaves its last cells empty";
    list.clear();
    EXPECT_EQ(list.model()->rowCount(), 0);
}

TEST(RowsList, CurrentRowAndItsIdAfterEachFill) {
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    // The spy is attached before the first fill so that it also hears changes caused by filling,
    // not just those made by setCurrentRow.
    QSignalSpy moved(&list, &RowsList::currentRowChanged);
    list.setRows<Line>(threeLines(), cellOf);
    EXPECT_EQ(list.currentRow(), -1) << "no row is current unless the screen asks for the first";
    EXPECT_EQ(list.currentId(), 0);
    list.setCurrentRow(1);
    EXPECT_EQ(list.currentId(), 42);
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toInt(), 1);

    // Takes effect at the next fill, so it has to come before setRows here; row 0 is then current
    // and its id is 41.
    list.setFirstRowCurrent(true);
    list.setRows<Line>(threeLines(), cellOf);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(list.currentId(), 41);
    // An id function of the caller's takes the place of the voucher number: row 2 gives 2 * 10 + 5
    // = 25, not 43. With no current row the id is 0 all the same, as the end of the test checks.
    list.rows()->setId([](std::size_t row) { return qint64(row) * 10 + 5; });
    list.setCurrentRow(2);
    EXPECT_EQ(list.currentId(), 25);
    list.clear();
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(moved.last().at(0).toInt(), -1) << "an emptied list says nothing is current";
    EXPECT_EQ(list.currentId(), 0);
}

TEST(RowsList, EnterReturnAndDoubleClickOpenTheCurrentRow) {
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    list.resize(600, 300);
    list.show();
    // Row positions and key delivery depend on a window that is really on screen, so the test
    // stops here if it is not exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setFirstRowCurrent(true);
    list.setRows<Line>(threeLines(), cellOf);
    std::vector<int> opened;
    list.setOpener([&opened](int row) { opened.push_back(row); });

    // Return opens row 0, Down moves to row 1 and opens nothing, the keypad's Enter opens row 1,
    // and the double click opens row 2. That gives 0, 1, 2 in this order.
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Enter);
    // visualRect answers in viewport coordinates, so the double click has to be sent to the
    // viewport and not to the list itself.
    const QRect third = list.visualRect(list.model()->index(2, 1));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(opened, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.currentRow(), 2) << "the double-clicked row became the current one";
}

TEST(RowsList, AListOpenedByDoubleClickAloneLeavesEnterToTheWindow) {
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    list.setFirstRowCurrent(true);
    list.setRows<Line>(threeLines(), cellOf);
    int opened = 0;
    list.setOpener([&opened](int) { ++opened; }, RowsList::WhenNone::SayNoRow, RowsList::OpensOn::DoubleClick);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // A new event starts out accepted. Cleared first, the flag tells afterwards whether the list
    // took the key.
    enter.ignore();
    QApplication::sendEvent(&list, &enter);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(enter.isAccepted());
    // Called directly, opening works whatever OpensOn says; that choice only decides which input
    // leads here.
    list.openCurrent();
    EXPECT_EQ(opened, 1);
}

TEST(RowsList, OpeningWithoutACurrentRowDoesWhatTheScreenChose) {
    // With no current row, SayNoRow shows one box and skips the opener, Nothing does neither, and
    // Ask calls the opener with -1. An opener used with Ask must therefore expect a negative row.
    const struct {
        RowsList::WhenNone none;
        int boxes;
        std::vector<int> opened;
    } cases[] = {{RowsList::WhenNone::SayNoRow, 1, {}}, {RowsList::WhenNone::Nothing, 0, {}}, {RowsList::WhenNone::Ask, 0, {-1}}};
    for (const auto& c : cases) {
        // Made anew for each case, so the count of boxes starts at zero, and in place before the
        // key is pressed.
        DialogScript boxes;
        RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
        std::vector<int> opened;
        list.setOpener([&opened](int row) { opened.push_back(row); }, c.none);
        QTest::keyClick(&list, Qt::Key_Return);
        EXPECT_EQ(boxes.shown.size(), c.boxes) << int(c.none);
        if (c.boxes) {
            EXPECT_EQ(boxes.lastText().trimmed(), QStringLiteral("There is no row to open"));
        }
        EXPECT_EQ(opened, c.opened) << int(c.none);
    }
}

TEST(RowsList, WithoutAnOpenerEnterIsTheViewsOwn) {
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    list.setRows<Line>(threeLines(), cellOf);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(&list, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "Enter goes on to the window (a default button) when the list opens nothing";
}

TEST(RowsList, ALookMakesLinesBoldOrColoured) {
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    list.setRows<Line>(threeLines(), cellOf);
    // The look is asked per row, column and role. An invalid QVariant leaves that role to the
    // view, so row 1 reports no font at all instead of a plain one.
    list.rows()->setLook([](std::size_t row, int, int role) -> QVariant {
        if (role == Qt::FontRole && row == 2) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::ForegroundRole && row == 0) return QColor(Qt::red);
        return {};
    });
    const QAbstractItemModel* m = list.model();
    EXPECT_TRUE(m->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->index(1, 1).data(Qt::FontRole).isValid());
    EXPECT_EQ(m->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

TEST(RowsList, ExportsTheRowsItShows) {
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    list.setRows<Line>(threeLines(), cellOf);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
    writeListToXlsx(list, path);
    const Sheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.text(0, 1), QStringLiteral("Name"));
    // Sheet rows count from 0 with the headings in row 0 and row 1 left empty, so list row r lands
    // in sheet row r + 2: "Cash" in 2, "Bank" in 3, "Dr. Rao" in 4.
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("Cash"));
    EXPECT_EQ(sheet.text(4, 1), QStringLiteral("Dr. Rao"));
    EXPECT_EQ(sheet.text(3, 3).toDouble(), 250.5);
}

TEST(RowsList, NothingOfTheOldRowsIsReadWhileTheViewsHearOfANewFill) {
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    std::vector<Line> lines = threeLines();
    // The cell borrows the vector by reference, and at() throws for a row that is gone, which
    // turns a late read of old rows into a failure the test can see.
    const auto cell = [&lines](std::size_t row, int column) { return cellOf(lines.at(row), column); };
    list.setRows(lines.size(), cell);
    // A view reading the rows as it hears of the reset, the rows a borrowed cell reads already fewer.
    QObject::connect(list.model(), &QAbstractItemModel::modelAboutToBeReset, &list, [&list] {
        for (int r = 0; r < list.model()->rowCount(); ++r) list.model()->index(r, 1).data();
    });
    // Shrunk before the refill: until the list drops its old count of three, a view asking for row
    // 1 or 2 would reach past the single line left. The refill must not let such a read through to
    // the cell function.
    lines.resize(1);
    EXPECT_NO_THROW(list.setRows(lines.size(), cell));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.text(0, 1), QStringLiteral("Cash"));
}
