/*
 * Carries out the grid's public calls: filling it, reading and changing cells, selecting, sorting,
 * theming and storing settings, with the data itself kept in m_model. Rows and columns are shown
 * through the model's RowOrder and ColumnOrder, so moving one changes an order list and no cell.
 * Setters store a value, often announce it through notify, and then repaint or call
 * RefreshOrDefer. RefreshOrDefer lays the grid out at once while m_paintActive is set and
 * otherwise leaves pending marks, which setRedraw(true) works off. Clear switches both painting
 * flags off, so a caller that wants to go on painting has to restore them.
 */
#include "ui/EditGrid.h"
#include "ui/EditGridAccessible.h"

#include "platform/Numbers.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <cmath>
#include <stdexcept>

namespace vantrel {

namespace {

// Check box cells keep their state as these two words whatever the desk's language; CellValue
// compares against the same words when it reads them back.
QString booleanText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

// Puts each grid's entries under its own name: a grid saved as "Orders" keeps its first column's
// width under "Orders/W0" and its column count entry under "Orders/Count".
QString gridSettingKey(const QString& grid, const QString& key) { return grid + QLatin1Char('/') + key; }

} // namespace

// The order of the steps counts: the editor, the tip and the timers are made first, then the
// default settings, then the hooks and the scroll bar range. Clear and UpdateMetrics come last,
// when everything they may touch exists.
EditGrid::EditGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    // Qt does not erase the viewport before a paint event with this attribute, so the grid's own
    // painting has to cover all of it, the area beside and below the cells included.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The model asks for a custom comparison through this callback, and the grid passes the
    // question on as its own CustomSort signal.
    m_model.customSort = [this](bool& ascending, int& col, QString& v1, QString& v2, bool& swap) {
        emit CustomSort(ascending, col, v1, v2, swap);
    };
    m_autoScrollTimer = new QTimer(this);
    // At 25 ms a drag held at the edge scrolls up to 40 times a second. The direction is read anew
    // at each tick, so turning round needs no restart of the timer.
    m_autoScrollTimer->setInterval(25);
    connect(m_autoScrollTimer, &QTimer::timeout, this, [this] { DragAutoScroll(m_autoScrollDir); });
    // Without tracking, Qt reports mouse moves only while a button is held, and the hot header and
    // the cell tips could not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    // languageToString gives the language's English name on every desk, so the comparison does not
    // depend on how the system itself spells it.
    m_englishUser = GetInfo(0x1001) == QLatin1String("English");
    installEditGridAccessibility(this);

    // As a child of the viewport the editor is placed in the viewport's coordinates and is cut off
    // at its edges, so it cannot lie over the scroll bars.
    m_edit = new QLineEdit(viewport());
    m_edit->setObjectName(QStringLiteral("txtEdit"));
    m_edit->setFrame(false);
    m_edit->hide();
    // The filter lets the grid see the editor's events, its keys among them, before the line edit
    // handles them.
    m_edit->installEventFilter(this);
    // "<" and ">" columns keep their case also for pasted text.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString cased = editCase(t);
        if (cased == t) return;
        // setText moves the cursor to the end, so its place is read before and put back after;
        // otherwise typing in the middle of a text would jump to its end.
        const int at = m_edit->cursorPosition();
        // A text set by the program raises textChanged but not textEdited, so this handler does
        // not call itself.
        m_edit->setText(cased);
        m_edit->setCursorPosition(at);
    });

    // The ToolTip flag makes the label a window of its own, which can reach beyond the grid's
    // edges, while the grid stays its parent and deletes it.
    m_tip = new QLabel(this, Qt::ToolTip);
    m_tip->setObjectName(QStringLiteral("picToolTip"));
    m_tip->setFrameShape(QFrame::Box);
    m_tip->setLineWidth(1);
    m_tip->setAutoFillBackground(true);
    QPalette tipColours = m_tip->palette();
    tipColours.setColor(QPalette::Window, toQColor(TranslateColor(SystemColor(SysColor::InfoBackground))));
    tipColours.setColor(QPalette::WindowText, Qt::black);
    m_tip->setPalette(tipColours);
    // The pop-up only shows a text: it never takes the focus or the mouse from the grid.
    m_tip->setFocusPolicy(Qt::NoFocus);
    m_tip->setAttribute(Qt::WA_ShowWithoutActivating);
    m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tip->hide();
    m_tipTimer = new QTimer(this);
    m_tipTimer->setSingleShot(true);
    // Runs once for each wait. A cancel that came in meanwhile suppresses just this tip: the mark
    // is taken back either way, so the next wait is not affected by it.
    connect(m_tipTimer, &QTimer::timeout, this, [this] {
        m_tipWaiting = false;
        if (!m_tipCancel) ShowCellTip(m_mouseRow, m_mouseColPos);
        m_tipCancel = false;
    });

    InitProperties();
    // At run time the grid follows the desktop's visual style and handles these messages of its
    // window after the window's own handling.
    ApplyThemeColor();
    if (sc_Subclass(this))
        for (int msg : {GridMsg::KillFocus, GridMsg::SetFocus, GridMsg::MouseWheel, GridMsg::MouseMove, GridMsg::MouseLeave,
                        GridMsg::MouseHover, GridMsg::HScroll, GridMsg::VScroll, GridMsg::ThemeChanged})
            sc_WatchMsg(this, msg, 2);

    // An arrow of a bar steps as the grid's own line up and down do, past hidden rows and columns.
    for (QScrollBar* sb : {horizontalScrollBar(), verticalScrollBar()}) {
        const int bar = sb == horizontalScrollBar() ? 0 : 1;
        // Qt sends actionTriggered when the slider position has moved but the bar's value has not
        // yet followed. Setting the position here therefore replaces the one-unit step, and the
        // value changes only once, straight to the right row or column.
        connect(sb, &QAbstractSlider::actionTriggered, this, [this, sb, bar](int action) {
            if (action != QAbstractSlider::SliderSingleStepAdd && action != QAbstractSlider::SliderSingleStepSub) return;
            const int msg = bar == 0 ? GridMsg::HScroll : GridMsg::VScroll;
            // When the scroll message is wanted in neither form, Qt's own step of one unit stands.
            if (!hookWants(msg, true) && !hookWants(msg, false)) return;
            sb->setSliderPosition(lineStepTarget(bar, action == QAbstractSlider::SliderSingleStepSub, 1));
        });
    }
    // The window is live from the start: bars driven in row and column units.
    setSBStyle(1);
    // Bar 0 is the horizontal one and counts columns, bar 1 the vertical one and counts rows, so a
    // page step moves five of either.
    setSBLargeChange(0, 5);
    setSBLargeChange(1, 5);
    setSBMin(1, 0);
    setSBMin(0, 0);
    Clear();
    UpdateMetrics();
}

// The terminating mark is set before anything else is taken down. Then the window hooks go, the
// tip timer stops so that no tip opens any more, and both painting flags are switched off. The
// child widgets and timers are deleted by Qt with their parent.
EditGrid::~EditGrid() {
    m_terminating = true;
    sc_ReleaseAllWindows();
    m_tipTimer->stop();
    m_paintActive = false;
    m_redraw = false;
}

// ---- content ---------------------------------------------------------------------------------

int EditGrid::AddColumn(const QString& Caption, float Width, int Alignment, int DataType, const QString& Format,
                        const QString& InputFilter, int ImageAlignment, bool WordWrap, int Index, bool bVisible,
                        bool bLocked) {
    const int pos = m_model.addColumn(Caption, Width, Alignment, DataType, Format, InputFilter, ImageAlignment,
                                      WordWrap, Index, bVisible, bLocked);
    // The new column is the last entry of ColumnTable wherever Index puts it on the screen, so it
    // is found with back() and not through pos.
    GridColumn& c = m_model.ColumnTable.back();
    c.WidthPx = ToPixelsX(c.Width);
    // Without rows there are no cells to add, so the layout is all that has to follow.
    if (m_model.LastRow < 0) {
        RefreshOrDefer();
        return pos;
    }
    // Until each existing row has a cell for the new column, rows hold fewer cells than there are
    // columns; a paint in between would reach past their end.
    EnablePainting(false);
    m_model.extendRowsForNewColumn();
    EnablePainting(true);
    RefreshOrDefer();
    return pos;
}

int EditGrid::AddRow(const QString& vstrItem, int vRow, bool vbRowChecked, bool vbMarkAsNew, bool vbRowLocked,
                     bool vbRowVisible, int vRowData) {
    // A row needs at least one cell for its text, so a grid without columns first gets a single
    // one without a caption, as wide as the visible area.
    if (m_model.columnCount() == 0) AddColumn(QString(), float(VisibleWidth()), 4, 0, QString(), QString(), 4);
    const int pos = m_model.addRow(vstrItem, vRow, vbRowChecked, vbMarkAsNew, vbRowLocked, vbRowVisible, vRowData,
                                   m_defaultRowHeight);
    // Only with word wrap can a text need more than the default height the row was just given, so
    // only then is the row measured.
    if (m_p.AllowWordWrap) AutoRowHeight(pos);
    RefreshOrDefer();
    emit RowCountChanged();
    return pos;
}

// Removes the rows, keeps the columns, and drops each state that names a row or column or belongs
// to an edit. Both painting flags are off afterwards: RemoveRow and DeleteSelected save m_redraw
// before the call and put it back, so that the emptied grid still shows.
void EditGrid::Clear() {
    m_model.clearRows();
    m_pendingCol = -1;
    m_hotHeaderCol = -1;
    if (m_editPending) CancelEdit();
    // -1 stands for none. A press, drag or resize begun before the rows went would otherwise be
    // finished on a row or column it no longer fits.
    m_mouseDownRow = m_pressedHeaderCol = m_swapFromCol = m_dragFromCol = m_resizeCol = m_resizeRow = -1;
    StopAutoScroll();
    m_cellsChanged = false;
    m_redraw = false;
    m_paintActive = false;
    PaintGrid(true, false);
}

