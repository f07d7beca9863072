#pragma once
// EditGrid: the program's own owner-drawn grid. Screens fill it by member name (Clear,
// AddColumn per column, AddItem per row with tab-separated cells, setRedraw(true), ColForceFit)
// and read it back with CellText and the row members.
//
// Naming: a member keeps its name; a property reads as Name(...) and writes as setName(...).
// Rows are display positions; columns are column indexes unless a member says otherwise.
// Sizes given by screens (column widths, MinRowHeight) are in ScaleUnits: 1 twips, 3 pixels.
// Events are signals; those with reference arguments (Cancel, vNewValue, KeyAscii, Swap) must
// be connected directly (the default for a receiver on the same thread).

#include "platform/Errors.h"
#include "ui/grid/GridColors.h"
#include "ui/grid/GridImageList.h"
#include "ui/grid/GridModel.h"
#include "ui/grid/GridPropertyBag.h"
#include "ui/Subclass.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QRect>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QTimer;

namespace vantrel {

// The window messages the grid handles after its window's own handling, by their classic numbers.
namespace GridMsg {
constexpr int SetFocus = 7;
constexpr int KillFocus = 8;
constexpr int HScroll = 276;
constexpr int VScroll = 277;
constexpr int MouseMove = 512;    // the first move inside
constexpr int MouseWheel = 522;
constexpr int MouseHover = 673;
constexpr int MouseLeave = 675;
constexpr int ThemeChanged = 794; // the widget style changed
} // namespace GridMsg

// A row or column that the grid does not have, named by a member that reads or writes one.
class GridIndexError : public Error {
public:
    static constexpr int Number = 9;
    static GridIndexError row(int row, int rows);
    static GridIndexError column(int col, int cols);
    using Error::Error;
};

// Layout figures recomputed by UpdateMetrics (pixels).
struct GridMetrics {
    int TextFlags = 0;
    int CheckBoxSize = 16;
    bool HasImageList = false;
    int ImageHeight = 0;
    int ImageWidth = 0;
    int RowImageLeft = 3;
    int FirstColTextLeft = 3;
    int HeaderHeight = 0;
    int TextHeight = 0;
    int CaptionHeight = 0;
};

// Text-drawing flags (the values the alignment codes and painting use).
namespace GridText {
constexpr int Center = 0x1;
constexpr int Right = 0x2;
constexpr int VCenter = 0x4;
constexpr int Bottom = 0x8;
constexpr int WordBreak = 0x10;
constexpr int SingleLine = 0x20;
constexpr int CalcRect = 0x400;
constexpr int NoPrefix = 0x800;
constexpr int WordEllipsis = 0x40000;
} // namespace GridText

class EditGrid : public QAbstractScrollArea, public WindowMessageHandler {
    Q_OBJECT
public:
    explicit EditGrid(QWidget* parent = nullptr);
    ~EditGrid() override;

    // ---- content -------------------------------------------------------------------------
    int AddColumn(const QString& Caption = {}, float Width = 500, int Alignment = 4, int DataType = 0,
                  const QString& Format = {}, const QString& InputFilter = {}, int ImageAlignment = 4,
                  bool WordWrap = false, int Index = 0, bool bVisible = true, bool bLocked = false);
    int AddRow(const QString& vstrItem = {}, int vRow = -1, bool vbRowChecked = false, bool vbMarkAsNew = false,
               bool vbRowLocked = false, bool vbRowVisible = true, int vRowData = 0);
    int AddItem(const QString& vstrItem = {}, int vRow = -1, bool vbRowChecked = false, bool vbMarkAsNew = false,
                bool vbRowLocked = false, bool vbRowVisible = true, int vRowData = 0) {
        return AddRow(vstrItem, vRow, vbRowChecked, vbMarkAsNew, vbRowLocked, vbRowVisible, vRowData);
    }
    void Clear();
    void ClearAll();
    QString CellText(int vRow, int vCol) const;
    void setCellText(int vRow, int vCol, const QString& text);
    QVariant CellValue(int vRow, int vCol) const;
    void setCellValue(int vRow, int vCol, const QVariant& value);
    bool CellsChanged() const { return m_cellsChanged; }
    int CheckedCount() const { return m_model.checkedCount(); }
    void DeleteSelected();

    // ---- cells ---------------------------------------------------------------------------
    int CellAlignment(int vRow, int vCol) const;                   // vCol: display position
    void setCellAlignment(int vRow, int vCol, int value);
    OleColor CellBackColor(int vRow, int vCol) const;              // vCol: display position
    void setCellBackColor(int vRow, int vCol, OleColor value);
    bool CellChanged(int vRow, int vCol) const;                    // vCol: display position
    bool CellChecked(int vRow, int vCol) const;
    void setCellChecked(int vRow, int vCol, bool value);
    bool CellFontBold(int vRow, int vCol) const;
    void setCellFontBold(int vRow, int vCol, bool value);
    bool CellFontItalic(int vRow, int vCol) const;
    void setCellFontItalic(int vRow, int vCol, bool value);
    bool CellFontUnderline(int vRow, int vCol) const;
    void setCellFontUnderline(int vRow, int vCol, bool value);
    QString CellFontName(int vRow, int vCol) const;                // vCol: display position
    void setCellFontName(int vRow, int vCol, const QString& value);
    OleColor CellForeColor(int vRow, int vCol) const;              // vCol: display position
    void setCellForeColor(int vRow, int vCol, OleColor value);
    bool CellHandPointer(int vRow, int vCol) const;                // vCol: display position
    void setCellHandPointer(int vRow, int vCol, bool value);
    int CellImage(int vRow, int vCol) const;                       // vCol: display position
    void setCellImage(int vRow, int vCol, const QVariant& value);
    int CellProgressValue(int vRow, int vCol) const;
    void setCellProgressValue(int vRow, int vCol, int value);
    QString CellTag(int vRow, int vCol) const;
    void setCellTag(int vRow, int vCol, const QString& value);
    bool CellWordWrap(int vRow, int vCol) const;                   // vCol: display position
    void setCellWordWrap(int vRow, int vCol, bool value);
    void CellPicture(const QPixmap& picture, int vRow, int vCol);
    std::shared_ptr<const QPixmap> CellPictureGet(int vRow, int vCol) const;

