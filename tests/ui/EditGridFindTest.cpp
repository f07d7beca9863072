// Export, filter and find, block formatting, and rows or columns that do not exist.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace vantrel;

namespace {

// A file that cannot be opened comes back as the text "(unreadable)", so a missing export shows up
// in the comparison as itself and not as an empty file. It is opened without text mode, which
// keeps every \r\n as written.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Tabs split each string into the two columns, and rows count from 0: apple 0, Banana 1, avocado
// 2, Cherry 3, apricot 4. The tests below rely on these numbers, on the mixed capitals and on the
// rows not being in alphabetical order, so a change here shifts their expected values.
std::unique_ptr<EditGrid> names() {
    auto g = std::make_unique<EditGrid>();
    g->AddColumn(QStringLiteral("Name"));
    g->AddColumn(QStringLiteral("Fee"), 500, 6, GridType::Number);
    for (const char* r : {"apple\t1", "Banana\t2", "avocado\t3", "Cherry\t4", "apricot\t5"})
        g->AddItem(QString::fromUtf8(r));
    return g;
}

} // namespace

TEST(EditGridExport, CommasBecomeBlanksAndTheTotalsLineEndsTheFile) {
    EditGrid g;
    g.setCaption(QStringLiteral("Day book, March"));
    g.AddColumn(QStringLiteral("Narration, long"));
    g.AddColumn(QStringLiteral("Amount"), 500, 6, GridType::Number);
    // The last argument, false, hides the column. That is why it appears only in the export at the
    // end of this test, which asks for hidden columns too.
    g.AddColumn(QStringLiteral("Hidden"), 500, 4, 0, {}, {}, 4, false, 0, false);
    for (const char* row : {"Cash, by hand\t1\ts", "plain\t2\ts", "x\t3\ts", "y\t4\ts", "z\t5\ts"})
        g.AddItem(QString::fromUtf8(row));
    g.setTotalsLineShow(true);
    // Column 0 gets no caption, so the totals line in the file opens with a bare comma. A caption
    // stands before the figure with a blank between, as in "Total 15", while the text column gives
    // its caption alone.
    g.setTotalsLineCaption(1, QStringLiteral("Total"));
    g.setTotalsLineCaption(2, QStringLiteral("n/a"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DayBook.csv"));
    // Each field is followed by a comma, the last one included, so a row ends in ",\r\n". The
    // comma inside "Cash, by hand" turns into a blank beside the blank already there, which gives
    // two.
    const QByteArray rows = "Cash  by hand,1,\r\nplain,2,\r\nx,3,\r\ny,4,\r\nz,5,\r\n";
    struct Case {
        const char* what;
        bool visibleColsOnly;
        bool average;
        QByteArray want;
    };
    // The amounts 1 to 5 add up to 15, and 15 over five rows averages 3. The totals line is the
    // last of the file and has no line break after it.
    const Case cases[] = {
        {"hidden column left out, sum", true, false,
         "Day book, March\r\nNarration  long,Amount,\r\n" + rows + ",Total 15,"},
        {"averaged over the rows, as the painted line", true, true,
         "Day book, March\r\nNarration  long,Amount,\r\n" + rows + ",Total 3,"},
    };
    for (const Case& c : cases) {
        g.setTotalsLineColAvg(1, c.average);
        ASSERT_EQ(g.ExportGridTo(path, c.visibleColsOnly), QString()) << c.what;
        EXPECT_EQ(fileBytes(path), c.want) << c.what;
    }
    // The last case left averaging on. Without this the export below would end in "Total 3" and
    // not "Total 15".
    g.setTotalsLineColAvg(1, false);
    ASSERT_EQ(g.ExportGridTo(path, false), QString());
    EXPECT_EQ(fileBytes(path), "Day book, March\r\nNarration  long,Amount,Hidden,\r\nCash  by hand,1,s,\r\n"
                               "plain,2,s,\r\nx,3,s,\r\ny,4,s,\r\nz,5,s,\r\n,Total 15,n/a,")
        << "every column when hidden ones are asked for too";
}

// A message typed on several lines, or holding a tab, stays one line of the file: every row of the
// grid is one line, with its date and number beside it.
TEST(EditGridExport, EveryRowIsOneLineOfTheFile) {
    EditGrid g;
    g.setCaption(QStringLiteral("SMS Log\r\nMarch"));
    g.AddColumn(QStringLiteral("Date"));
    g.AddColumn(QStringLiteral("Mobile"));
    g.AddColumn(QStringLiteral("Message"));
    // A \r\n pair counts as one break and gives one blank, while a lone \n or \r gives one each. A
    // tab and the Unicode line separator U+2028 become blanks as well. In "500, paid" the comma's
    // blank joins the typed one, hence two.
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"Your visit is due\r\nKindly come at 10", "Your visit is due Kindly come at 10"},
        {"first\nsecond\rthird", "first second third"},
        {"fee\t500, paid", "fee 500  paid"},
        {"\u0930\u092E\u0947\u0936\u2028\u0915\u0941\u092E\u093E\u0930", "\u0930\u092E\u0947\u0936 \u0915\u0941\u092E\u093E\u0930"},
    };
    // The caption's own line break becomes a single blank too. The caption line carries no closing
    // comma, unlike the headings and the rows.
    QByteArray want = "SMS Log March\r\nDate,Mobile,Message,\r\n";
    int r = 0;
    for (const auto& c : cases) {
        g.AddItem(QStringLiteral("01-06-2025\t98765432%1").arg(r));
        // The message is set on its own because AddItem splits its text at tabs: "fee\t500, paid"
        // given there would be spread over two columns.
        g.setCellText(r, 2, QString::fromUtf8(c.typed));
        // The expected line is turned into the local 8-bit encoding, as the file is compared byte
        // for byte and one message is not in Latin letters.
        want += QStringLiteral("01-06-2025,98765432%1,%2,\r\n").arg(r).arg(QString::fromUtf8(c.written)).toLocal8Bit();
        ++r;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SMSLOG.csv"));
    ASSERT_EQ(g.ExportGridTo(path), QString());
    EXPECT_EQ(fileBytes(path), want);
}

// The file's averaged total is the figure the totals line shows on the screen, whatever the rows.
TEST(EditGridExport, TheAveragedTotalIsTheOneOnTheScreen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fees.csv"));
    // A zero still counts as a row: 10 + 20 + 30 + 40 + 0 is 100, and over five rows that is 20,
    // not 25. The pair 1 and 2 shows that the fraction is kept.
    const struct {
        QStringList values;
        const char* shown;
    } cases[] = {
        {{"10", "20", "30", "40", "0"}, "20"},
        {{"7"}, "7"},
        {{"1", "2"}, "1.5"},
    };
    for (const auto& c : cases) {
        EditGrid g;
        g.AddColumn(QStringLiteral("Fee"), 500, 6, GridType::Number);
        for (const QString& v : c.values) g.AddItem(v);
        g.setTotalsLineShow(true);
        g.setTotalsLineColAvg(0, true);
        // The screen's figure is pinned first, so the check of the file below compares against
        // what the totals line really shows.
        ASSERT_EQ(g.TotalsLineText(0), QString::fromLatin1(c.shown)) << c.values.join(' ').toStdString();
        ASSERT_EQ(g.ExportGridTo(path), QString());
        // The leading \r\n makes the figure the whole of the last line. Without it, a file ending
        // in "17," would pass for an average of 7.
        EXPECT_TRUE(fileBytes(path).endsWith("\r\n" + QByteArray(c.shown) + ",")) << fileBytes(path).toStdString();
    }
}

TEST(EditGridExport, CheckBoxesAsNumbersAndHiddenRows) {
    EditGrid g;
    g.AddColumn(QStringLiteral("Paid"), 500, 4, GridType::CheckBox);
    g.AddItem(QStringLiteral("True"));
    g.AddItem(QStringLiteral("False"));
    g.setRowVisible(1, false);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.csv"));
    ASSERT_EQ(g.ExportGridTo(path, true, true, false), QString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A ticked box is written as -1. The hidden row is not dropped but leaves an empty line, so
    // the file still has one line for each row.
    EXPECT_EQ(f.readAll(), QByteArray("Paid,\r\n-1,\r\n\r\n"));
}

// A desk whose home has no desktop folder yet still gets the file on its desktop, and the question
// that offers to open it.
TEST(EditGridExport, TheFileGoesToTheDesktopFolderEvenBeforeItExists) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // The home folder becomes an empty temporary one, so there is no Desktop in it when the export
    // starts.
    qputenv("HOME", home.path().toLocal8Bit());
    EditGrid g;
    g.AddColumn(QStringLiteral("User"));
    g.AddItem(QStringLiteral("admin"));
    QStringList boxes;
    QTimer answer;
    // ExportGrid does not return until its question is answered, so the answer has to come from a
    // timer that runs while the box is open. A tick that finds no box does nothing and leaves it
    // to the next one.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        boxes << box->text();
        box->done(QMessageBox::No);
    });
    answer.start(20);
    g.ExportGrid(QStringLiteral("Tracking"));
    // The old home is put back before the checks, so later tests do not inherit the temporary
    // folder.
    qputenv("HOME", oldHome);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("File Tracking.csv was saved to your desktop.\r\nDo you want to open it?")});
    EXPECT_EQ(fileBytes(home.filePath(QStringLiteral("Desktop/Tracking.csv"))), QByteArray("User,\r\nadmin,\r\n"));
}

