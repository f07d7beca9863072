#pragma once
// A company list as wide as its shown columns, with room for the scroll bar of a long list.

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

namespace vantrel {

inline void fitListToColumns(QTreeWidget* list) {
    int shown = 0;
    for (int i = 0; i < list->columnCount(); ++i)
        if (!list->isColumnHidden(i)) shown += list->columnWidth(i);
    list->setMinimumWidth(shown + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * list->frameWidth() + 2);
}

} // namespace vantrel
