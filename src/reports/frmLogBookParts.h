#pragma once
// Pieces the book windows are built from: their report lists and their rows of total boxes.
#include <QString>
#include <Qt>
#include <QStringList>

#include <utility>
#include <vector>

class QLineEdit;
class QProgressBar;
class QTreeView;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace vantrel {
class RowsList;
}

namespace vantrel::logbook {

// How a report list's columns take their widths (in pixels, 15 twips each; 0 hides a column).
enum class Columns {
    Designed,  // exactly as given; a list wider than its view scrolls
    // For a list given no widths of its own: the columns fill the view, so every column shows when
    // the window opens: an amount column (right-aligned cells) as wide as its widest figure; the text
    // columns as wide as their widest text where there is room (what is left shared in proportion to
    // the widths), else the narrow ones whole and the widest sharing the rest; none narrower than
    // its heading.
    Fitted,
};
// A striped report list. A heading stands on the side of its column's cells once rows are in;
// `sides` sets the headings of the amount (and centred) columns before the first load.
QTreeWidget* reportList(QWidget* parent, const QString& name, const QStringList& captions, const std::vector<int>& widths,
                        const std::vector<std::pair<int, Qt::Alignment>>& sides = {}, Columns columns = Columns::Designed);
// The same list over the rows a view read (a long one): each column's cells stand on the side
// `sides` gives its heading.
RowsList* reportRows(QWidget* parent, const QString& name, const QStringList& captions, const std::vector<int>& widths,
                     const std::vector<std::pair<int, Qt::Alignment>>& sides = {}, Columns columns = Columns::Designed);
// The same for a list made elsewhere.
void designedColumns(QTreeView* list, const std::vector<int>& widths);
void fitColumnsToView(QTreeView* list, const std::vector<int>& widths);
// A read-only box of a total, right-aligned, wide enough for the largest figure of the books
// (twelve digits with paise, grouped, with its side).
QLineEdit* totalBox(QWidget* parent, const QString& name);
// The progress bar "ProgressBar1" of a book window, hidden until a load shows it; it keeps its room
// in its row while hidden, so that nothing moves when it shows.
QProgressBar* loadProgressBar(QWidget* parent);
// Labelled read-only boxes in a row under a list: (box, (object name, caption)).
void boxRow(QVBoxLayout* layout, QWidget* parent, const std::vector<std::pair<QLineEdit**, std::pair<const char*, const char*>>>& boxes);

} // namespace vantrel::logbook