TEST(EditGridFind, ModesOfFindItem) {
    auto g = names();
    struct Case {
        const char* text;
        int mode;
        bool matchCase;
        int start;
        int want;
    };
    // Fields are text, mode, match case, start row and expected row, with -1 for no match. With
    // start 3, "ap" passes over apple in row 0 and lands on apricot in row 4. A start of 99, past
    // the five rows, still finds apple in row 0. Empty text finds nothing.
    const Case cases[] = {
        {"banana", 0, false, 0, 1},  {"banana", 0, true, 0, -1}, {"AP", 5, false, 0, 0},
        {"AP", 5, true, 0, -1},      {"AV", 4, false, 0, 2},     {"ap", 4, false, 3, 4},
        {"rry", 6, false, 0, 3},     {"an", 2, false, 0, 1},     {"apple", 3, false, 0, -1},
        {"C", 1, false, 0, 3},       {"", 0, false, 0, -1},      {"apple", 0, false, 99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g->FindItem(QString::fromUtf8(c.text), 0, c.mode, c.matchCase, c.start), c.want)
            << c.text << " mode " << c.mode;
    g->setRowVisible(1, false);
    EXPECT_EQ(g->FindItem(QStringLiteral("banana"), 0), 1) << "hidden rows are found too";
}

TEST(EditGridFind, FiltersNarrowAndFilterOffShowsAll) {
    auto g = names();
    // Mode 5 looks at the beginning of the text and ignores case here: apple, avocado and apricot
    // stay, while Banana goes although it contains an a.
    g->FilterOn(QStringLiteral("A"), 0, 5);
    EXPECT_EQ(g->RowVisible(0), true);
    EXPECT_EQ(g->RowVisible(1), false);
    EXPECT_EQ(g->RowVisible(3), false);
    // Of the three rows left, avocado does not begin with "ap", so only rows 0 and 4 remain.
    g->FilterOn(QStringLiteral("AP"), 0, 5);
    EXPECT_EQ(g->RowVisible(2), false) << "filters narrow each other";
    EXPECT_EQ(g->RowVisible(4), true);
    g->FilterOn(QStringLiteral("x"), 0, 3, false, 99);
    EXPECT_EQ(g->RowVisible(4), true) << "a start past the last row changes nothing";
    // An argument that names no column still brings every row back.
    g->FilterOff(-4);
    for (int r = 0; r < g->Rows(); ++r) EXPECT_TRUE(g->RowVisible(r));
    // With start 3 only rows 3 and 4 are tested, and neither matches. The rows before the start
    // keep their state, so row 2 stays visible.
    g->FilterOn(QStringLiteral("x"), 0, 3, false, 3);
    EXPECT_TRUE(g->RowVisible(2));
    EXPECT_FALSE(g->RowVisible(3));
    EXPECT_FALSE(g->RowVisible(4));
}

TEST(EditGridFormat, FormatCellsByModeAndAlignmentByRowIndex) {
    auto g = names();
    // An end row of -1 stands for the last row. Mode 32 sets bold, and the string "1" switches it
    // on.
    g->FormatCells(0, -1, 1, 1, 32, QStringLiteral("1"));
    for (int r = 0; r < g->Rows(); ++r) EXPECT_TRUE(g->CellFontBold(r, 1));
    EXPECT_FALSE(g->CellFontBold(0, 0));
    g->FormatCells(0, -1, 0, 0, 33, QStringLiteral("1"));
    EXPECT_FALSE(g->CellFontBold(0, 0)) << "33 is no mode";
    // The block runs to row 10 and column 5 of a grid with five rows and two columns. The part
    // that exists is still formatted, up to the last cell.
    g->FormatCells(0, 10, 0, 5, 64, QStringLiteral("1"));
    EXPECT_TRUE(g->CellFontItalic(4, 1)) << "cells outside the grid are passed over";

    g->Sort(0, 2);
    ASSERT_EQ(g->CellText(0, 0), QStringLiteral("apple"));
    // Mode 512 sets the alignment and takes it from the last argument, so the string stays empty.
    g->FormatCells(1, 1, 0, 0, 512, {}, 6);
    EXPECT_EQ(g->CellAlignment(1, 0), 6) << "FormatCells takes display rows";
    g->FormatCellsAlignment(1, 1, 0, 0, 8);
    // Read from the row table directly, because CellAlignment goes by display row and the sort has
    // made the two orders differ. Entry 1 is Banana, the second row added.
    EXPECT_EQ(g->model().RowTable[1].Cells[0].Alignment, 8) << "FormatCellsAlignment takes rows as added";
    // Unlike FormatCells, which passes over cells outside the grid, this one raises an error for a
    // row that is not there.
    EXPECT_THROW(g->FormatCellsAlignment(7, 7), GridIndexError);
}

TEST(EditGridIndex, MembersWithoutNormalisingRaiseTheSameErrorForAMissingRowOrColumn) {
    auto g = names();
    // The calls are wrapped so that each one raises inside its own try below. Rows run from 0 to 4
    // and columns from 0 to 1, so row 5 and column 2 are the first ones past the end.
    std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"CellFontBold", [&] { g->CellFontBold(5, 0); }},
        {"RowAdded", [&] { g->RowAdded(-2); }},
        {"ColWidth", [&] { g->ColWidth(3); }},
        {"TotalsLineCaption", [&] { g->TotalsLineCaption(2); }},
    };
    for (auto& [name, call] : calls) {
        try {
            call();
            ADD_FAILURE() << name << " raised nothing";
        } catch (const GridIndexError& e) {
            EXPECT_EQ(e.number(), GridIndexError::Number) << name;
            EXPECT_TRUE(e.description().contains(QLatin1String("does not exist"))) << name;
        }
    }
    // Setting the width of a column that does not exist is passed over.
    const float widths[] = {g->ColWidth(0), g->ColWidth(1)};
    for (int missing : {-1, 2, 3}) EXPECT_NO_THROW(g->setColWidth(missing, 100)) << missing;
    EXPECT_EQ(g->ColWidth(0), widths[0]);
    EXPECT_EQ(g->ColWidth(1), widths[1]);
}

