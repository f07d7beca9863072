#include "common/ColumnWidths.h"

#include "ui/EditGrid.h"

#include <QHeaderView>
#include <QTreeView>

#include <cmath>

namespace vantrel {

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
        return int(std::ceil(twips / 15)) + grid->RowNumberWidth();
    }
    return 0;
}

} // namespace vantrel
