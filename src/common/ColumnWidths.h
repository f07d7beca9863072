#pragma once
// How wide a list or grid must be to show all of its columns.

class QAbstractScrollArea;

namespace vantrel {

// Pixels the shown columns of a tree list or an edit grid take; 0 for any other view.
int shownColumnsWidth(const QAbstractScrollArea* view);

} // namespace vantrel
