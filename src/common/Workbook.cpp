#include "common/Workbook.h"

#include "common/SharedRoutines.h"
#include "platform/OwnFiles.h"
#include "platform/PointNotation.h"

#include <QFile>

namespace vantrel {

void checkXlsx(lxw_error rc) {
    if (rc != LXW_NO_ERROR) throw AppError(1004, QString::fromUtf8(lxw_strerror(rc)));
}

namespace {

// The sheet writer writes only by name: it is given one in a folder of this user's own beside the
// file, and the finished sheet is renamed into the file's place.
std::unique_ptr<StagedFile> stagedFor(const QString& path) {
    try {
        return std::make_unique<StagedFile>(path);
    } catch (const Error&) {
        throw AppError(1004, QStringLiteral("Could not make the workbook '%1'.").arg(path));
    }
}

} // namespace

Workbook::Workbook(const QString& path) : path_(path), staged_(stagedFor(path)), book_(workbook_new(staged_->name().constData())) {
    if (!book_) throw AppError(1004, QStringLiteral("Could not make the workbook '%1'.").arg(path));
}

Workbook::~Workbook() {
    if (!book_) return;
    workbook_close(book_);
    QFile::remove(path_);
}

void Workbook::close() {
    if (!book_) return;
    lxw_workbook* book = book_;
    book_ = nullptr;
    // The sheet writer prints its figures, widths and margins with the C library.
    const PointNotationScope points;
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR || !staged_->place()) {
        QFile::remove(path_);
        checkXlsx(rc == LXW_NO_ERROR ? LXW_ERROR_CREATING_XLSX_FILE : rc);
    }
}

} // namespace vantrel
