#include "common/SharedRoutinesExport.h"

#include "common/SharedRoutines.h"
#include "platform/Desktop.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTemporaryFile>

#include <xlsxwriter.h>

namespace vantrel {

namespace {
void check(lxw_error rc) {
    if (rc != LXW_NO_ERROR) throw AppError(1004, QString::fromUtf8(lxw_strerror(rc)));
}
} // namespace

void writeListToXlsx(const QAbstractItemModel& list, const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) throw AppError(1004, QStringLiteral("Could not make the workbook '%1'.").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    try {
        const int columns = list.columnCount();
        const int rows = list.rowCount();
        for (int c = 0; c < columns; ++c) {
            const QByteArray header = list.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toUtf8();
            check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header.constData(), nullptr));
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const QByteArray value = list.index(r, c).data(Qt::DisplayRole).toString().toUtf8();
                if (value.isEmpty()) continue;
                check(worksheet_write_string(sheet, static_cast<lxw_row_t>(r + 2), static_cast<lxw_col_t>(c),
                                             value.constData(), nullptr));
            }
        }
    } catch (...) {
        workbook_close(book);
        QFile::remove(path);
        throw;
    }
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(path);
        check(rc);
    }
}

QString ExportListViewToExcel(const QAbstractItemModel& list) {
    QTemporaryFile target(QDir::tempPath() + QStringLiteral("/List-XXXXXX.xlsx"));
    target.setAutoRemove(false);
    if (!target.open()) throw AppError(75, QStringLiteral("Path/File access error"));
    const QString path = target.fileName();
    target.close();
    writeListToXlsx(list, path);
    openExternal(path);
    return path;
}

} // namespace vantrel
