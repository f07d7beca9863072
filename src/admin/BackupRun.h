#pragma once
// Runs a snapshot on a worker while the window keeps painting and its progress bar moves; no key or
// click acts on the windows until it has ended (see common/Worker.h).

#include "admin/Snapshot.h"

class QProgressBar;
class QWidget;

namespace vantrel {

// Waits for the snapshot in a local event loop; throws SnapshotError (or the worker's failure as
// an Error) when it did not stand complete.
void runSnapshot(const SnapshotRequest& request, QWidget* window, QProgressBar* bar);

} // namespace vantrel