    // ---- columns -------------------------------------------------------------------------
    int Cols() const { return m_model.columnCount(); }
    int Col() const;
    void setCol(int vCol);
    int ColAlignment(int vCol) const { return column(vCol).Alignment; }
    void setColAlignment(int vCol, int value);
    QString ColFormat(int vCol) const { return column(vCol).Format; }
    void setColFormat(int vCol, const QString& value);
    QString ColHeading(int vCol) const { return column(vCol).Caption; }
    void setColHeading(int vCol, const QString& value);
    int ColImageAlignment(int vCol) const { return column(vCol).ImageAlignment; }
    void setColImageAlignment(int vCol, int value);
    QString ColInputFilter(int vCol) const { return column(vCol).InputFilter; }
    void setColInputFilter(int vCol, const QString& value) { columnRef(vCol).InputFilter = value; }
    bool ColLocked(int vCol) const;
    void setColLocked(int vCol, bool value);
    QString ColTag(int vCol) const { return column(vCol).Tag; }
    void setColTag(int vCol, const QString& value) { columnRef(vCol).Tag = value; }
    int ColType(int vCol) const { return column(vCol).DataType; }
    void setColType(int vCol, int value) { columnRef(vCol).DataType = qint16(value); }
    bool ColVisible(int vCol) const { return column(vCol).Visible; }
    void setColVisible(int vCol, bool value);
    float ColWidth(int vCol) const { return column(vCol).Width; }
    void setColWidth(int vCol, float width);
    bool ColWordWrap(int vCol) const { return column(vCol).Flags & GridBits::WordWrap; }
    void setColWordWrap(int vCol, bool value);
    void BindControl(int vCol, QWidget* Ctrl, int MoveControl = 15);

    // ---- column layout -------------------------------------------------------------------
    void ColWidthAutoSize(int vCol = -1);
    void ColForceFit();
    void ColOrderSave(const QString& UniqueGridName) const;
    void ColOrderLoad(const QString& UniqueGridName);
    void ColOrderRestore(const QString& UniqueGridName = {});
    void ColWidthsSave(const QString& UniqueGridName) const;
    void ColWidthsLoad(const QString& UniqueGridName);

    // ---- rows ----------------------------------------------------------------------------
    int Rows() const { return m_model.LastRow + 1; }
    int ItemCount() const { return m_model.LastRow + 1; }
    int RowData(int vRow = -1) const;
    void setRowData(int vRow, int value);
    QString RowTag(int vRow = -1) const;
    void setRowTag(int vRow, const QString& value);
    bool RowGroupHeader(int vRow = -1) const;
    void setRowGroupHeader(int vRow, bool value);
    bool RowVisible(int vRow = -1) const;
    void setRowVisible(int vRow, bool value);
    float RowHeight(int vRow = -1) const;
    void setRowHeight(int vRow, float value);
    // A number, or (negative inside) the key of an image of the image list.
    QVariant RowImage(int vRow = -1) const;
    void setRowImage(int vRow, const QVariant& value);
    bool RowChecked(int vRow = -1) const;
    void setRowChecked(int vRow, bool value);
    bool RowSelected(int vRow = -1) const;
    void setRowSelected(int vRow, bool value);
    bool RowLocked(int vRow = -1) const;
    void setRowLocked(int vRow, bool value);
    bool RowAdded(int vRow) const;
    bool RowChanged(int vRow) const;
    void setRowBackColor(int vRow, OleColor value);
    void setRowForeColor(int vRow, OleColor value);
    void setRowFontBold(int vRow, bool value);
    int RowFirstVisible() const { return m_rowFirstVisible; }
    int RowLastVisible() const { return m_rowLastVisible; }
    int Row() const { return m_model.Row; }
    void setRow(int value) { RowColSet(value, -1); }
    void RowColSet(int lNewRow = -1, int lNewCol = -1);
    int MultiSelect() const { return m_p.MultiSelect; }
    void setMultiSelect(int value);
    bool RowCheckBoxes() const { return m_p.RowCheckBoxes; }
    void setRowCheckBoxes(bool value);
    void RowUnSelect();
    void RemoveItem(int vRow = -1) { RemoveRow(vRow); }
    void RemoveRow(int vRow = -1);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool value);
    void Refresh();
    static double rVal(const QString& vString) { return GridModel::rVal(vString); }
    int ScaleUnits() const { return m_p.ScaleUnits; }
    void setScaleUnits(int value);

    // ---- selection -----------------------------------------------------------------------
    void SelectedClearAll();
    int SelectedCount() const { return m_model.selectedCount(); }
    int SearchColumn() const { return m_p.SearchColumn; }
    void setSearchColumn(int value);