TEST(EditGridIndex, NormalisingMembersTakeRowsOutOfRangeAsTheLastOrCurrentRow) {
    auto g = names();
    // Row 2 becomes the current row. From here on a negative row means row 2, and a row past the
    // end means row 4, the last: 5, 9 and 9999 all reach apricot, -7 and -5 reach avocado.
    g->RowColSet(2, -1);
    EXPECT_EQ(g->CellText(5, 0), QStringLiteral("apricot"));
    EXPECT_EQ(g->CellText(-7, 0), QStringLiteral("avocado"));
    EXPECT_EQ(g->CellTag(0, 7), QString()) << "a column past the last gives nothing";
    // Columns are not brought into range as rows are. This write is dropped, and the last check of
    // the test shows that column 0 was not hit in its place.
    g->setCellText(0, 2, QStringLiteral("x"));
    g->setCellFontBold(9, 0, true);
    EXPECT_TRUE(g->CellFontBold(4, 0));
    g->setRowTag(9999, QStringLiteral("t"));
    EXPECT_EQ(g->RowTag(4), QStringLiteral("t"));
    g->setRowData(-5, 1);
    EXPECT_EQ(g->RowData(2), 1);
    EXPECT_EQ(g->CellText(0, 0), QStringLiteral("apple")) << "a column past the last is not written";
}
