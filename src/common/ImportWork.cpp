#include "common/ImportWork.h"

#include "platform/Log.h"
#include "platform/SheetReader.h"

namespace vantrel {

std::optional<int> readSheetRowCount(QWidget* window, const QString& path, const QString& where) {
    // A workbook at the reader's limits takes most of a second to read.
    const WorkResult<std::optional<int>> r = Worker::wait<std::optional<int>>(
        [path, where]() -> std::optional<int> {
            try {
                return readFirstSheet(path).lastRow() + 1;
            } catch (const std::exception&) {
                logCaught(where);
                return std::nullopt;
            }
        },
        WorkOptions{QStringLiteral("Reading the workbook..."), 0, true, window});
    return r.ok() ? *r.value : std::nullopt;
}

} // namespace vantrel