// Here the columns go too. Clear then finds an empty model and is called for the rest of its work:
// the mouse, edit and painting state.
void EditGrid::ClearAll() {
    m_model.clearAll();
    Clear();
}

QString EditGrid::CellText(int vRow, int vCol) const {
    if (!fixCell(vRow, vCol)) return {};
    return m_model.cellTextAt(vRow, vCol);
}

// The order is text, height, marks, paint: the height is measured from the new text. While
// painting is held nothing is drawn, so a long run of calls costs no paints.
void EditGrid::setCellText(int vRow, int vCol, const QString& text) {
    if (!fixCell(vRow, vCol)) return;
    m_model.replaceText(vRow, vCol, text);
    AutoRowHeight(vRow);
    MarkCellChanged(vRow, vCol);
    if (m_paintActive) repaint();
}

QVariant EditGrid::CellValue(int vRow, int vCol) const {
    if (!fixCell(vRow, vCol)) return {};
    const QStringView text = m_model.textAt(vRow, vCol).trimmed();
    // Outside check box columns the value is the number rVal reads from the text. In a check box
    // column empty text and "False" give false, "True" gives true, and a number counts as true
    // unless it is 0, so "-1" is true. Any other text, such as "maybe", gives an invalid value and
    // not false.
    if (column(vCol).DataType != GridType::CheckBox) return GridModel::rVal(text);
    if (text.isEmpty() || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok) return {};
    return v != 0;
}

void EditGrid::setCellValue(int vRow, int vCol, const QVariant& value) {
    const QString asText = value.typeId() == QMetaType::Bool ? booleanText(value.toBool()) : value.toString();
    setCellText(vRow, vCol, numberText(GridModel::rVal(asText)));
}

void EditGrid::DeleteSelected() {
    if (m_model.LastRow < 0) return;
    if (m_p.MultiSelect == 0) {
        RemoveItem(-1);
        return;
    }
    // One pass over the rows and one refresh at the end, however many rows go.
    if (m_editPending) CancelEdit();
    EnablePainting(false);
    // Nothing was selected: painting is switched on again and no signal is sent, since neither the
    // selection nor the row count has changed.
    if (m_model.removeSelectedRows() == 0) {
        EnablePainting(true);
        return;
    }
    if (m_model.LastRow < 0) {
        const bool redraw = m_redraw;
        Clear();
        m_redraw = redraw;
    } else {
        // With no current row, RowColSet treats row 0 as a real move even if the current row was 0
        // before, and so selects it. If row 0 is hidden, RowColSet stops early and the grid is
        // left without a current row.
        m_model.Row = -1;
        RowColSet(0, -1);
    }
    EnablePainting(true);
    RefreshOrDefer();
    emit SelectionChanged();
    emit RowCountChanged();
}

// Marks the cell, its row and the whole grid together, so a search for changes can stop at the
// first level that has none. The row and column are used unchecked: callers resolve them with
// fixCell before.
void EditGrid::MarkCellChanged(int vRow, int vCol) {
    GridRow& row = m_model.rowAt(vRow);
    GridModel::SetFlagBits(row.Cells[size_t(vCol)].Flags, GridBits::Changed, true);
    GridModel::SetFlagBits(row.Flags, GridBits::Changed, true);
    m_cellsChanged = true;
}

// ---- cells -----------------------------------------------------------------------------------

GridIndexError GridIndexError::row(int row, int rows) {
    return GridIndexError(Number, QStringLiteral("Row %1 does not exist: the grid has %2 rows.").arg(row).arg(rows));
}

GridIndexError GridIndexError::column(int col, int cols) {
    return GridIndexError(Number,
                          QStringLiteral("Column %1 does not exist: the grid has %2 columns.").arg(col).arg(cols));
}

// For the readers that must not guess: a column out of range throws here, while the methods built
// on fixCell return something empty or do nothing.
void EditGrid::checkCol(int vCol) const {
    if (!hasColumn(vCol)) throw GridIndexError::column(vCol, m_model.columnCount());
}

// Both numbers are passed by reference, so a caller has to go on with them as they stand after the
// call and not with the ones it was given. False means there is no cell to work on.
bool EditGrid::fixCell(int& vRow, int& vCol) const {
    return m_model.fixRef(vRow, vCol);
}

// Takes the column by its place on the screen and turns it into the stored one: with a ColumnOrder
// of 2, 0, 1 place 0 gives the cell of stored column 2. A row or column out of range throws.
const GridCell& EditGrid::cellByPos(int vRow, int displayCol) const {
    // LastRow is the last position and not a count, so the error text gets one more; an empty grid
    // has LastRow -1 and reports 0 rows.
    if (vRow < 0 || vRow > m_model.LastRow) throw GridIndexError::row(vRow, m_model.LastRow + 1);
    checkCol(displayCol);
    const int k = m_model.ColumnOrder[size_t(displayCol)];
    return m_model.rowAt(vRow).Cells[size_t(k)];
}

const CellFormat& EditGrid::formatByPos(int vRow, int displayCol) const {
    const GridCell& c = cellByPos(vRow, displayCol);
    // A negative FormatIndex marks a cell that has never been given a format. The readers of
    // colour, font name, hand pointer and image all come through here, so they throw for such a
    // cell and do not fall back to the grid's defaults.
    if (c.FormatIndex < 0)
        throw GridIndexError(GridIndexError::Number,
                             QStringLiteral("Cell %1, %2 has no format of its own.").arg(vRow).arg(displayCol));
    return m_model.CellFormats.at(size_t(c.FormatIndex));
}

// Takes the stored column as it is, without going through ColumnOrder as cellByPos does. The two
// give the same cell as long as no column has been moved.
const GridCell& EditGrid::cellByIndex(int vRow, int vCol) const {
    if (vRow < 0 || vRow > m_model.LastRow) throw GridIndexError::row(vRow, m_model.LastRow + 1);
    checkCol(vCol);
    return m_model.rowAt(vRow).Cells[size_t(vCol)];
}

void EditGrid::setCellFlag(int vRow, int vCol, int bit, bool on) {
    if (!fixCell(vRow, vCol)) return;
    GridModel::SetFlagBits(m_model.cellAt(vRow, vCol).Flags, bit, on);
    repaint();
}

// One way in for all cell formats: a font name travels in text, and colours, images and the hand
// pointer travel in number. applyCellFormat wants the stored row, hence the step through RowOrder.
void EditGrid::applyFormatAt(int vRow, int vCol, int attribute, OleColor number, const QString& text) {
    if (!fixCell(vRow, vCol)) return;
    m_model.applyCellFormat(m_model.RowOrder[size_t(vRow)], vCol, attribute, number, text);
    repaint();
}

int EditGrid::CellAlignment(int vRow, int vCol) const { return cellByPos(vRow, vCol).Alignment; }
void EditGrid::setCellAlignment(int vRow, int vCol, int value) {
    if (!fixCell(vRow, vCol)) return;
    m_model.cellAt(vRow, vCol).Alignment = qint16(value);
    repaint();
}
OleColor EditGrid::CellBackColor(int vRow, int vCol) const { return formatByPos(vRow, vCol).BackColor; }
void EditGrid::setCellBackColor(int vRow, int vCol, OleColor value) { applyFormatAt(vRow, vCol, FormatAttr::BackColor, value); }
bool EditGrid::CellChanged(int vRow, int vCol) const { return cellByPos(vRow, vCol).Flags & GridBits::Changed; }

bool EditGrid::CellChecked(int vRow, int vCol) const {
    if (!fixCell(vRow, vCol)) return false;
    return m_model.cellAt(vRow, vCol).Flags & GridBits::Checked;
}

void EditGrid::setCellChecked(int vRow, int vCol, bool value) {
    if (!fixCell(vRow, vCol)) return;
    GridCell& cell = m_model.cellAt(vRow, vCol);
    GridModel::SetFlagBits(cell.Flags, GridBits::Checked, value);
    // CellValue reads a check box cell from its text, so the text has to follow the flag here. It
    // is written straight to the row and not through setCellText, because the marks and the
    // repaint come below for all column types.
    if (column(vCol).DataType == GridType::CheckBox) {
        m_model.rowAt(vRow).setText(vCol, booleanText(value));
        AutoRowHeight(vRow);
    }
    MarkCellChanged(vRow, vCol);
    repaint();
}

bool EditGrid::CellFontBold(int vRow, int vCol) const { return cellByIndex(vRow, vCol).Flags & GridBits::Bold; }
void EditGrid::setCellFontBold(int vRow, int vCol, bool value) { setCellFlag(vRow, vCol, GridBits::Bold, value); }
bool EditGrid::CellFontItalic(int vRow, int vCol) const { return cellByIndex(vRow, vCol).Flags & GridBits::Italic; }
void EditGrid::setCellFontItalic(int vRow, int vCol, bool value) { setCellFlag(vRow, vCol, GridBits::Italic, value); }
bool EditGrid::CellFontUnderline(int vRow, int vCol) const {
    return cellByIndex(vRow, vCol).Flags & GridBits::Underline;
}
void EditGrid::setCellFontUnderline(int vRow, int vCol, bool value) { setCellFlag(vRow, vCol, GridBits::Underline, value); }
QString EditGrid::CellFontName(int vRow, int vCol) const { return formatByPos(vRow, vCol).FontName; }
void EditGrid::setCellFontName(int vRow, int vCol, const QString& value) {
    applyFormatAt(vRow, vCol, FormatAttr::FontName, 0, value);
}
OleColor EditGrid::CellForeColor(int vRow, int vCol) const { return formatByPos(vRow, vCol).ForeColor; }
void EditGrid::setCellForeColor(int vRow, int vCol, OleColor value) { applyFormatAt(vRow, vCol, FormatAttr::ForeColor, value); }
bool EditGrid::CellHandPointer(int vRow, int vCol) const { return formatByPos(vRow, vCol).HandPointer; }
void EditGrid::setCellHandPointer(int vRow, int vCol, bool value) {
    applyFormatAt(vRow, vCol, FormatAttr::HandPointer, value ? 1 : 0);
}
int EditGrid::CellImage(int vRow, int vCol) const { return formatByPos(vRow, vCol).Image; }