    // ---- sorting and totals --------------------------------------------------------------
    void Sort(int vCol1 = -1, int vCol1SortType = -1, int vCol2 = -1, int vCol2SortType = -1);
    bool TotalsLineShow() const { return m_p.TotalsLineShow; }
    void setTotalsLineShow(bool value);
    QString TotalsLineCaption(int Index) const {
        checkCol(Index);
        return m_model.TotalsLineCols[size_t(Index)].Caption;
    }
    void setTotalsLineCaption(int Index, const QString& value);
    bool TotalsLineColAvg(int Index) const {
        checkCol(Index);
        return m_model.TotalsLineCols[size_t(Index)].Avg;
    }
    void setTotalsLineColAvg(int Index, bool value);
    double TotalsCol(int vCol) const;
    bool ShowRowNumbers() const { return m_p.ShowRowNumbers; }
    void setShowRowNumbers(bool value);
    bool ShowRowNumbersVary() const { return m_p.ShowRowNumbersVary; }
    void setShowRowNumbersVary(bool value);

    // ---- themes ----------------------------------------------------------------------------
    int ThemeColor() const { return m_p.ThemeColor; }
    void setThemeColor(int vData);
    OleColor ThemeCustomColorFrom() const { return m_c.ThemeCustomColorFrom; }
    void setThemeCustomColorFrom(OleColor new_ColorFrom);
    OleColor ThemeCustomColorTo() const { return m_c.ThemeCustomColorTo; }
    void setThemeCustomColorTo(OleColor new_ColorTo);
    int ThemeStyle() const { return m_p.ThemeStyle; }
    void setThemeStyle(int value);

    // ---- in-cell editing ------------------------------------------------------------------
    bool EditPending() const { return m_editPending; }
    void ForceCellEdit(int lNewRow = -1, int lNewCol = -1, bool bBlankCell = false);
    bool UpdateCell(bool bAllowMove = false);
    QLineEdit* EditBox() const { return m_edit; }
    int EditRow() const { return m_editRow; }
    int EditCol() const { return m_editCol; }

    // ---- export, filter and find -----------------------------------------------------------
    void ExportGrid(const QString& strGridName, bool vbVisibleColsOnly = true, bool vbVisibleRowsOnly = false,
                    bool vbBooleanAsText = true);
    // Writes the export file to `path`; answers an empty text, or what went wrong.
    QString ExportGridTo(const QString& path, bool vbVisibleColsOnly = true, bool vbVisibleRowsOnly = false,
                         bool vbBooleanAsText = true) const;
    void FilterOn(const QString& FilterText, int SearchColumn, int SearchMode = 0, bool MatchCase = false,
                  int StartingRow = 0);
    void FilterOff(int StartingRow = 0);
    int FindItem(const QString& SearchText, int SearchColumn = -1, int SearchMode = 0, bool MatchCase = false,
                 int StartingRow = 0) const;

    // ---- block formatting and the mouse ----------------------------------------------------
    void FormatCells(int RowFrom = 0, int RowTo = -1, int ColFrom = 0, int ColTo = -1, int Mode = 8,
                     const QString& vNewValue = {}, int vNewAlign = 4);
    void FormatCellsAlignment(int RowFrom = 0, int RowTo = -1, int ColFrom = 0, int ColTo = -1, int vAlignment = 4);
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const;

