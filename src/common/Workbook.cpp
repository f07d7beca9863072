#include "common/Workbook.h"

#include "common/SharedRoutines.h"

#include <QFile>

namespace vantrel {

void checkXlsx(lxw_error rc) {
    if (rc != LXW_NO_ERROR) throw AppError(1004, QString::fromUtf8(lxw_strerror(rc)));
}

Workbook::Workbook(const QString& path) : path_(path), book_(workbook_new(QFile::encodeName(path).constData())) {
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
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(path_);
        checkXlsx(rc);
    }
}

} // namespace vantrel