void EditGrid::setCellImage(int vRow, int vCol, const QVariant& value) {
    // Keys name images of the image list; without one, or without such a key, no image.
    bool numeric = false;
    // A number is taken as the image's index. Text made only of digits converts too, so a key such
    // as "12" counts as index 12 and is not looked up.
    int index = value.toInt(&numeric);
    if (!numeric) index = m_imageList ? m_imageList->indexOf(value.toString()) : 0;
    // The index travels in the argument that colours use and is first cut to 16 bits with its
    // sign: 70000 would arrive as 4464.
    applyFormatAt(vRow, vCol, FormatAttr::Image, OleColor(qint16(index)));
}

// In a Progress column the cell's Flags word is the percentage itself and not a set of bits;
// columns of any other type report 0.
int EditGrid::CellProgressValue(int vRow, int vCol) const {
    if (column(vCol).DataType != GridType::Progress) return 0;
    return cellByPos(vRow, vCol).Flags;
}

void EditGrid::setCellProgressValue(int vRow, int vCol, int value) {
    if (!fixCell(vRow, vCol)) return;
    if (column(vCol).DataType != GridType::Progress) return;
    // The whole word is replaced, and the value is held within 0 to 100, so 130 is kept as 100.
    m_model.cellAt(vRow, vCol).Flags = quint16(std::clamp(value, 0, 100));
    repaint();
}

QString EditGrid::CellTag(int vRow, int vCol) const {
    if (!fixCell(vRow, vCol)) return {};
    return m_model.rowAt(vRow).tag(vCol);
}

void EditGrid::setCellTag(int vRow, int vCol, const QString& value) {
    if (!fixCell(vRow, vCol)) return;
    m_model.rowAt(vRow).extras(vCol).Tag = value;
}

bool EditGrid::CellWordWrap(int vRow, int vCol) const { return cellByPos(vRow, vCol).Flags & GridBits::WordWrap; }
void EditGrid::setCellWordWrap(int vRow, int vCol, bool value) { setCellFlag(vRow, vCol, GridBits::WordWrap, value); }

void EditGrid::CellPicture(const QPixmap& picture, int vRow, int vCol) {
    if (!fixCell(vRow, vCol)) return;
    // A null picture is kept as an empty pointer, so CellPictureGet answers nullptr for it and a
    // caller needs only one test. No repaint is asked for here.
    m_model.rowAt(vRow).extras(vCol).Picture = picture.isNull() ? nullptr : std::make_shared<const QPixmap>(picture);
}

std::shared_ptr<const QPixmap> EditGrid::CellPictureGet(int vRow, int vCol) const {
    if (!fixCell(vRow, vCol)) return nullptr;
    return m_model.rowAt(vRow).picture(vCol);
}

// ---- columns ---------------------------------------------------------------------------------

int EditGrid::Col() const {
    // CurCol is a place on the screen, while the answer is the stored column. A grid without
    // columns gives 0, one with columns but no current cell gives -1.
    if (m_model.columnCount() == 0) return 0;
    if (m_model.CurCol < 0) return -1;
    return m_model.ColumnOrder.at(size_t(m_model.CurCol));
}

void EditGrid::setCol(int vCol) {
    RowColSet(-1, vCol);
    repaint();
}

void EditGrid::setColAlignment(int vCol, int value) { columnRef(vCol).Alignment = value; repaint(); }
void EditGrid::setColFormat(int vCol, const QString& value) { columnRef(vCol).Format = value; repaint(); }
void EditGrid::setColHeading(int vCol, const QString& value) { columnRef(vCol).Caption = value; repaint(); }
void EditGrid::setColImageAlignment(int vCol, int value) { columnRef(vCol).ImageAlignment = value; repaint(); }

bool EditGrid::ColLocked(int vCol) const {
    // -1 names no column, so it is answered before column() is asked. While m_colMoveRefused is
    // set, each column reads as locked, whatever its own flag says.
    if (vCol == -1 || m_colMoveRefused) return true;
    return column(vCol).Locked;
}

void EditGrid::setColLocked(int vCol, bool value) { columnRef(vCol).Locked = value; repaint(); }
void EditGrid::setColVisible(int vCol, bool value) {
    columnRef(vCol).Visible = value;
    // The editor of a column that goes out of sight would lie over its neighbour.
    if (!value && m_editPending && !editTargetValid()) CancelEdit();
    repaint();
}

void EditGrid::setColWidth(int vCol, float width) {
    // A column that does not exist takes no width; the grid only repaints.
    if (!hasColumn(vCol)) {
        repaint();
        return;
    }
    // Width keeps the caller's units and WidthPx the same width in pixels. The two have to be set
    // together, as AddColumn does, or layout and stored width drift apart.
    GridColumn& c = m_model.ColumnTable[size_t(vCol)];
    c.Width = width;
    c.WidthPx = ToPixelsX(width);
    // The editor lies at the pixel position of its cell, which moves when its own column or one
    // before it changes width.
    if (m_editPending) PlaceEditor();
    repaint();
}

void EditGrid::setColWordWrap(int vCol, bool value) {
    GridModel::SetFlagBits(columnRef(vCol).Flags, GridBits::WordWrap, value);
}

void EditGrid::BindControl(int vCol, QWidget* Ctrl, int MoveControl) {
    GridColumn& c = columnRef(vCol);
    c.BoundControl = Ctrl;
    c.MoveControl = quint16(MoveControl);
}

// ---- column layout ---------------------------------------------------------------------------

void EditGrid::ColWidthAutoSize(int vCol) {
    // Looks for the widest text in one column and sets the width to it with a little slack. Hidden
    // rows count too, and the order of the rows does not matter, so RowTable is read directly. A
    // column out of range is ignored.
    auto autoSize = [this](int c) {
        if (c < 0 || c >= m_model.columnCount()) return;
        const GridColumn& col = m_model.ColumnTable[size_t(c)];
        if (col.DataType == GridType::CheckBox) {
            setColWidth(c, 480);
            return;
        }
        // These columns keep the width they have, and so does each column of a grid without rows,
        // where there is no cell text to measure.
        if (col.DataType == GridType::Progress || col.DataType == GridType::Button || m_model.LastRow < 0) return;
        int w = 0;
        if (m_p.TotalsLineShow && col.DataType == GridType::Number) w = measureTextWidth(m_font, TotalsLineText(c));
        for (int r = 0; r <= m_model.LastRow; ++r) {
            const GridCell& cell = m_model.RowTable[size_t(r)].Cells[size_t(c)];
            // Measured in the font the cell is drawn with: its own family, if it has one, and its
            // bold, italic and underline flags, since bold text runs wider.
            QFont f = m_font;
            const QString name = m_model.formatOf(cell).FontName;
            if (!name.isEmpty()) f.setFamily(name);
            f.setBold(cell.Flags & GridBits::Bold);
            f.setItalic(cell.Flags & GridBits::Italic);
            f.setUnderline(cell.Flags & GridBits::Underline);
            // The text is measured as it is shown and not as it is stored: with the format
            // "#,##0.00" a stored 1234.5 needs the room of "1,234.50".
            int t = measureTextWidth(f, displayText(col, m_model.RowTable[size_t(r)].cellText(c)));
            if (m_metrics.HasImageList) {
                // The first column shows the image of the row, the others that of the cell, so the
                // image's width is added for whichever of the two applies.
                if ((c != 0 && m_model.formatOf(cell).Image != 0) || (c == 0 && m_model.RowTable[size_t(r)].Image != 0))
                    t += m_metrics.ImageWidth;
            }
            w = std::max(w, t);
        }
        const double T = TwipsPerPixelX();
        // The text is measured in pixels and the width kept in twips. At 15 twips to the pixel, a
        // text of 100 pixels gives (100 + 15) * 15 = 1725 twips, which is 115 pixels and leaves 15
        // to spare.
        setColWidth(c, float((w + T) * T));
    };
    if (vCol == -1) {
        for (int c = 0; c < m_model.columnCount(); ++c) autoSize(c);
    } else {
        autoSize(vCol);
    }
    // setColWidth leaves the scroll bars as they are, so they are brought up to date once here,
    // after the last column.
    UpdateScrollBars();
}

void EditGrid::ColForceFit() {
    // A grid not yet shown has no width of its own: the fit is made again when it shows.
    m_fitWhenShown = !isVisible();
    EnablePainting(false);
    if (m_model.columnCount() > 0) {
        qint32 sum = 0;
        for (const GridColumn& c : m_model.ColumnTable)
            if (c.Visible) sum = qint32(std::nearbyint(double(sum) + double(c.Width)));
        // A width for the row numbers has to be in place before the visible width is asked for
        // below, even if they have not been measured yet.
        if (m_p.ShowRowNumbers && m_rowNumberWidth == 0) m_rowNumberWidth = 19;
        // The sum is 0 when all columns are hidden or have no width; there is nothing to share out
        // then, and the division below would fail.
        if (sum != 0) {
            const double v = VisibleWidth();
            // All columns are scaled by one factor: visible widths of 1000 and 3000 in a room of
            // 6000 become 1500 and 4500. Hidden columns do not count in the sum but are scaled as
            // well, so they keep their proportion if they are shown later.
            for (int i = 0; i < m_model.columnCount(); ++i)
                setColWidth(i, float(double(m_model.ColumnTable[size_t(i)].Width) * v / sum));
        }
        // If the grid is held, no Refresh follows below; this mark then makes setRedraw(true)
        // measure it.
        m_metricsPending = true;
    }
    EnablePainting(true);
    if (m_redraw) Refresh();
}

