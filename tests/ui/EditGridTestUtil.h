#pragma once
// Small helpers shared by the grid tests.

#include "ui/EditGrid.h"

#include <QStringList>
#include <QTest>

#include <memory>

namespace vantrel::testing_grid {

// A shown grid of a fixed size, so that its viewport has the size the figures assume.
inline std::unique_ptr<EditGrid> shownGrid(int width = 400, int height = 300) {
    auto g = std::make_unique<EditGrid>();
    g->setBorderStyle(0);
    g->resize(width, height);
    g->show();
    return g;
}

// Drawn, editable, and the active window with the focus, so that typed keys reach it; false when
// the window did not become active.
inline bool activeForKeys(EditGrid& g) {
    g.setRedraw(true);
    g.setAllowEdit(true);
    g.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&g);
    g.setFocus();
    return active;
}

// The texts of one column in display order.
inline QStringList columnTexts(const EditGrid& g, int col) {
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r) out << g.CellText(r, col);
    return out;
}

} // namespace vantrel::testing_grid
