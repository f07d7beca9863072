#include "common/SharedRoutines.h"
#include "common/Workbook.h"
#include "platform/SheetReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vantrel;

// A sheet is on disk only once it is written whole: a failure while filling it, or in writing it,
// leaves no file where the user would open it (nor an earlier file of that name).
TEST(Workbook, OnlyAWholeWorkbookIsLeftOnDisk) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    {
        Workbook book(path);
        checkXlsx(worksheet_write_string(workbook_add_worksheet(book.get(), nullptr), 0, 0, "Asha", nullptr));
        book.close();
    }
    EXPECT_EQ(readFirstSheet(path).text(0, 0), QStringLiteral("Asha"));

    try {
        Workbook book(path);
        lxw_worksheet* sheet = workbook_add_worksheet(book.get(), nullptr);
        checkXlsx(worksheet_write_string(sheet, 0, 0, "Binu", nullptr));
        checkXlsx(worksheet_write_string(sheet, LXW_ROW_MAX, 0, "past the last row", nullptr));
        book.close();
        ADD_FAILURE() << "a row past the sheet's last was written";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 1004);
    }
    EXPECT_FALSE(QFile::exists(path));

    try {
        Workbook book(dir.filePath(QStringLiteral("no such folder/list.xlsx")));
        book.close();
        ADD_FAILURE() << "written into a folder that is not there";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 1004);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no such folder/list.xlsx"))));
}