void EditGrid::ColOrderSave(const QString& UniqueGridName) const {
    const int last = m_model.columnCount() - 1;
    // "Count" holds the last position and not the number of columns: three columns give "2",
    // followed by the entries 0 to 2, each naming the stored column shown at that place.
    Settings::set(gridSettingKey(UniqueGridName, QStringLiteral("Count")), QString::number(last));
    for (int p = 0; p <= last; ++p)
        Settings::set(gridSettingKey(UniqueGridName, QString::number(p)), QString::number(m_model.ColumnOrder[size_t(p)]));
}

void EditGrid::ColOrderLoad(const QString& UniqueGridName) {
    const int last = m_model.columnCount() - 1;
    const QString count = Settings::get(gridSettingKey(UniqueGridName, QStringLiteral("Count")), QString()).toString();
    // A saved order is used only if the grid still has as many columns as when it was saved;
    // otherwise the present order stays.
    if (boundedInt(std::nearbyint(GridModel::rVal(count))) != last) return;
    // The order is built here in full and handed to the model only once each entry has been
    // checked, so a bad entry leaves the present order untouched.
    std::vector<int> order(size_t(std::max(last + 1, 0)));
    std::vector<bool> seen(order.size(), false);
    for (int p = 0; p <= last; ++p) {
        // A missing entry counts as its own place, so position 1 falls back to column 1. If
        // another position has already taken that column, the whole order is refused below.
        const QString v = Settings::get(gridSettingKey(UniqueGridName, QString::number(p)), QString::number(p)).toString();
        const int k = boundedInt(std::nearbyint(GridModel::rVal(v)));
        // An order edited outside the program that is no permutation would point at missing columns.
        if (k < 0 || k > last || seen[size_t(k)]) return;
        seen[size_t(k)] = true;
        order[size_t(p)] = k;
    }
    m_model.ColumnOrder = order;
    RefreshOrDefer();
    emit ColumnOrderChanged(0, 0);
}

void EditGrid::ColOrderRestore(const QString&) {
    // With fewer than two columns there is only one order, so nothing changes and no signal is
    // sent.
    if (m_model.columnCount() < 2) return;
    for (int p = 0; p < m_model.columnCount(); ++p) m_model.ColumnOrder[size_t(p)] = p;
    RowColSet(-1, m_pendingCol);
    RefreshOrDefer();
    emit ColumnOrderChanged(0, 0);
}

void EditGrid::ColWidthsSave(const QString& UniqueGridName) const {
    // A plain number in the point notation ("5700.5"), read back the same on any desk.
    QLocale loc = QLocale::c();
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    // Widths are saved by stored column, as "W0", "W1" and so on, so they stay with their columns
    // when the order changes.
    for (int i = 0; i < m_model.columnCount(); ++i)
        Settings::set(gridSettingKey(UniqueGridName, QStringLiteral("W%1").arg(i)),
                      loc.toString(m_model.ColumnTable[size_t(i)].Width, 'g', 7));
}

void EditGrid::ColWidthsLoad(const QString& UniqueGridName) {
    for (int i = 0; i < m_model.columnCount(); ++i) {
        const QString key = gridSettingKey(UniqueGridName, QStringLiteral("W%1").arg(i));
        const QVariant v = Settings::get(key);
        // A column without a saved width keeps the one it has, so a column added since the last
        // save is not squeezed to nothing.
        if (!v.isValid()) continue;
        // Widths were once kept with the desk's decimal comma ("5700,5"); a comma before three digits
        // groups them ("1,234").
        static const QRegularExpression deskComma(QStringLiteral("^-?\\d+,(?:\\d{1,2}|\\d{4,})$"));
        QString width = v.toString();
        // Four or more digits after the comma cannot be a group of thousands either, so "12,3456"
        // is read as a decimal number too. The other texts go to rVal unchanged.
        if (deskComma.match(width).hasMatch()) width.replace(QLatin1Char(','), QLatin1Char('.'));
        setColWidth(i, float(GridModel::rVal(width)));
    }
}

// ---- rows ------------------------------------------------------------------------------------

bool EditGrid::fixRow(int& vRow) const {
    // Brings the row into range in place. A negative row means the current one, or the first if
    // none is current, and a row past the end becomes the last. With rows 0 to 4 and row 2
    // current, -1 gives 2 and 9 gives 4. It fails only for an empty grid.
    if (m_model.LastRow < 0) return false;
    if (vRow < 0) vRow = m_model.Row < 0 ? 0 : m_model.Row;
    if (vRow > m_model.LastRow) vRow = m_model.LastRow;
    return true;
}

int EditGrid::RowData(int vRow) const { return fixRow(vRow) ? m_model.rowAt(vRow).Data : 0; }
void EditGrid::setRowData(int vRow, int value) {
    if (fixRow(vRow)) m_model.rowAt(vRow).Data = value;
}
QString EditGrid::RowTag(int vRow) const { return fixRow(vRow) ? m_model.rowAt(vRow).rowTag() : QString(); }
void EditGrid::setRowTag(int vRow, const QString& value) {
    if (fixRow(vRow)) m_model.rowAt(vRow).setRowTag(value);
}
bool EditGrid::RowGroupHeader(int vRow) const { return fixRow(vRow) && m_model.rowAt(vRow).GroupHeader; }
void EditGrid::setRowGroupHeader(int vRow, bool value) {
    if (fixRow(vRow)) m_model.rowAt(vRow).GroupHeader = value;
}
bool EditGrid::RowVisible(int vRow) const { return fixRow(vRow) && m_model.rowAt(vRow).Visible; }

void EditGrid::setRowVisible(int vRow, bool value) {
    // Setting the state a row already has ends here, before the scroll bars are worked out again.
    if (!fixRow(vRow) || m_model.rowAt(vRow).Visible == value) return;
    m_model.setVisible(m_model.rowAt(vRow), value);
    if (!value && m_editPending && !editTargetValid()) CancelEdit();
    UpdateScrollBars();
    repaint();
}

float EditGrid::RowHeight(int vRow) const { return fixRow(vRow) ? float(m_model.rowAt(vRow).Height) : 0.0f; }

void EditGrid::setRowHeight(int vRow, float value) {
    if (!fixRow(vRow)) return;
    // -1 asks for the height the row's text needs. Other values are rounded to whole numbers, with
    // halves going to the even one, so 300.5 becomes 300.
    if (value == -1) AutoRowHeight(vRow);
    else m_model.setHeight(m_model.rowAt(vRow), int(std::nearbyint(value)));
    UpdateScrollBars();
    repaint();
}

QVariant EditGrid::RowImage(int vRow) const {
    if (!fixRow(vRow)) return {};
    const int image = m_model.rowAt(vRow).Image;
    // Zero or above is a plain image number. A negative one was set by key, so -3 is answered with
    // the key of image 3; without an image list the key cannot be found and the answer is empty.
    if (image >= 0) return image;
    return m_imageList ? QVariant(m_imageList->key(-image)) : QVariant();
}

void EditGrid::setRowImage(int vRow, const QVariant& value) {
    if (!fixRow(vRow)) return;
    bool numeric = false;
    int n = value.toInt(&numeric);
    if (!numeric) {
        // A key is kept as minus the number of its picture.
        n = m_imageList ? -m_imageList->indexOf(value.toString()) : 0;
        // indexOf answers 0 for a key it does not know, and without a list the number is 0 as
        // well; in both cases the row ends up with no image.
        if (n == 0) {
            m_model.rowAt(vRow).Image = 0;
            return;
        }
    }
    // Read before the new number is stored: the layout has to be redone only when an image appears
    // or goes, while one image in place of another needs just a repaint.
    const bool hadImage = m_model.rowAt(vRow).Image != 0;
    m_model.rowAt(vRow).Image = n;
    // The first row image moves the first column's text to the right.
    if (m_imageList && hadImage != (n != 0)) RefreshOrDefer();
    else repaint();
}

void EditGrid::setImageList(std::shared_ptr<const GridImageList> list) {
    m_imageList = std::move(list);
    RefreshOrDefer();
}

QVariant EditGrid::ExpandRowImage() const {
    if (m_expandRowImage < 0 && m_imageList) return m_imageList->key(-m_expandRowImage);
    return m_expandRowImage;
}

void EditGrid::setExpandRowImage(const QVariant& value) {
    bool numeric = false;
    const int n = value.toInt(&numeric);
    if (numeric) {
        m_expandRowImage = n;
    } else {
        // A key the list does not hold leaves the setting as it was.
        const int index = m_imageList ? m_imageList->indexOf(value.toString()) : 0;
        if (index == 0) return;
        m_expandRowImage = index;
    }
    repaint();
}

void EditGrid::drawListImage(QPainter& p, int index, int x, int y, bool selected) const {
    if (!m_imageList || index == 0) return;
    // Images set by key are kept as negative numbers, so the sign is dropped for drawing. The
    // selection colour is passed each time, but the selected style is chosen only if
    // ApplySelectionToImages is on.
    m_imageList->Draw(p, std::abs(index), x, y, selected && m_p.ApplySelectionToImages ? 2 : 1,
                      toQColor(TranslateColor(m_c.BackColorSel)));
}

bool EditGrid::RowChecked(int vRow) const { return fixRow(vRow) && (m_model.rowAt(vRow).Flags & GridBits::Checked); }
void EditGrid::setRowChecked(int vRow, bool value) {
    if (!fixRow(vRow)) return;
    GridModel::SetFlagBits(m_model.rowAt(vRow).Flags, GridBits::Checked, value);
    repaint();
}
bool EditGrid::RowSelected(int vRow) const { return fixRow(vRow) && (m_model.rowAt(vRow).Flags & GridBits::Selected); }
void EditGrid::setRowSelected(int vRow, bool value) {
    if (!fixRow(vRow)) return;
    m_model.setSelected(m_model.rowAt(vRow), value);
    repaint();
}

bool EditGrid::RowLocked(int vRow) const {
    // Unlike the other row flags, this one reads as true when in doubt: for an empty grid, and for
    // each row while m_rowMoveRefused is set.
    if (!fixRow(vRow) || m_rowMoveRefused) return true;
    return m_model.rowAt(vRow).Flags & GridBits::Locked;
}

