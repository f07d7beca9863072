#include "admin/BackupRun.h"

#include "common/Worker.h"

#include <QPointer>
#include <QProgressBar>

namespace vantrel {

void runSnapshot(const SnapshotRequest& request, QWidget* window, QProgressBar* bar) {
    QPointer<QProgressBar> shown(bar);
    if (bar) {
        bar->setValue(0);
        bar->show();
    }
    // A busy year's file takes a while on a slow disk; the time-out only guards against a hang.
    WorkOptions options{QStringLiteral("Taking backup..."), 30 * 60 * 1000, true, window};
    if (bar) options.onProgress = [shown](int p) {
        if (shown) shown->setValue(p);
    };
    const auto r = Worker::wait<bool>(
        [request](const WorkProgress& progress) -> bool {
            takeSnapshot(request, progress);
            return true;
        },
        options);
    if (shown) shown->hide();
    if (!r.ok()) throw SnapshotError(r.timedOut ? 1 : 75, r.error);
}

} // namespace vantrel
