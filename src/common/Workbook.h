#pragma once
// A spreadsheet file being written: written whole by close() beside its place, in a folder of this
// user's own, and renamed into it (a link at the name is replaced, never written through). A
// workbook never closed (a failure while filling it) and a close that fails both remove the file,
// so no half-written sheet is left where the user will open it.
//
//   Workbook book(path);
//   lxw_worksheet* sheet = workbook_add_worksheet(book.get(), nullptr);
//   checkXlsx(worksheet_write_string(sheet, 0, 0, "Name", nullptr));
//   book.close();

#include <QString>

#include <memory>

#include <xlsxwriter.h>

namespace vantrel {

class StagedFile;

// AppError 1004 with the writer's reason for anything but success.
void checkXlsx(lxw_error rc);

class Workbook {
public:
    explicit Workbook(const QString& path);  // AppError 1004 when the file cannot be made
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }
    void close();

private:
    QString path_;
    std::unique_ptr<StagedFile> staged_;
    lxw_workbook* book_;
};

} // namespace vantrel
