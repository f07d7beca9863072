/*
 * Measures the columns of lists and grids and widens their windows to show them. Views marked by
 * keepDesignedWidths are left out of the widening. For the rest, the shortfall between columns and
 * viewport is added to the view's minimum width and then to its child window, within the width of
 * the desk.
 */
#include "common/ColumnWidths.h"

#include "common/SharedRoutinesWidgets.h"
#include "ui/EditGrid.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

const char* const kDesignedWidths = "designedWidths";

} // namespace

void keepDesignedWidths(QAbstractScrollArea* view) { view->setProperty(kDesignedWidths, true); }

// A view that was never marked has no such property, which reads as false.
bool keepsDesignedWidths(const QWidget* view) { return view && view->property(kDesignedWidths).toBool(); }

void setDesignedWidths(QTreeView* list, const std::vector<int>& twips, int first) {
    // Off before any column hides: a trailing hidden column would otherwise still count in the
    // header's length and leave a scroll bar with nothing to scroll.
    list->header()->setStretchLastSection(false);
    for (int i = 0; i < int(twips.size()); ++i) {
        // 900 twips make 60 pixels. Whole-number division turns anything under 15 twips into 0,
        // which hides the column.
        const int px = twips[size_t(i)] / 15;
        if (px == 0) {
            list->setColumnHidden(first + i, true);
            continue;
        }
        // A narrow column (a tick box's) is no wider than given.
        if (px < list->header()->minimumSectionSize()) list->header()->setMinimumSectionSize(px);
        // Shows a column again that an earlier call may have hidden.
        list->setColumnHidden(first + i, false);
        list->setColumnWidth(first + i, px);
    }
    keepDesignedWidths(list);
}

int shownColumnsWidth(const QAbstractScrollArea* view) {
    if (const auto* list = qobject_cast<const QTreeView*>(view)) {
        const QHeaderView* h = list->header();
        int wide = 0;
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i)) wide += h->sectionSize(i);
        return wide;
    }
    if (const auto* grid = qobject_cast<const EditGrid*>(view)) {
        double twips = 0;  // a hidden column has no width
        for (int i = 0; i < grid->Cols(); ++i) twips += grid->ColWidth(i);
        // Rounded up, so that a part of a pixel does not leave the last column cut off.
        return int(std::ceil(twips / 15)) + grid->RowNumberWidth();
    }
    return 0;
}

void widenForListColumns(QMdiSubWindow* sub, const QWidget* desk) {
    int grow = 0;
    for (QAbstractScrollArea* view : sub->widget()->findChildren<QAbstractScrollArea*>()) {
        if (!view->isVisibleTo(sub) || keepsDesignedWidths(view)) continue;
        const int missing = shownColumnsWidth(view) - view->viewport()->width();
        if (missing <= 0) continue;
        const int room = std::max(0, desk->width() - sub->width());
        // With columns of 620 pixels in a viewport of 500, 120 are missing; a scroll bar of 17
        // makes 137, but if the desk has only 100 to spare, the view grows by 100.
        const int more = std::min(missing + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent), room);
        view->setMinimumWidth(view->width() + more);
        // The window grows by the largest need among its views, not by their sum.
        grow = std::max(grow, more);
    }
    if (grow > 0) sub->resize(std::min(sub->width() + grow, desk->width()), sub->height());
}

void widenForListColumns(QWidget* screen) {
    // Climbs to the nearest enclosing child window and stops there; a null screen, or one outside
    // such a window, changes nothing.
    for (QWidget* p = screen ? screen->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            if (QMdiArea* area = sub->mdiArea()) widenForListColumns(sub, area->viewport());
            return;
        }
}

void widenToCells(QTreeView* list) {
    // The columns must take their new widths first, as the next call measures them.
    widenColumnsToCells(list);
    widenForListColumns(list);
}

} // namespace vantrel