    // ---- grid-wide settings --------------------------------------------------------------
    bool AllowColumnDrag() const { return m_p.AllowColumnDrag; }
    void setAllowColumnDrag(bool v);
    bool AllowColumnHover() const { return m_p.AllowColumnHover; }
    void setAllowColumnHover(bool v);
    bool AllowColumnResizing() const { return m_p.AllowColumnResizing; }
    void setAllowColumnResizing(bool v) { m_p.AllowColumnResizing = v; notify("AllowColumnResizing"); }
    bool AllowColumnSort() const { return m_p.AllowColumnSort; }
    void setAllowColumnSort(bool v) { m_p.AllowColumnSort = v; notify("ColumnSort"); }
    bool AllowColumnSwap() const { return m_p.AllowColumnSwap; }
    void setAllowColumnSwap(bool v);
    bool AllowDelete() const { return m_p.AllowDelete; }
    void setAllowDelete(bool v) { m_p.AllowDelete = v; notify("AllowDelete"); }
    bool AllowEdit() const { return m_p.AllowEdit; }
    void setAllowEdit(bool v);
    bool AllowInsert() const { return m_p.AllowInsert; }
    void setAllowInsert(bool v) { m_p.AllowInsert = v; notify("AllowInsert"); }
    bool AllowRowResizing() const { return m_p.AllowRowResizing; }
    void setAllowRowResizing(bool v) { m_p.AllowRowResizing = v; notify("AllowRowResizing"); }
    bool AllowWordWrap() const { return m_p.AllowWordWrap; }
    void setAllowWordWrap(bool v);
    bool AlphaBlendSelection() const { return m_p.AlphaBlendSelection; }
    void setAlphaBlendSelection(bool v);
    int Appearance() const { return m_p.Appearance; }
    void setAppearance(int v);
    // The pictures rows and cells show by number or key; none by default.
    const GridImageList* ImageList() const { return m_imageList.get(); }
    void setImageList(std::shared_ptr<const GridImageList> list);
    // The picture a word-wrapped cell of more than one line shows; a click on it fits the row to
    // its text or back to one line. A number, or the key of an image of the image list.
    QVariant ExpandRowImage() const;
    void setExpandRowImage(const QVariant& value);
    bool ApplySelectionToImages() const { return m_p.ApplySelectionToImages; }
    void setApplySelectionToImages(bool v);
    bool AutoToolTips() const { return m_p.AutoToolTips; }
    void setAutoToolTips(bool v) { m_p.AutoToolTips = v; notify("AutoToolTips"); }
    OleColor BackColor() const { return m_c.BackColor; }
    void setBackColor(OleColor v);
    OleColor BackColorBkg() const { return m_c.BackColorBkg; }
    void setBackColorBkg(OleColor v);
    OleColor BackColorEdit() const { return m_p.BackColorEdit; }
    void setBackColorEdit(OleColor v) { m_p.BackColorEdit = v; notify("BackColorEdit"); }
    OleColor BackColorEvenRows() const { return m_p.BackColorEvenRows; }
    void setBackColorEvenRows(OleColor v) { m_p.BackColorEvenRows = v; notify("BackColorEvenRows"); }
    bool BackColorEvenRowsEnabled() const { return m_p.BackColorEvenRowsEnabled; }
    void setBackColorEvenRowsEnabled(bool v) { m_p.BackColorEvenRowsEnabled = v; notify("BackColorEvenRowsEnabled"); }
    OleColor BackColorSel() const { return m_c.BackColorSel; }
    void setBackColorSel(OleColor v);
    int BorderStyle() const { return m_p.BorderStyle; }
    void setBorderStyle(int v);
    int CacheIncrement() const { return m_model.CacheIncrement; }
    void setCacheIncrement(int v);
    QString Caption() const { return m_p.Caption; }
    void setCaption(const QString& v);
    int CaptionAlignment() const { return m_p.CaptionAlignment; }
    void setCaptionAlignment(int v);
    OleColor CellProgressBarColor() const { return m_p.CellProgressBarColor; }
    void setCellProgressBarColor(OleColor v);
    bool CenterRowImage() const { return m_p.CenterRowImage; }
    void setCenterRowImage(bool v) { m_p.CenterRowImage = v; notify("CenterRowImage"); }
    int ColumnHeaderLines() const { return m_p.ColumnHeaderLines; }
    void setColumnHeaderLines(int v);
    bool ColumnHeaders() const { return m_p.ColumnHeaders; }
    void setColumnHeaders(bool v);
    bool ColumnHeaderSmall() const { return m_p.ColumnHeaderSmall; }
    void setColumnHeaderSmall(bool v) { m_p.ColumnHeaderSmall = v; }
    bool DisplayEllipsis() const { return m_p.DisplayEllipsis; }
    void setDisplayEllipsis(bool v);

    // The appearance settings painting reads (their own setters do no more than store and redraw).
    int EditMove() const { return m_p.EditMove; }
    void setEditMove(int v) { m_p.EditMove = v; notify("EditMove"); }
    int EditTrigger() const { return m_p.EditTrigger; }
    void setEditTrigger(int v) { m_p.EditTrigger = v; notify("EditTrigger"); }
    OleColor FocusRectColor() const { return m_c.FocusRectColor; }
    void setFocusRectColor(OleColor v) { m_c.FocusRectColor = v; notify("FocusRectColor"); }
    bool FocusRectHide() const { return m_p.FocusRectHide; }
    void setFocusRectHide(bool v) { m_p.FocusRectHide = v; notify("HideSelection"); RefreshOrDefer(); }
    int FocusRectMode() const { return m_p.FocusRectMode; }
    void setFocusRectMode(int v) { m_p.FocusRectMode = v; notify("FocusRectMode"); RefreshOrDefer(); }
    int FocusRectStyle() const { return m_p.FocusRectStyle; }
    void setFocusRectStyle(int v) { m_p.FocusRectStyle = v; notify("FocusRectStyle"); RefreshOrDefer(); }
    bool FocusRowHighlight() const { return m_p.FocusRowHighlight; }
    void setFocusRowHighlight(bool v) { m_p.FocusRowHighlight = v; notify("FullRowSelect"); RefreshOrDefer(); }
    bool FocusRowHighlightKeepTextForecolor() const { return m_p.FocusRowHighlightKeepTextForecolor; }
    void setFocusRowHighlightKeepTextForecolor(bool v);
    int FocusRowHighlightStyle() const { return m_p.FocusRowHighlightStyle; }
    void setFocusRowHighlightStyle(int v);
    QFont Font() const { return m_font; }
    void setFont(const QFont& f);
    QFont FontHeader() const { return m_fontHeader; }
    void setFontHeader(const QFont& f);
    OleColor ForeColor() const { return m_c.ForeColor; }
    void setForeColor(OleColor v) { m_c.ForeColor = v; m_model.Defaults.ForeColor = v; notify("ForeColor"); }
    OleColor ForeColorEdit() const { return m_p.ForeColorEdit; }
    void setForeColorEdit(OleColor v) { m_p.ForeColorEdit = v; notify("ForeColorEdit"); }
    OleColor ForeColorHdr() const { return m_p.ForeColorHdr; }
    void setForeColorHdr(OleColor v) { m_p.ForeColorHdr = v; notify("ForeColorHdr"); repaint(); }
    OleColor ForeColorSel() const { return m_c.ForeColorSel; }
    void setForeColorSel(OleColor v) { m_c.ForeColorSel = v; notify("ForeColorSel"); RefreshOrDefer(); }
    int FreezeAtCol() const { return m_p.FreezeAtCol; }
    void setFreezeAtCol(int v);
    OleColor GridColor() const { return m_c.GridColor; }
    void setGridColor(OleColor v) { m_c.GridColor = v; notify("GridColor"); repaint(); }
    int GridLines() const { return m_p.GridLines; }
    void setGridLines(int v) { m_p.GridLines = v; notify("GridLines"); RefreshOrDefer(); }
    int GridLineWidth() const { return m_p.GridLineWidth; }
    void setGridLineWidth(int v) { m_p.GridLineWidth = v; notify("GridLineWidth"); repaint(); }
    int MaxLineCount() const { return m_p.MaxLineCount; }
    void setMaxLineCount(int v) { m_p.MaxLineCount = v; notify("MaxLineCount"); RefreshOrDefer(); }
    int MinRowHeight() const { return m_p.MinRowHeight; }
    void setMinRowHeight(int v);
    int MinVerticalOffset() const { return m_p.MinVerticalOffset; }
    void setMinVerticalOffset(int v);
    bool KeyPressEnabled() const { return m_p.KeyPressEnabled; }
    void setKeyPressEnabled(bool v) { m_p.KeyPressEnabled = v; notify("Enabled"); }