void EditGrid::setRowLocked(int vRow, bool value) {
    if (!fixRow(vRow)) return;
    GridModel::SetFlagBits(m_model.rowAt(vRow).Flags, GridBits::Locked, value);
    repaint();
}

bool EditGrid::RowAdded(int vRow) const {
    // A row out of range throws here and is not moved into range as fixRow would do, so -1 does
    // not mean the current row. RowChanged keeps the same rule.
    if (vRow < 0 || vRow > m_model.LastRow) throw GridIndexError::row(vRow, m_model.LastRow + 1);
    return m_model.rowAt(vRow).Flags & GridBits::New;
}

bool EditGrid::RowChanged(int vRow) const {
    if (vRow < 0 || vRow > m_model.LastRow) throw GridIndexError::row(vRow, m_model.LastRow + 1);
    return m_model.rowAt(vRow).Flags & GridBits::Changed;
}

void EditGrid::setRowBackColor(int vRow, OleColor value) {
    if (!fixRow(vRow)) return;
    // The colour is written to each cell of the row, hidden columns included. The row number was
    // settled by fixRow before the loop, so all calls work on the same row.
    for (int c = 0; c < m_model.columnCount(); ++c) setCellBackColor(vRow, c, value);
    repaint();
}

void EditGrid::setRowForeColor(int vRow, OleColor value) {
    if (!fixRow(vRow)) return;
    for (int c = 0; c < m_model.columnCount(); ++c) setCellForeColor(vRow, c, value);
    repaint();
}

void EditGrid::setRowFontBold(int vRow, bool value) {
    if (!fixRow(vRow)) return;
    for (int c = 0; c < m_model.columnCount(); ++c) setCellFontBold(vRow, c, value);
    repaint();
}

void EditGrid::RemoveRow(int vRow) {
    if (m_model.LastRow < 0) return;
    // Only -1 stands for the current row. If there is none, the check below throws, as it does for
    // any other row that does not exist.
    if (vRow == -1) vRow = m_model.Row;
    if (vRow < 0 || vRow > m_model.LastRow) throw GridIndexError::row(vRow, m_model.LastRow + 1);
    if (m_editPending) CancelEdit();
    const GridModel::Removed gone = m_model.removeRow(vRow);
    if (gone.nowEmpty) {
        // Emptying the grid this way keeps the screen's painting switch: the row must vanish.
        const bool redraw = m_redraw;
        Clear();
        m_redraw = redraw;
    } else {
        if (gone.wasSelected) {
            // With multiple selection the selection has just become smaller, which is announced.
            // With single selection the row that moved up into the gap is selected instead, or the
            // last one: removing row 4 of 0 to 4 selects row 3.
            if (m_p.MultiSelect != 0) {
                emit SelectionChanged();
            } else {
                const int p = std::min(vRow, m_model.LastRow);
                m_model.setSelected(m_model.rowAt(p), true);
            }
        }
        // True only if the last row was removed, when no row has moved up into its place; the
        // current cell then steps one row up.
        if (vRow > m_model.LastRow) SetCurrentCell(m_model.Row - 1, m_model.CurCol, false, true);
    }
    EnablePainting(true);
    RefreshOrDefer();
    emit RowCountChanged();
}

// Moves the current cell, and with it the selection, to a row and a stored column. A column of -1
// leaves the column alone, and a negative row means the current one or else the first. A hidden
// column ends the move before anything changes; a hidden row ends it after the column has already
// been set.
void EditGrid::RowColSet(int lNewRow, int lNewCol) {
    try {
        int colPos = -1;
        if (lNewCol != -1) {
            if (!column(lNewCol).Visible) return;
            colPos = std::min(ColDisplayPos(lNewCol), m_model.columnCount() - 1);
            // CurCol and the horizontal bar both count places on the screen, so they get colPos
            // and not the stored column passed in.
            m_model.CurCol = colPos;
            setSBValue(0, colPos);
        }
        if (!fixRow(lNewRow)) return;
        if (!m_model.rowAt(lNewRow).Visible) return;
        bool selectionChanged = false;
        // The old selection is taken back only if the row changes, so moving along a row keeps a
        // selection of several rows.
        if (lNewRow != m_model.Row) {
            int from = -1, to = -1;
            selectionChanged = SelectRowRange(false, from, to);
        }
        SetCurrentCell(lNewRow, colPos, false, true);
        GridRow& row = m_model.rowAt(lNewRow);
        if (!(row.Flags & GridBits::Selected)) {
            m_model.setSelected(row, true);
            emit SelectionChanged();
            selectionChanged = true;
        }
        const bool moved = SetCurrentCell(lNewRow, colPos, true, true);
        if (moved || selectionChanged) {
            m_model.Row = lNewRow;
            // The view scrolls only when the row lies outside the visible range, so a move between
            // visible rows does not make the grid jump.
            if (lNewRow < m_rowFirstVisible || lNewRow > m_rowLastVisible) setSBValue(1, lNewRow);
            repaint();
        }
    } catch (const std::exception&) {
        // a column or row that does not exist ends the move quietly
        logCaught(QStringLiteral("grid: moving to row %1, column %2").arg(lNewRow).arg(lNewCol));
    }
}

void EditGrid::setMultiSelect(int value) {
    m_p.MultiSelect = value;
    notify("MultiSelect");
    // Back to single selection: the old selection is dropped, and RowColSet then selects the
    // current row alone, or the first one if none was current.
    if (value == 0) {
        int from = -1, to = -1;
        if (m_model.LastRow >= 0) SelectRowRange(false, from, to);
        RowColSet(-1, -1);
        RefreshOrDefer();
    }
}

void EditGrid::setRowCheckBoxes(bool value) {
    m_p.RowCheckBoxes = value;
    notify("CheckBoxes");
    RefreshOrDefer();
}

void EditGrid::RowUnSelect() {
    if (m_model.LastRow < 0) return;
    m_model.clearSelection();
    repaint();
}

// Holding the grid drops older pending marks; releasing it works off those set in the meantime, so
// any number of changes in between cost one layout. The scroll bars are updated before the
// measures are taken.
void EditGrid::setRedraw(bool value) {
    // A pass still waiting for its paint event is what the held grid goes on showing.
    if (!value) FlushPaint();
    m_paintActive = value;
    m_redraw = value;
    notify("Redraw");
    if (value) {
        if (m_scrollPending) UpdateScrollBars();
        if (m_metricsPending) {
            UpdateMetrics();
            repaint();
        }
    } else {
        m_metricsPending = false;
        m_scrollPending = false;
    }
    // The first scrolled column must not be a frozen one: with FreezeAtCol 1, columns 0 and 1 stay
    // in place and the bar starts at 2. With -1 nothing is frozen and the lowest value is 0.
    if (SBValue(0) < m_p.FreezeAtCol + 1) setSBValue(0, m_p.FreezeAtCol + 1);
}

void EditGrid::Refresh() {
    // Each measure a refresh takes would ask the screen's resolution again: it is asked for once.
    const bool holdsDpi = !m_dpiHeld;
    m_dpiHeld = true;
    // Only the call that took the hold gives it back, so a nested refresh leaves it to the outer
    // one. The guard also runs when measuring throws, and the kept resolution is reset along with
    // it.
    const auto release = qScopeGuard([this, holdsDpi] {
        if (!holdsDpi) return;
        m_dpiHeld = false;
        m_heldDpiX = m_heldDpiY = 0;
    });
    // Showing or hiding a bar resizes the viewport; the resize must not start another refresh.
    if (!m_inRefresh) {
        m_inRefresh = true;
        UpdateMetrics();
        UpdateScrollBars();
        m_inRefresh = false;
    }
    repaint();
}

void EditGrid::RefreshOrDefer() {
    if (m_paintActive) {
        Refresh();
    } else {
        // Both marks are set, since a change put off may touch row heights as well as the range of
        // the bars; setRedraw(true) looks at each of them.
        m_metricsPending = true;
        m_scrollPending = true;
    }
}

void EditGrid::setScaleUnits(int value) {
    m_p.ScaleUnits = value;
    notify("ScaleUnits");
}

// ---- selection and sorting -------------------------------------------------------------------

void EditGrid::SelectedClearAll() { m_model.clearSelection(); }

void EditGrid::setSearchColumn(int value) {
    m_p.SearchColumn = value;
    notify("SearchColumn");
}

bool EditGrid::SelectRowRange(bool on, int& rowFrom, int& rowTo) {
    if (m_model.LastRow < 0) return false;
    return m_model.selectRowRange(on, rowFrom, rowTo);
}

