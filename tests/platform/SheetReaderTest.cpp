/*
 * Builds workbooks in a temporary folder and checks which ones the reader refuses, in what words
 * and at what cost in memory. Each bad path goes through one helper that turns a thrown SheetError
 * into its text, so a case is a comparison of messages. Memory growth is measured around that same
 * call, because a reader that first took the declared size could still give the right words.
 */
#include "BadWorkbooks.h"
#include "PlantedNames.h"
#include "platform/SheetReader.h"

#include <QTemporaryDir>

using namespace vantrel;

namespace {

// An empty result means the read succeeded, so a bad workbook that is accepted fails the
// comparison with its message.
QString refusal(const QString& path) {
    try {
        readFirstSheet(path);
    } catch (const SheetError& e) {
        return e.description();
    }
    return {};
}

} // namespace

TEST(SheetReader, AWorkbookBeyondTheBoundsIsRefusedByNameWithoutTakingItsDeclaredSize) {
    QTemporaryDir dir;
    const QString edge = dir.filePath(QStringLiteral("edge.xlsx"));
    badbooks::cellsWorkbook(edge, {{QStringLiteral("B4"), QStringLiteral("near")}, {QStringLiteral("XFD1048576"), QStringLiteral("corner")}});
    const QString farColumn = dir.filePath(QStringLiteral("column.xlsx"));
    badbooks::cellsWorkbook(farColumn, {{QStringLiteral("XFE1"), QStringLiteral("x")}});
    const QString longRow = dir.filePath(QStringLiteral("digits.xlsx"));
    // Twenty nines exceed what 64 bits hold (about 1.8e19), so a row number that wrapped could
    // pass for a small one.
    badbooks::cellsWorkbook(longRow, {{QStringLiteral("A99999999999999999999"), QStringLiteral("x")}});
    const QString manyCells = dir.filePath(QStringLiteral("cells.xlsx"));
    {
        QByteArray cells;
        // The extra row puts the count over the limit whatever the remainder: a limit of 10 would
        // give 3 rows and 12 cells.
        for (int r = 1; r <= kMaxSheetCells / 4 + 1; ++r)
            for (const char* c : {"A", "B", "C", "D"}) cells += "<c r=\"" + QByteArray(c) + QByteArray::number(r) + "\"/>";
        badbooks::sheetWorkbook(manyCells, cells);
    }
    struct Case {
        QString path;
        QString message;
    };
    std::vector<Case> cases = {{farColumn, QStringLiteral("'column.xlsx' is too large to be imported.")},
                               {longRow, QStringLiteral("'digits.xlsx' is too large to be imported.")},
                               {manyCells, QStringLiteral("'cells.xlsx' is too large to be imported.")}};
    for (const badbooks::Bad& b : badbooks::unreadableWorkbooks(dir.path(), QStringLiteral("B"))) cases.push_back({b.path, b.message});
    for (const Case& c : cases) {
        QString message;
        const long grown = badbooks::peakGrowthMiB([&] { message = refusal(c.path); });
        EXPECT_EQ(message, c.message);
        EXPECT_LT(grown, 256) << c.path.toStdString();
    }

    // The workbook's own last row and column are read, and the rows between cost nothing.
    const Sheet sheet = readFirstSheet(edge);
    EXPECT_EQ(sheet.lastRow(), kMaxSheetRows - 1);
    EXPECT_EQ(sheet.text(kMaxSheetRows - 1, kMaxSheetColumns - 1), QStringLiteral("corner"));
    EXPECT_EQ(sheet.cellCount(), 2);
    // Rows count from zero, so B4 is on row 3; -1 says that no used row is left.
    EXPECT_EQ(sheet.nextUsedRow(0), 3);
    EXPECT_EQ(sheet.nextUsedRow(4), kMaxSheetRows - 1);
    EXPECT_EQ(sheet.nextUsedRow(kMaxSheetRows), -1);
}

// A file chosen for import may be anything another user put at its name: a pipe is refused at once.
TEST(SheetReader, APipeChosenForImportIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    planted::Pipe pipe(dir.filePath(QStringLiteral("visits.xlsx")));
    // Without the pipe, a merely missing file could give the same message and prove nothing.
    ASSERT_TRUE(pipe.made());
    EXPECT_EQ(refusal(dir.filePath(QStringLiteral("visits.xlsx"))), QStringLiteral("File not found"));
    EXPECT_FALSE(pipe.heldAReader());
}