    // ---- scroll bars ---------------------------------------------------------------------
    int ScrollBars() const { return m_p.ScrollBars; }
    void setScrollBars(int v) { m_p.ScrollBars = v; notify("ScrollBars"); }
    int ScrollBarStyle() const { return m_p.ScrollBarStyle; }
    void setScrollBarStyle(int v);
    bool ScrollTrack() const { return m_p.ScrollTrack; }
    void setScrollTrack(bool v);
    int SBLargeChange(int eBar) const;
    void setSBLargeChange(int eBar, int iLargeChange);

    // ---- measures ------------------------------------------------------------------------
    int VisibleWidth();   // twips
    int VisibleHeight();  // twips
    // Lines are measured in `font`, the one the text is drawn in (the grid's font when none).
    QString WrapText(const QString& text, int width, int maxLines, const QFont* font = nullptr) const;

    // ---- stored settings -----------------------------------------------------------------
    void InitProperties();
    void ReadProperties(const GridPropertyBag& bag);
    void WriteProperties(GridPropertyBag& bag) const;

    // ---- the grid's own machinery (used by its painting, keys and mouse; open for tests) --
    const GridModel& model() const { return m_model; }
    const GridMetrics& Metrics() const { return m_metrics; }
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    int RowNumberWidth() const { return m_rowNumberWidth; }
    bool PaintActive() const { return m_paintActive; }
    bool MetricsPending() const { return m_metricsPending; }
    bool ScrollPending() const { return m_scrollPending; }
    int CurCol() const { return m_model.CurCol; }
    int PaintCount() const { return m_paintCount; }   // passes: layout, then a drawing asked for
    int DrawCount() const { return m_drawCount; }     // drawings, one per paint event at most
    bool DrawPending() const { return m_drawPending; }
    void FlushPaint();   // draws a pass still waiting for its paint event now
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    int ToPixelsX(double units) const;   // ScaleUnits -> pixels, halves to even
    int ToPixelsY(double units) const;

    void UpdateMetrics();
    void RefreshOrDefer();
    void PaintGrid(bool paintActive, bool hideFocus);
    void EnablePainting(bool on) { m_paintActive = on ? m_redraw : false; }
    bool SetCurrentCell(int r, int c, bool scroll, bool commit);
    bool SelectRowRange(bool on, int& rowFrom, int& rowTo);
    int ColumnAtX(double x) const;
    int RowAtY(double y) const;
    int HeaderHeightPx() const;
    QString TotalsLineText(int colIndex) const;   // what the totals line shows under a column
    // A number column's figure in the totals line: its total, or the average over the rows there are.
    double TotalsLineValue(int colIndex) const;
    int PageUpRow(int row) const;
    bool FirstColIndented(int col) const { return m_metrics.FirstColTextLeft >= 4 && col == 0; }
    static bool IsValidCell(int row, int col) { return row >= 0 && col >= 0; }
    void ColumnExtent(int p, QRect& rect) const;
    QRect CellElementRect(int r, int p, int y, int kind) const;
    void AutoRowHeight(int r);
    void UpdateScrollBars();
    int VisibleRowBelow(int step, int allowLocked) const;
    int VisibleRowAbove(int step, int allowLocked) const;
    int FindUnlockedRow(bool moveUp) const;
    int EditableColAfter(bool startOver);
    int EditableColBefore(bool startFromEnd);
    int ColDisplayPos(int colIndex) const;
    int RowsPerPage() const;
    int RowTop(int row, int first = -1) const;
    int SBMax(int bar) const;
    void setSBMax(int bar, int value);
    int SBMin(int bar) const;
    void setSBMin(int bar, int value);
    int SBValue(int bar) const;
    void setSBValue(int bar, int value);
    bool SBVisible(int bar) const { return bar == 0 ? m_horzBarShown : m_vertBarShown; }
    void setSBVisible(int bar, bool shown);
    int SBStyle() const { return m_flatLook; }
    void setSBStyle(int look);
    void DragAutoScroll(int direction);
    void StopAutoScroll();
    void ApplyThemeColor();
    void applyThemeColor(bool themed);          // `themed`: drawn with the desktop's visual style
    bool IsThemed() const;
    // The colour-scheme name of the visual style in use; "Classic" without visual styles.
    const QString& ThemeName() const { return m_themeName; }
    void DetectThemeName(bool themed);
    // The preset that following the desktop's colour scheme takes.
    static int ThemePresetFor(bool themed, const QString& themeName);
    QImage grabGrid();   // the current picture of the grid
    bool CanEdit() const { return m_p.AllowEdit && m_model.LastRow >= 0; }
    // The user's locale information `lInfo` (the platform's classic LOCALE_* codes: 0x1001 the
    // English name of the language, 0x0E the decimal mark, 0x1F the short date format, ...); empty
    // for a code it does not know.
    static QString GetInfo(int lInfo);
    void StartEdit(int row, int col);
    void PlaceEditor();
    bool ToggleCellEdit(bool bAllowMove);
    void CancelEdit();
    // The focus leaving `editor` (the edit box or a bound control) goes outside the grid.
    bool leavesGrid(const QWidget* editor, Qt::FocusReason why) const;
    bool GridKeyDown(int keyCode, int shift);   // true when the grid consumed the key
    bool GridKeyPress(int& keyAscii);           // true when the character was swallowed
    void GridKeyUp(int keyCode, int shift);
    void ScheduleCellTip(int row, int col);
    void ShowCellTip(int row, int col);
    QLabel* ToolTipBox() const { return m_tip; }