void EditGrid::Sort(int vCol1, int vCol1SortType, int vCol2, int vCol2SortType) {
    if (m_model.LastRow == -1) return;
    // An open edit is finished first, because sorting would move its row away from under the
    // editor. If its value is refused, the sort does not take place.
    if (!UpdateCell(false)) return;
    GridModel& m = m_model;
    // -1 keeps the column of the last sort. The lines below tidy the pair: a second column without
    // a first moves up to first place, and the same column given twice counts once.
    if (vCol1 != -1) m.SortCol1 = vCol1;
    if (vCol2 != -1) m.SortCol2 = vCol2;
    if (m.SortCol1 == -1 && m.SortCol2 != -1) {
        m.SortCol1 = m.SortCol2;
        m.SortCol2 = -1;
    } else if (m.SortCol1 == m.SortCol2) {
        m.SortCol2 = -1;
    }
    if (m.SortCol1 < 0 || m.SortCol1 >= m.columnCount()) {
        m.SortCol1 = -1;
        return;
    }
    if (m.SortCol2 >= m.columnCount()) m.SortCol2 = -1;

    GridColumn& primary = m.ColumnTable[size_t(m.SortCol1)];
    // Without a given direction each call moves on one step, from 0 to 2 to 1 and back to 0, so
    // the third call in a row brings back the order in which the rows were added.
    if (vCol1SortType == -1) {
        if (primary.SortState == 0) primary.SortState = 2;
        else if (primary.SortState == 2) primary.SortState = 1;
        else if (primary.SortState == 1) primary.SortState = 0;
    } else {
        primary.SortState = vCol1SortType;
    }
    // The second column follows the direction of the first unless it was given its own.
    if (m.SortCol2 != -1) m.ColumnTable[size_t(m.SortCol2)].SortState = vCol2SortType != -1 ? vCol2SortType : primary.SortState;

    // The current row is remembered by its stored number, because its position changes: if
    // position 3 shows stored row 7, the loop below makes the position that holds 7 afterwards the
    // current one. Without a current row, stored row 0 is used.
    const int keep = m.Row != -1 ? m.RowOrder[size_t(m.Row)] : 0;
    if (primary.SortState != 0) {
        m.sortRange(0, m.LastRow, m.SortCol1, primary.SortState);
        m.sortSecondKey();
    } else {
        // State 0 means unsorted, so both sort columns are forgotten too; otherwise a later call
        // with -1 would take them up again.
        m.restoreInsertionOrder();
        m.SortCol1 = -1;
        m.SortCol2 = -1;
    }
    for (int p = 0; p <= m.LastRow; ++p) {
        if (m.RowOrder[size_t(p)] == keep) {
            RowColSet(p, -1);
            break;
        }
    }
    emit SortComplete();
    repaint();
}

// ---- totals and row numbers ------------------------------------------------------------------

void EditGrid::setTotalsLineShow(bool value) {
    m_p.TotalsLineShow = value;
    notify("TotalsLineShow");
    repaint();
}

// A column that does not exist takes no caption or average and totals 0.
void EditGrid::setTotalsLineCaption(int Index, const QString& value) {
    if (!hasColumn(Index)) return;
    m_model.TotalsLineCols[size_t(Index)].Caption = value;
    repaint();
}

void EditGrid::setTotalsLineColAvg(int Index, bool value) {
    if (!hasColumn(Index)) return;
    m_model.TotalsLineCols[size_t(Index)].Avg = value;
    repaint();
}

double EditGrid::TotalsCol(int vCol) const {
    return hasColumn(vCol) ? m_model.columnTotal(vCol) : 0.0;
}

void EditGrid::setShowRowNumbers(bool value) {
    // While an edit is open the call is dropped and not put off: the setting stays as it was,
    // nothing is announced, and the caller has to ask again later.
    if (m_editPending) return;
    m_p.ShowRowNumbers = value;
    notify("ShowRowNumbers");
    repaint();
}

void EditGrid::setShowRowNumbersVary(bool value) {
    if (m_editPending) return;
    m_p.ShowRowNumbersVary = value;
    notify("ShowRowNumbersVary");
    repaint();
}

// ---- themes ----------------------------------------------------------------------------------

