#include "admin/BackupRun.h"

#include "common/Worker.h"

#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>

namespace vantrel {

void runSnapshot(const SnapshotRequest& request, QWidget* window, QProgressBar* bar) {
    QPointer<QProgressBar> shown(bar);
    if (bar) {
        bar->setValue(0);
        bar->show();
    }
    auto progress = [shown](int p) {
        // Called on the worker: the bar is moved by a queued call on the UI thread.
        QMetaObject::invokeMethod(
            shown.data(), [shown, p] { if (shown) shown->setValue(p); }, Qt::QueuedConnection);
    };
    // A busy year's file takes a while on a slow disk; the time-out only guards against a hang.
    const WorkOptions options{QStringLiteral("Taking backup..."), 30 * 60 * 1000, true, window};
    const auto r = Worker::wait<bool>(
        [request, progress, withBar = bar != nullptr]() -> bool {
            takeSnapshot(request, withBar ? SnapshotProgress(progress) : SnapshotProgress());
            return true;
        },
        options);
    if (bar) bar->hide();
    if (!r.ok()) throw SnapshotError(r.timedOut ? 1 : 75, r.error);
}

} // namespace vantrel