    // ---- the window hook ---------------------------------------------------------------------
    // Which messages of a window reach a handler (message numbers as windowMessageOf gives them,
    // -1 every message); `when` bit 1 before the window's own handling, bit 2 after it. Each table
    // holds 32 messages; a 33rd, a message missing from a table and a window the grid has not
    // hooked are reported (the log and a warning box) and change nothing. The grid hooks its own
    // window at its start; its messages come from the grid's own event handling (scrolling
    // included), those of any other window of the program through an event filter.
    static constexpr int kHookEntries = 32;
    // Starts routing a window's watched messages to a handler: `owner`'s, or the grid's own
    // OnWindowMessage when none is given (ordinal 1 names that handler, the only one there is; the
    // owner must outlive the hook). `userValue` is handed to every call. A window hooked already
    // is reported and stays as it was.
    bool sc_Subclass(QObject* window, qintptr userValue = 0, int ordinal = 1, WindowMessageHandler* owner = nullptr);
    // Ends it: the window's own handling goes on alone from its next message. Reported when nothing
    // was hooked.
    void sc_UnSubclass(QObject* window);
    void sc_ReleaseAllWindows();
    void sc_WatchMsg(QObject* window, int msg, int when);
    void sc_UnwatchMsg(QObject* window, int msg, int when);
    // The window's own handling of `event`, without the handler: 1 when the window took it, else
    // 0; 0 for a window the grid has not hooked.
    qintptr sc_CallOriginal(QObject* window, QEvent* event);
    // The hook's user value; 0 (and nothing set) for a window the grid has not hooked.
    qintptr sc_UserValue(QObject* window);
    void setSc_UserValue(QObject* window, qintptr value);
    // The grid's handler (focus, wheel, mouse entry and leave, scrolling, theme), whichever window
    // the message came from. It never handles a message nor changes the result.
    void OnWindowMessage(bool bBefore, bool& bHandled, qintptr& lReturn, QObject* hWnd, int uMsg, QEvent* event,
                         qintptr& userValue) override;
    int HotHeaderCol() const { return m_hotHeaderCol; }
    int PressedHeaderCol() const { return m_pressedHeaderCol; }

signals:
    void Click();
    void DblClick();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void CellButtonClick(int Row, int Col);
    void CellImageClick(int Row, int Col);
    void CellHandClick(int Row, int Col, int Shift);
    void CellClick(int Row, int Col, int Shift);
    void ColumnClick(int Col);
    void ColumnSizeChanged(int Col, int Value);
    void CustomSort(bool& Ascending, int& Col, QString& Value1, QString& Value2, bool& Swap);
    void ColumnOrderChanged(int ToCol, int FromCol);
    void RowCheckToggled(int Row);
    void RowCountChanged();
    void MouseEnter();
    void MouseLeave();
    void RowColChanged();
    void Scroll();
    void SelectionChanged();
    void SortComplete();
    void ThemeChanged();
    void EditKeyPress(int Col, int& KeyAscii);
    void BeforeEdit(int Row, int Col, bool& Cancel);
    void AfterEdit(int Row, int Col, QString& vNewValue, bool& Cancel);
    void BeforeDelete(int Row, bool& Cancel);
    void AfterDelete();
    void BeforeInsert(int Row, bool& Cancel);
    void AfterInsert(int Row);
    void RequestRowData(int Row);
    void RequestEdit(int Row, int Col, bool& Cancel);
    void RequestUpdate(int Row, int Col, QString& newValue, bool& Cancel);
    // A stored setting changed (its key, as WriteProperties writes it).
    void PropertyChanged(const QString& key);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // A file dropped on a cell of an editable grid puts its path there.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    struct Props {
        bool AllowColumnDrag = false, AllowColumnHover = true, AllowColumnResizing = true, AllowColumnSort = false;
        bool AllowColumnSwap = false, AllowDelete = false, AllowEdit = false, AllowInsert = false;
        bool AllowRowResizing = false, AllowWordWrap = false, AlphaBlendSelection = false;
        bool ApplySelectionToImages = false, AutoToolTips = true, BackColorEvenRowsEnabled = true;
        bool CenterRowImage = true, ColumnHeaders = true, ColumnHeaderSmall = false, DisplayEllipsis = true;
        bool FocusRectHide = false, FocusRowHighlight = true, FocusRowHighlightKeepTextForecolor = false;
        bool RowCheckBoxes = false, ScrollTrack = true, ShowRowNumbers = false, ShowRowNumbersVary = false;
        bool TotalsLineShow = false, KeyPressEnabled = true;
        int Appearance = 1, BorderStyle = 1, CaptionAlignment = 5, ColumnHeaderLines = 1, EditTrigger = 52;
        int EditMove = 0, FocusRectMode = 0, FocusRectStyle = 1, FocusRowHighlightStyle = 0, FreezeAtCol = -1;
        int GridLines = 1, GridLineWidth = 1, MaxLineCount = 0, MinRowHeight = 0, MinVerticalOffset = 2;
        int MultiSelect = 0, ScaleUnits = 1, ScrollBars = 2, ScrollBarStyle = 0, SearchColumn = 0;
        int ThemeColor = 6, ThemeStyle = 2;
        OleColor BackColorEdit = SystemColor(SysColor::InfoBackground);
        OleColor BackColorEvenRows = 0xEDEBE0;
        OleColor CellProgressBarColor = 0x8080FF;
        OleColor ForeColorEdit = SystemColor(SysColor::InfoText);
        OleColor ForeColorHdr = SystemColor(SysColor::WindowText);
        QString Caption;
    };

    const GridColumn& column(int vCol) const {
        checkCol(vCol);
        return m_model.ColumnTable[size_t(vCol)];
    }
    GridColumn& columnRef(int vCol) {
        checkCol(vCol);
        return m_model.ColumnTable[size_t(vCol)];
    }
    bool hasColumn(int vCol) const { return vCol >= 0 && vCol < m_model.columnCount(); }
    void checkCol(int vCol) const;              // raises GridIndexError for a column not in the grid
    bool fixCell(int& vRow, int& vCol) const;   // clamps the row, takes -1 as current; false when absent
    const GridCell& cellByPos(int vRow, int displayCol) const;   // no normalising; raises when absent
    const GridCell& cellByIndex(int vRow, int vCol) const;
    const CellFormat& formatByPos(int vRow, int displayCol) const;
    bool fixRow(int& vRow) const;
    void MarkCellChanged(int vRow, int vCol);
    void repaint() { PaintGrid(m_paintActive, false); }
    void notify(const char* key) { emit PropertyChanged(QString::fromLatin1(key)); }
    void setCellFlag(int vRow, int vCol, int bit, bool on);
    void applyFormatAt(int vRow, int vCol, int attribute, OleColor number, const QString& text = {});
    bool editTargetValid() const;
    void hideEditor();
    void editKeyFilter(int col, int& keyAscii);
    QString editCase(const QString& text) const;
    bool handleKey(QKeyEvent* e, bool inEditor);
    void typeAhead(int keyAscii);
    void trackCell(double x, double y);
    void headerPress(double x);
    void headerRelease(int col, int shift);
    void borderScan(double x, double y);
    void cellClick(double x, double y);
    void gridClick();
    void gridDoubleClick();
    void hideTip();
    void cancelTip();
    void wheelScroll(bool forward, bool columns);
    // Where a line up or down takes a bar from its position: `rows` rows at a time, passing hidden
    // rows by the same step; one column, passing hidden and locked ones as the column search wraps.
    int lineStepTarget(int bar, bool up, int rows) const;
    // The window hook: a window's two message tables, its handler and user value; the grid's own
    // window hooked at its start. Shared with a message in dispatch, which an unhook may not pull
    // from under it.
    struct WindowHook {
        QObject* window = nullptr;   // the key; compared only, the window may be gone
        MessageTable before{kHookEntries};
        MessageTable after{kHookEntries};
        WindowMessageHandler* handler = nullptr;
        qintptr userValue = 0;
        bool released = false;
    };
    class HookFilter;
    std::shared_ptr<WindowHook> zMap_hWnd(QObject* window);
    std::shared_ptr<WindowHook> hookOf(const QObject* window) const;
    void ReportSubclassError(const QString& routine, const QString& message);
    bool hookWants(int msg, bool before) const;
    // The window's own handling of a message between the handler's calls before and after it, as
    // the hook's tables ask; the result of the message.
    qintptr runHooked(std::shared_ptr<WindowHook> hook, int msg, QEvent* e, const std::function<qintptr()>& own);
    // The same for the grid's own window, whose own handling is `own`.
    void routeMessage(int msg, QEvent* e, const std::function<void()>& own);
    // An event of another hooked window; true when it was dealt with here.
    bool hookedEvent(QObject* window, QEvent* e);
    void dropHook(QObject* window);
    int shiftState(Qt::KeyboardModifiers m) const;
    void applySurfaceLook();
    int measureTextWidth(const QFont& f, const QString& text) const;
    // A font's measures on the viewport, made once per font and resolution: building metrics
    // looks the font up again each time, which a page of cells cannot afford.
    struct FontMeasures {
        QFont font;
        int dpi = 0;
        QFontMetrics metrics;
        QFontMetricsF metricsF;
        qreal height = 0;
        std::array<qint16, 256> latinAdvance{};   // -1: a character not measured this way
    };
    const FontMeasures& measuresOf(const QFont& f) const;
    // The screen's resolution; while a refresh runs it is asked for once (the grid and its
    // viewport lie in one window, on one screen).
    int screenDpiX() const;
    int screenDpiY() const;
    bool surelyFits(const FontMeasures& m, const QString& text, int width) const;
    int rowNumberTextWidth(int n);

    // painting
    int layoutPass();      // answers the first scrolled column
    int layoutColumns();   // the columns' lefts; answers the right edge of the last one
    void drawGrid();
    void paintRows(QPainter& p, int firstScrolled, OleColor gridColor, OleColor stripColor, OleColor separatorColor);
    void DrawCaptionBar(QPainter& p);
    int DrawHeaders(QPainter& p, bool singleLine);
    void DrawHeaderBack(QPainter& p, QRect& r, int state, int element);
    void DrawHeaderCell(QPainter& p, int pos, int state, bool singleLine, bool corner);
    void DrawSortMark(QPainter& p, int x, int y, int w, int h, int sortState);
    void DrawXPHeaderBack(QPainter& p, const QRect& r, int state, bool flat, bool custom);
    void DrawOfficeHeaderBack(QPainter& p, QRect& r, int state);
    void DrawGlossyHeaderBack(QPainter& p, const QRect& r, int state, bool simple, bool standard);
    void DrawCellButton(QPainter& p, QRect& r, int state);
    void DrawGradient(QPainter& p, const QRect& r, OleColor first, OleColor second, bool vertical);
    void DrawLine(QPainter& p, int x1, int y1, int x2, int y2, OleColor colour, int width);
    void DrawRect(QPainter& p, const QRect& r, OleColor colour, bool fill);
    QRect PaintText(QPainter* p, const QFont& font, const QString& text, const QRect& r, int flags) const;
    QString displayText(const GridColumn& c, const QString& text) const;
    QString formatNumber(double value, const QString& format) const;

    GridModel m_model;
    GridMetrics m_metrics;
    Props m_p;
    ThemeColors m_c;
    QFont m_font;
    QFont m_fontHeader;
    QPixmap m_backing;
    mutable std::vector<std::unique_ptr<FontMeasures>> m_fontMeasures;
    // Widths of row numbers by their count of digits, while the digits of m_font are all of one
    // width; kept for the font and resolution they were measured in.
    std::vector<int> m_digitRunWidths;
    QFont m_digitFont;
    int m_digitDpi = 0;
    bool m_digitsEven = false;
    QTimer* m_autoScrollTimer = nullptr;
    std::vector<std::shared_ptr<WindowHook>> m_hooks;
    bool m_hooksStarted = false;
    HookFilter* m_hookFilter = nullptr;
    QEvent* m_originalEvent = nullptr;   // an event handed to sc_CallOriginal: no handler sees it

    bool m_redraw = false;
    bool m_paintActive = false;
    bool m_painting = false;
    bool m_drawPending = false;
    bool m_updateAsked = false;   // the viewport's update is asked for and its paint event not yet come
    bool m_metricsPending = false;
    bool m_fitWhenShown = false;   // ColForceFit ran before the grid had its shown width
    bool m_scrollPending = false;
    bool m_cellsChanged = false;
    bool m_rowMoveRefused = false;
    bool m_colMoveRefused = false;
    bool m_horzBarShown = false;
    bool m_vertBarShown = false;
    bool m_settingScroll = false;
    bool m_inRefresh = false;
    bool m_dpiHeld = false;
    mutable int m_heldDpiX = 0;   // 0: not asked for yet in this refresh
    mutable int m_heldDpiY = 0;
    bool m_terminating = false;
    bool m_editPending = false;
    bool m_hideFocusPass = false;
    bool m_useStandardBars = true;
    int m_flatLook = 0;
    int m_autoScrollDir = 0;
    int m_defaultRowHeight = 0;
    int m_rowNumberWidth = 0;
    int m_rowFirstVisible = 0;
    int m_rowLastVisible = 0;
    int m_pendingCol = -1;
    int m_lastKeyCode = 0;
    int m_paintCount = 0;
    int m_drawCount = 0;
    int m_hotHeaderCol = -1;
    int m_hotHeaderDraw = -1;  // the header the hover drew hot, put over the next drawing's headers

    // editing
    QLineEdit* m_edit = nullptr;
    QWidget* m_boundParent = nullptr;
    int m_editRow = -1;
    int m_editCol = -1;
    bool m_keyHandled = false;
    QString m_typeAheadText;
    QElapsedTimer m_typeAheadClock;

    // mouse
    int m_mouseRow = -1;
    int m_mouseColPos = -1;
    int m_mouseDownRow = -1;
    int m_mouseDownX = 0;
    int m_lastShift = 0;
    int m_lastNavCol = -1;
    int m_pressedHeaderCol = -1;
    int m_swapFromCol = -1;
    int m_dragFromCol = -1;
    int m_dragOffset = 0;
    int m_resizeCol = -1;
    int m_resizeRow = -1;
    int m_resizeAnchorX = 0;
    int m_resizeAnchorY = 0;
    bool m_leftButtonDown = false;
    bool m_mouseInside = false;
    bool m_englishUser = false;   // the user's language, asked once through GetInfo
    QString m_themeName = QStringLiteral("Classic");
    std::shared_ptr<const GridImageList> m_imageList;
    int m_expandRowImage = 0;
    // Picture number `index` of the image list (a negative number: the picture given by key).
    void drawListImage(QPainter& p, int index, int x, int y, bool selected) const;
    bool m_afterDoubleClick = false;

    // tooltip
    QLabel* m_tip = nullptr;
    QTimer* m_tipTimer = nullptr;
    bool m_tipWaiting = false;
    bool m_tipCancel = false;
};

} // namespace vantrel