bool EditGrid::IsThemed() const {
    // The classic look is the plain Windows style; every other widget style draws header parts
    // the way a visual style would.
    const QStyle* look = style();
    return look && look->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

void EditGrid::DetectThemeName(bool themed) {
    if (!themed) {
        m_themeName = QStringLiteral("Classic");
        return;
    }
    const QString name = style()->name();
    m_themeName = name.isEmpty() ? QStringLiteral("Classic") : name;
}

// Gives 5, the custom preset, without visual styles and 0 for each theme name it does not know. It
// never returns 6, so following the desktop is resolved in a single step.
int EditGrid::ThemePresetFor(bool themed, const QString& themeName) {
    if (!themed) return 5;
    if (themeName == QLatin1String("Metallic")) return 1;
    if (themeName == QLatin1String("HomeStead")) return 2;
    return 0;
}

void EditGrid::ApplyThemeColor() { applyThemeColor(IsThemed()); }

void EditGrid::applyThemeColor(bool themed) {
    int preset = m_p.ThemeColor;
    if (preset == 6) {
        // Following the desktop: the preset of its colour scheme, the custom one without visual styles.
        DetectThemeName(themed);
        preset = ThemePresetFor(themed, m_themeName);
    }
    SetDefaultThemeColor(preset, m_c, m_p.FocusRowHighlightStyle);
    // The model's defaults are what cells without a format of their own go by, so they have to
    // follow the colours the preset has just set.
    m_model.Defaults.BackColor = m_c.BackColor;
    m_model.Defaults.ForeColor = m_c.ForeColor;
    applySurfaceLook();
}

void EditGrid::setThemeColor(int vData) {
    if (vData == m_p.ThemeColor) return;
    m_p.ThemeColor = vData;
    notify("ThemeColor");
    ApplyThemeColor();
    repaint();
}

void EditGrid::setThemeCustomColorFrom(OleColor new_ColorFrom) {
    const OleColor c = TranslateColor(new_ColorFrom);
    notify("ThemeColorFrom");
    // The colour is kept only while preset 5 itself is chosen. A grid that follows the desktop (6)
    // does not count, even if that leads to the custom preset. ThemeCustomColorTo keeps the same
    // rule.
    if (m_p.ThemeColor == 5) m_c.ThemeCustomColorFrom = c;
    Refresh();
}

void EditGrid::setThemeCustomColorTo(OleColor new_ColorTo) {
    const OleColor c = TranslateColor(new_ColorTo);
    notify("ThemeColorTo");
    if (m_p.ThemeColor == 5) m_c.ThemeCustomColorTo = c;
    Refresh();
}

void EditGrid::setThemeStyle(int value) {
    m_p.ThemeStyle = value;
    notify("ThemeStyle");
    repaint();
}

// ---- grid-wide settings ----------------------------------------------------------------------

void EditGrid::setAllowColumnDrag(bool v) {
    m_p.AllowColumnDrag = v;
    // Dragging and swapping exclude each other: turning one on turns the other off, without a
    // notification for that one. Turning one off leaves the other as it is.
    if (v) m_p.AllowColumnSwap = false;
    notify("ColumnDrag");
}

void EditGrid::setAllowColumnSwap(bool v) {
    m_p.AllowColumnSwap = v;
    if (v) m_p.AllowColumnDrag = false;
    notify("ColumnSwap");
}

void EditGrid::setAllowColumnHover(bool v) {
    m_p.AllowColumnHover = v;
    notify("HotHeaderTracking");
    if (!v) {
        m_hotHeaderCol = -1;
        repaint();
    }
}

void EditGrid::setAllowEdit(bool v) {
    m_p.AllowEdit = v;
    notify("Editable");
    // Turning editing on raises focus mode 0 to 2 and leaves any other mode alone. Turning editing
    // off does not bring the old mode back.
    if (v && m_p.FocusRectMode == 0) m_p.FocusRectMode = 2;
}

void EditGrid::setAllowWordWrap(bool v) { m_p.AllowWordWrap = v; notify("AllowWordWrap"); repaint(); }
void EditGrid::setAlphaBlendSelection(bool v) { m_p.AlphaBlendSelection = v; notify("AlphaBlendSelection"); RefreshOrDefer(); }
void EditGrid::setAppearance(int v) { m_p.Appearance = v; notify("Appearance"); applySurfaceLook(); }
void EditGrid::setApplySelectionToImages(bool v) { m_p.ApplySelectionToImages = v; notify("ApplySelectionToImages"); repaint(); }

void EditGrid::setBackColor(OleColor v) {
    m_c.BackColor = v;
    m_model.Defaults.BackColor = v;
    notify("BackColor");
    applySurfaceLook();
    repaint();
}

void EditGrid::setBackColorBkg(OleColor v) {
    m_c.BackColorBkg = v;
    notify("BackColorBkg");
    applySurfaceLook();
    RefreshOrDefer();
}

void EditGrid::setBackColorSel(OleColor v) { m_c.BackColorSel = v; notify("BackColorSel"); RefreshOrDefer(); }
void EditGrid::setBorderStyle(int v) { m_p.BorderStyle = v; notify("BorderStyle"); applySurfaceLook(); }
// A negative step falls back to 10, as it does in ReadProperties; 0 is kept as given.
void EditGrid::setCacheIncrement(int v) { m_model.CacheIncrement = v < 0 ? 10 : v; notify("CacheIncrement"); }

void EditGrid::setCaption(const QString& v) {
    m_p.Caption = v;
    notify("Caption");
    UpdateMetrics();
    RefreshOrDefer();
}

void EditGrid::setCaptionAlignment(int v) { m_p.CaptionAlignment = v; notify("CaptionAlignment"); RefreshOrDefer(); }
void EditGrid::setCellProgressBarColor(OleColor v) { m_p.CellProgressBarColor = v; notify("ProgressBarColor"); repaint(); }

void EditGrid::setColumnHeaderLines(int v) {
    // There is at least one header line: 0 and negative values become 1, and that correction is
    // not announced.
    if (v <= 0) {
        m_p.ColumnHeaderLines = 1;
    } else {
        m_p.ColumnHeaderLines = v;
        notify("ColumnHeaderLines");
    }
    UpdateMetrics();
    RefreshOrDefer();
}

void EditGrid::setColumnHeaders(bool v) {
    m_p.ColumnHeaders = v;
    notify("ShowColumnHeaders");
    UpdateMetrics();
    RefreshOrDefer();
}

void EditGrid::setDisplayEllipsis(bool v) {
    m_p.DisplayEllipsis = v;
    m_metrics.TextFlags = v ? GridText::WordEllipsis : 0;
    notify("DisplayEllipsis");
    RefreshOrDefer();
}

void EditGrid::setFocusRowHighlightKeepTextForecolor(bool v) {
    m_p.FocusRowHighlightKeepTextForecolor = v;
    notify("FocusRowHighlightKeepTextForecolor");
    ApplyThemeColor();
    RefreshOrDefer();
}

void EditGrid::setFocusRowHighlightStyle(int v) {
    m_p.FocusRowHighlightStyle = v;
    notify("FocusRowHighlightStyle");
    // The highlight style is one of the inputs SetDefaultThemeColor works with, so the colours are
    // derived again whenever it changes.
    ApplyThemeColor();
    RefreshOrDefer();
}

void EditGrid::setFont(const QFont& f) {
    m_font = f;
    m_model.Defaults.FontName = f.family();
    // This class has a setFont of its own that hides the inherited one, so the widget's font has
    // to be set through the base class by name.
    QAbstractScrollArea::setFont(f);
    notify("Font");
    UpdateMetrics();
    repaint();
}

void EditGrid::setFontHeader(const QFont& f) {
    m_fontHeader = f;
    notify("FontHeader");
    UpdateMetrics();
    repaint();
}

void EditGrid::setFreezeAtCol(int v) {
    m_p.FreezeAtCol = v;
    notify("FreezeAtCol");
    // The bar is only ever moved forward here: freezing up to column 2 lifts it to at least 3,
    // while a smaller value leaves the scrolled column where it is.
    if (SBValue(0) < v + 1) setSBValue(0, v + 1);
}

void EditGrid::setMinRowHeight(int v) {
    m_p.MinRowHeight = v;
    notify("MinRowHeight");
    // The old default height is thrown away before UpdateMetrics runs, so that it can be worked
    // out again under the new setting; AddRow gives it to each new row.
    m_defaultRowHeight = 0;
    UpdateMetrics();
    RefreshOrDefer();
}

void EditGrid::setMinVerticalOffset(int v) {
    m_p.MinVerticalOffset = v;
    notify("MinVerticalOffset");
    m_defaultRowHeight = 0;
    UpdateMetrics();
    RefreshOrDefer();
}

void EditGrid::applySurfaceLook() {
    // Appearance chooses between sunken and plain, but only with border style 1; with any other
    // style there is no frame and it has no effect.
    if (m_p.BorderStyle == 1) {
        setFrameShape(QFrame::StyledPanel);
        setFrameShadow(m_p.Appearance == 1 ? QFrame::Sunken : QFrame::Plain);
    } else {
        setFrameShape(QFrame::NoFrame);
    }
    QPalette pal = viewport()->palette();
    const OleColor bkg = TranslateColor(m_c.BackColorBkg);
    pal.setColor(QPalette::Window, toQColor(bkg));
    viewport()->setPalette(pal);
}

// ---- stored settings -------------------------------------------------------------------------

void EditGrid::InitProperties() {
    // The plain defaults come from the struct itself. The lines below fill in what depends on the
    // desktop: the fonts and the system colours.
    m_p = Props{};
    m_font = QApplication::font(this);
    m_fontHeader = m_font;
    m_model.CacheIncrement = 10;
    m_c = ThemeColors{};
    m_c.BackColor = SystemColor(SysColor::Window);
    m_c.BackColorBkg = SystemColor(SysColor::AppWorkspace);
    m_c.BackColorSel = SystemColor(SysColor::Highlight);
    m_c.ForeColor = SystemColor(SysColor::WindowText);
    m_c.ForeColorSel = SystemColor(SysColor::HighlightText);
    m_c.FocusRectColor = 0xFFFF;
    m_c.GridColor = 0xC0C0C0;
    m_c.ThemeCustomColorFrom = TranslateColor(0x404080);
    m_c.ThemeCustomColorTo = TranslateColor(0xC0E0FF);
    m_model.Defaults.FontName = m_font.family();
    // A new grid starts held: changes are noted but not laid out until painting is switched on,
    // which suits filling it right after it is made.
    m_redraw = false;
    m_paintActive = false;
    // A grid is placed anew where nothing is drawn with the desktop's visual style, so the style
    // theme leaves its colours as they are and saving it at once stores no colour.
    applyThemeColor(false);
    applySurfaceLook();
}

// Each value goes to the bag with its default, so one that equals it need not be stored. A value
// left out comes back as the default ReadProperties names, so a default changed here has to change
// there too.
void EditGrid::WriteProperties(GridPropertyBag& bag) const {
    const QFont ambient = QApplication::font(this);
    auto colour = [&bag](const char* key, OleColor v, OleColor def) {
        bag.write(QString::fromLatin1(key), QVariant::fromValue<uint>(v), QVariant::fromValue<uint>(def));
    };
    auto flag = [&bag](const char* key, bool v, bool def) { bag.write(QString::fromLatin1(key), v, def); };
    auto number = [&bag](const char* key, int v, int def) { bag.write(QString::fromLatin1(key), v, def); };
    // For settings that are written whatever their value, so they get no default to compare with;
    // ReadProperties has one for a bag that lacks them.
    auto always = [&bag](const char* key, bool v) { bag.writeAlways(QString::fromLatin1(key), v); };

    bag.write(QStringLiteral("Font"), m_font, ambient);
    bag.write(QStringLiteral("FontHeader"), m_fontHeader, ambient);
    flag("ApplySelectionToImages", m_p.ApplySelectionToImages, false);
    // Colours are stored as they stand, without TranslateColor: a system colour stays a reference
    // and takes the value of the desktop on which the grid is loaded.
    colour("BackColor", m_c.BackColor, SystemColor(5));
    colour("BackColorBkg", m_c.BackColorBkg, SystemColor(12));
    colour("BackColorEdit", m_p.BackColorEdit, SystemColor(24));
    colour("BackColorSel", m_c.BackColorSel, SystemColor(13));
    colour("ForeColor", m_c.ForeColor, SystemColor(8));
    colour("ForeColorEdit", m_p.ForeColorEdit, SystemColor(23));
    colour("ForeColorHdr", m_p.ForeColorHdr, SystemColor(8));
    colour("ForeColorSel", m_c.ForeColorSel, SystemColor(14));
    colour("BackColorEvenRows", m_p.BackColorEvenRows, 0xEDEBE0);
    flag("BackColorEvenRowsEnabled", m_p.BackColorEvenRowsEnabled, true);
    colour("CustomColorFrom", m_c.ThemeCustomColorFrom, 0x404080);
    colour("CustomColorTo", m_c.ThemeCustomColorTo, 0xC0E0FF);
    colour("GridColor", m_c.GridColor, 0xC0C0C0);
    colour("ProgressBarColor", m_p.CellProgressBarColor, 0x8080FF);
    flag("AlphaBlendSelection", m_p.AlphaBlendSelection, false);
    number("BorderStyle", m_p.BorderStyle, 1);
    flag("DisplayEllipsis", m_p.DisplayEllipsis, true);
    number("FocusRectMode", m_p.FocusRectMode, 0);
    colour("FocusRectColor", m_c.FocusRectColor, 0xFFFF);
    number("FocusRectStyle", m_p.FocusRectStyle, 1);
    number("GridLines", m_p.GridLines, 1);
    number("GridLineWidth", m_p.GridLineWidth, 1);
    number("ThemeColor", m_p.ThemeColor, 6);
    number("ThemeStyle", m_p.ThemeStyle, 2);
    flag("ShowColumnHeaders", m_p.ColumnHeaders, true);
    flag("CenterRowImage", m_p.CenterRowImage, true);
    number("ScrollBars", m_p.ScrollBars, 2);
    number("MinVerticalOffset", m_p.MinVerticalOffset, 2);
    number("ColumnHeaderLines", m_p.ColumnHeaderLines, 1);
    bag.write(QStringLiteral("Caption"), m_p.Caption, QString());
    number("CaptionAlignment", m_p.CaptionAlignment, 5);
    number("Appearance", m_p.Appearance, 1);
    always("ColumnHeaderSmall", m_p.ColumnHeaderSmall);
    number("ScrollBarStyle", m_p.ScrollBarStyle, 0);
    always("TotalsLineShow", m_p.TotalsLineShow);
    always("FocusRowHighlightKeepTextForecolor", m_p.FocusRowHighlightKeepTextForecolor);
    always("ShowRowNumbers", m_p.ShowRowNumbers);
    always("ShowRowNumbersVary", m_p.ShowRowNumbersVary);
    flag("AllowColumnResizing", m_p.AllowColumnResizing, false);
    flag("AllowRowResizing", m_p.AllowRowResizing, false);
    flag("AllowWordWrap", m_p.AllowWordWrap, false);
    flag("Checkboxes", m_p.RowCheckBoxes, false);
    // Some stored names differ from the members: AllowColumnSwap is "ColumnSwap" and AllowEdit is
    // "Editable". Saved settings are found by these names, so renaming one would lose the values
    // stored under it.
    flag("ColumnSwap", m_p.AllowColumnSwap, false);
    flag("ColumnDrag", m_p.AllowColumnDrag, false);
    flag("ColumnSort", m_p.AllowColumnSort, false);
    flag("Editable", m_p.AllowEdit, false);
    flag("AllowDelete", m_p.AllowDelete, false);
    flag("AllowInsert", m_p.AllowInsert, false);
    number("EditTrigger", m_p.EditTrigger, 52);
    number("EditMove", m_p.EditMove, 0);
    flag("FullRowSelect", m_p.FocusRowHighlight, true);
    number("FocusRowHighlightStyle", m_p.FocusRowHighlightStyle, 0);
    flag("HideSelection", m_p.FocusRectHide, false);
    flag("HotHeaderTracking", m_p.AllowColumnHover, true);
    number("MultiSelect", m_p.MultiSelect, 0);
    flag("ScrollTrack", m_p.ScrollTrack, true);
    flag("AutoToolTips", m_p.AutoToolTips, true);
    flag("Enabled", isEnabled(), true);
    number("FreezeAtCol", m_p.FreezeAtCol, -1);
    number("CacheIncrement", m_model.CacheIncrement, 10);
    flag("Enabled", m_p.KeyPressEnabled, true);
    number("MaxLineCount", m_p.MaxLineCount, 0);
    number("MinRowHeight", m_p.MinRowHeight, 0);
    number("ScaleUnits", m_p.ScaleUnits, 1);
    number("SearchColumn", m_p.SearchColumn, 0);
}

// Assigns most members directly and not through the setters, whose notifications and repaints
// would be wrong during loading. The theme, the frame, the bars and the measures follow at the
// end, once the values are in. The rows are cleared and painting is left held; the columns stay.
void EditGrid::ReadProperties(const GridPropertyBag& bag) {
    auto colour = [&bag](const char* key, OleColor def) {
        return OleColor(bag.read(QString::fromLatin1(key), QVariant::fromValue<uint>(def)).toUInt());
    };
    auto flag = [&bag](const char* key, bool def) { return bag.read(QString::fromLatin1(key), def).toBool(); };
    auto number = [&bag](const char* key, int def) { return bag.read(QString::fromLatin1(key), def).toInt(); };

    const QFont ambient = QApplication::font(this);
    m_font = bag.read(QStringLiteral("Font"), ambient).value<QFont>();
    QAbstractScrollArea::setFont(m_font);
    m_fontHeader = bag.read(QStringLiteral("FontHeader"), m_font).value<QFont>();
    m_model.Defaults.FontName = m_font.family();

    m_p.ApplySelectionToImages = flag("ApplySelectionToImages", false);
    m_c.BackColor = colour("BackColor", SystemColor(5));
    m_c.BackColorBkg = colour("BackColorBkg", SystemColor(12));
    m_p.BackColorEdit = colour("BackColorEdit", SystemColor(24));
    m_c.BackColorSel = colour("BackColorSel", SystemColor(13));
    m_c.ForeColor = colour("ForeColor", SystemColor(8));
    m_p.ForeColorEdit = colour("ForeColorEdit", SystemColor(23));
    m_p.ForeColorHdr = colour("ForeColorHdr", SystemColor(8));
    m_c.ForeColorSel = colour("ForeColorSel", SystemColor(14));
    m_p.BackColorEvenRows = colour("BackColorEvenRows", 0xEDEBE0);
    m_p.BackColorEvenRowsEnabled = flag("BackColorEvenRowsEnabled", true);
    m_c.ThemeCustomColorFrom = colour("CustomColorFrom", TranslateColor(0x404080));
    m_c.ThemeCustomColorTo = colour("CustomColorTo", TranslateColor(0xC0E0FF));
    m_c.GridColor = colour("GridColor", 0xC0C0C0);
    m_p.CellProgressBarColor = colour("ProgressBarColor", 0x8080FF);
    m_p.AlphaBlendSelection = flag("AlphaBlendSelection", false);
    m_p.BorderStyle = number("BorderStyle", 1);
    m_p.DisplayEllipsis = flag("DisplayEllipsis", true);
    m_p.FocusRectMode = number("FocusRectMode", 0);
    m_c.FocusRectColor = colour("FocusRectColor", 0xFFFF);
    m_p.FocusRectStyle = number("FocusRectStyle", 1);
    // Only the size counts, so a stored -1 is read as 1. MultiSelect is treated the same way
    // below.
    m_p.GridLines = std::abs(number("GridLines", 1));
    m_p.GridLineWidth = number("GridLineWidth", 1);
    m_p.ThemeColor = number("ThemeColor", 6);
    m_p.ThemeStyle = number("ThemeStyle", 2);
    m_p.ColumnHeaders = flag("ShowColumnHeaders", true);
    m_p.CenterRowImage = flag("CenterRowImage", true);
    m_p.ScrollBars = number("ScrollBars", 2);
    m_p.MinVerticalOffset = number("MinVerticalOffset", 2);
    m_p.ColumnHeaderLines = number("ColumnHeaderLines", 1);
    m_p.Caption = bag.read(QStringLiteral("Caption"), QString()).toString();
    m_p.CaptionAlignment = number("CaptionAlignment", 5);
    m_p.Appearance = number("Appearance", 1);
    m_p.ColumnHeaderSmall = flag("ColumnHeaderSmall", false);
    m_p.ScrollBarStyle = number("ScrollBarStyle", 0);
    m_p.TotalsLineShow = flag("TotalsLineShow", false);
    m_p.FocusRowHighlightKeepTextForecolor = flag("FocusRowHighlightKeepTextForecolor", false);
    m_p.ShowRowNumbers = flag("ShowRowNumbers", false);
    m_p.ShowRowNumbersVary = flag("ShowRowNumbersVary", true);
    m_p.AllowColumnResizing = flag("AllowColumnResizing", false);
    m_p.AllowRowResizing = flag("AllowRowResizing", false);
    m_p.AllowWordWrap = flag("AllowWordWrap", false);
    m_p.RowCheckBoxes = flag("Checkboxes", false);
    m_p.AllowColumnSwap = flag("ColumnSwap", false);
    m_p.AllowColumnDrag = flag("ColumnDrag", false);
    m_p.AllowColumnSort = flag("ColumnSort", false);
    m_p.AllowEdit = flag("Editable", false);
    m_p.AllowDelete = flag("AllowDelete", false);
    m_p.AllowInsert = flag("AllowInsert", false);
    m_p.EditTrigger = number("EditTrigger", 52);
    m_p.EditMove = number("EditMove", 0);
    m_p.FocusRowHighlight = flag("FullRowSelect", true);
    m_p.FocusRowHighlightStyle = number("FocusRowHighlightStyle", 0);
    m_p.FocusRectHide = flag("HideSelection", false);
    m_p.AllowColumnHover = flag("HotHeaderTracking", true);
    m_p.MultiSelect = std::abs(number("MultiSelect", 0));
    m_p.ScrollTrack = flag("ScrollTrack", true);
    m_p.AutoToolTips = flag("AutoToolTips", true);
    setEnabled(flag("Enabled", true));
    m_p.FreezeAtCol = number("FreezeAtCol", -1);
    m_model.CacheIncrement = number("CacheIncrement", 10);
    if (m_model.CacheIncrement < 0) m_model.CacheIncrement = 10;
    m_p.KeyPressEnabled = flag("Enabled", true);
    m_p.MaxLineCount = number("MaxLineCount", 0);
    m_p.MinRowHeight = number("MinRowHeight", 0);
    m_p.ScaleUnits = number("ScaleUnits", 1);
    m_p.SearchColumn = number("SearchColumn", 0);

    // Has to come after the colours are read: the preset may write over them, and the model's
    // defaults are taken from the result.
    ApplyThemeColor();
    applySurfaceLook();
    // Loading is no change of a setting: the bars follow it without a notification.
    horizontalScrollBar()->setTracking(m_p.ScrollTrack);
    verticalScrollBar()->setTracking(m_p.ScrollTrack);
    // Clearing before measuring means that the measures are taken for a grid without rows.
    Clear();
    UpdateMetrics();
}

// ---- helpers ---------------------------------------------------------------------------------

int EditGrid::measureTextWidth(const QFont& f, const QString& text) const {
    // The fractional width is rounded to the nearest pixel and not up, so 40.4 gives 40; callers
    // that must not cut off a text add their own slack, as ColWidthAutoSize does.
    return int(std::nearbyint(measuresOf(f).metricsF.horizontalAdvance(text)));
}

QString EditGrid::formatNumber(double value, const QString& format) const {
    if (format.isEmpty()) return numberText(value);
    // Formats in the screens' style: "0", "0.00", "#,##0.00".
    const int point = format.indexOf(QLatin1Char('.'));
    // The decimals are the characters after the point: in "#,##0.00" the point is at index 5 of 8
    // characters, so 8 - 5 - 1 = 2. A format without a point, such as "0", gives whole numbers.
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    // The point notation of every figure the program shows, prints and exports.
    QLocale loc = QLocale::c();
    // The C locale leaves group separators out by default, so they have to be allowed when the
    // format has a comma: 1234.5 then gives "1,234.50" with "#,##0.00", but "1234.50" with "0.00".
    loc.setNumberOptions(format.contains(QLatin1Char(',')) ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    if (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'))) return loc.toString(value, 'f', decimals);
    return numberText(value);
}

QString EditGrid::displayText(const GridColumn& c, const QString& text) const {
    // Empty text is returned before the number format applies, so an empty cell stays blank and
    // does not show a figure. Only Number columns are formatted; a format on any other column
    // changes nothing.
    if (c.Format.isEmpty() || text.isEmpty()) return text;
    if (c.DataType == GridType::Number) return formatNumber(GridModel::rVal(text), c.Format);
    return text;
}

// Answers a locale question by number from Qt's system locale; the numbers follow the Windows
// locale information types. Date and time patterns come back in Qt's notation, so they suit Qt's
// formatting functions. A number not listed gives an empty string.
QString EditGrid::GetInfo(int lInfo) {
    const QLocale loc = QLocale::system();
    switch (lInfo) {
    case 0x0002: return QLocale::languageToString(loc.language()) + QStringLiteral(" (") + QLocale::territoryToString(loc.territory()) + QLatin1Char(')');
    case 0x0004: return loc.nativeLanguageName();
    case 0x0006: return QLocale::territoryToString(loc.territory());
    case 0x0008: return loc.nativeTerritoryName();
    case 0x000E: return loc.decimalPoint();
    case 0x000F: return loc.groupSeparator();
    case 0x0014: return loc.currencySymbol(QLocale::CurrencySymbol);
    case 0x0015: return loc.currencySymbol(QLocale::CurrencyIsoCode);
    case 0x001F: return loc.dateFormat(QLocale::ShortFormat);
    case 0x0020: return loc.dateFormat(QLocale::LongFormat);
    case 0x0028: return loc.amText();
    case 0x0029: return loc.pmText();
    case 0x0050: return loc.positiveSign();
    case 0x0051: return loc.negativeSign();
    case 0x0059: return QLocale::languageToCode(loc.language());
    case 0x005A: return QLocale::territoryToCode(loc.territory());
    case 0x1001: return QLocale::languageToString(loc.language());
    case 0x1002: return QLocale::territoryToString(loc.territory());
    case 0x1003: return loc.timeFormat(QLocale::LongFormat);
    default: return {};
    }
}

} // namespace vantrel
