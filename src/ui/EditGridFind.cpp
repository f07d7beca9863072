// Services over the whole grid: export to a comma-separated file, filtering rows, finding a row,
// and formatting a block of cells.

#include "ui/EditGrid.h"

#include "platform/Desktop.h"
#include "platform/Numbers.h"
#include "platform/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>

namespace vantrel {

namespace {

// A text of the export file on one line: a line break, a tab or another control character inside
// becomes a blank, so that every row of the grid stays one line of the file.
QString exportLine(const QString& text) {
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : line) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029) c = QLatin1Char(' ');
    }
    return line;
}

// A field of the export file: no quoting, a comma inside becomes a blank so the fields stay apart.
QString exportField(const QString& text) {
    QString field = exportLine(text);
    field.replace(QLatin1Char(','), QLatin1Char(' '));
    return field;
}

bool matches(QStringView cell, const QString& search, int mode) {
    switch (mode) {
    case 0: return cell == search;
    case 1: return QString::compare(cell, search) >= 0;
    case 2: return cell.contains(search);
    case 4:
        return !cell.isEmpty() && !search.isEmpty() && cell.at(0) == search.at(0) && QString::compare(cell, search) >= 0;
    case 5: return cell.size() >= search.size() && cell.startsWith(search);
    case 6: return cell.size() >= search.size() && cell.endsWith(search);
    default: return false;
    }
}

} // namespace

// ---- export ----------------------------------------------------------------------------------

QString EditGrid::ExportGridTo(const QString& path, bool vbVisibleColsOnly, bool vbVisibleRowsOnly,
                               bool vbBooleanAsText) const {
    const GridModel& m = m_model;
    // Gathered whole, then written as a new file in the name's place (never through a link there).
    QByteArray out;
    std::vector<int> cols;
    for (int p = 0; p < m.columnCount(); ++p) {
        const int k = m.ColumnOrder[size_t(p)];
        if (!vbVisibleColsOnly || m.ColumnTable[size_t(k)].Visible) cols.push_back(k);
    }
    const QByteArray eol("\r\n");
    auto write = [&out](const QString& s) { out += s.toLocal8Bit(); };
    // The caption stands alone on the first line, as it is.
    if (!m_p.Caption.isEmpty()) {
        write(exportLine(m_p.Caption));
        out += eol;
    }
    for (int k : cols) write(exportField(m.ColumnTable[size_t(k)].Caption) + QLatin1Char(','));
    out += eol;
    const bool boolAsNumber = vbVisibleColsOnly && !vbBooleanAsText;
    for (int r = 0; r <= m.LastRow; ++r) {
        const GridRow& row = m.rowAt(r);
        if (vbVisibleRowsOnly && !row.Visible) {
            out += eol;
            continue;
        }
        for (int k : cols) {
            QString text = row.cellText(k);
            if (boolAsNumber && m.ColumnTable[size_t(k)].DataType == GridType::CheckBox) {
                const QString t = text.trimmed();
                bool ok = false;
                const double v = t.toDouble(&ok);
                if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (ok && v != 0)) text = QStringLiteral("-1");
                else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || ok) text = QStringLiteral("0");
                else return QStringLiteral("Error# 13\r\nType mismatch");
            }
            write(exportField(text) + QLatin1Char(','));
        }
        out += eol;
    }
    if (m_p.TotalsLineShow) {
        // The last line, without a line break: a number column's figure as the painted line has it
        // (an average over the rows there are) after its caption; any other column its caption alone.
        for (int k : cols) {
            const TotalsLineCol& setting = m.TotalsLineCols[size_t(k)];
            QString field = setting.Caption;
            if (m.ColumnTable[size_t(k)].DataType == GridType::Number) {
                const QString total = numberText(TotalsLineValue(k));
                field = setting.Caption.isEmpty() ? total : setting.Caption + QLatin1Char(' ') + total;
            }
            write(exportLine(field) + QLatin1Char(','));
        }
    }
    if (!replaceWithNewFile(path, out)) return QStringLiteral("Error# 75\r\n") + qt_error_string(errno);
    return {};
}

void EditGrid::ExportGrid(const QString& strGridName, bool vbVisibleColsOnly, bool vbVisibleRowsOnly,
                          bool vbBooleanAsText) {
    if (m_model.LastRow == -1) {
        QMessageBox::information(this, QGuiApplication::applicationDisplayName(), QStringLiteral("No grid rows to export."));
        return;
    }
    // The name is a file name only: separators in it never lead out of the desktop folder.
    QString name = strGridName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString fileName = name + QStringLiteral(".csv");
    // A desk without a desktop folder yet gets one, so the file lands where the message says.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    makePrivateFolders(desktop);
    const QString path = desktop + QLatin1Char('/') + fileName;
    const QString error = ExportGridTo(path, vbVisibleColsOnly, vbVisibleRowsOnly, vbBooleanAsText);
    if (!error.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("EditGrid.Export"), error);
        return;
    }
    const auto answer = QMessageBox::question(
        this, QGuiApplication::applicationDisplayName(),
        QStringLiteral("File ") + fileName + QStringLiteral(" was saved to your desktop.\r\nDo you want to open it?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes && !openExternal(path))
        QMessageBox::information(this, QGuiApplication::applicationDisplayName(), QStringLiteral("Unable to open target file."));
}

// ---- filter and find -------------------------------------------------------------------------

void EditGrid::FilterOn(const QString& FilterText, int SearchColumn, int SearchMode, bool MatchCase, int StartingRow) {
    GridModel& m = m_model;
    if (m.LastRow < 0 || StartingRow > m.LastRow || StartingRow < 0) return;
    checkCol(SearchColumn);
    const bool wasActive = m_paintActive;
    EnablePainting(false);
    const QString search = MatchCase ? FilterText : FilterText.toUpper();
    for (int r = StartingRow; r <= m.LastRow; ++r) {
        GridRow& row = m.rowAt(r);
        const QStringView text = row.text(SearchColumn);
        const bool hit = MatchCase ? matches(text, search, SearchMode)
                                   : matches(text.toString().toUpper(), search, SearchMode);
        if (!hit) m.setVisible(row, false);
    }
    if (m_editPending && !editTargetValid()) CancelEdit();
    m_paintActive = wasActive && m_redraw;
    RefreshOrDefer();
}

void EditGrid::FilterOff(int StartingRow) {
    GridModel& m = m_model;
    if (m.LastRow < 0) return;
    StartingRow = std::clamp(StartingRow, 0, m.LastRow);
    const bool wasActive = m_paintActive;
    EnablePainting(false);
    for (int r = StartingRow; r <= m.LastRow; ++r) m.setVisible(m.rowAt(r), true);
    m_paintActive = wasActive && m_redraw;
    if (m_paintActive) {
        UpdateScrollBars();
        if (m.Row >= 0) setSBValue(1, m.Row);
    }
    RefreshOrDefer();
}

int EditGrid::FindItem(const QString& SearchText, int SearchColumn, int SearchMode, bool MatchCase,
                       int StartingRow) const {
    const GridModel& m = m_model;
    if (m.LastRow < 0 || SearchText.isEmpty()) return -1;
    if (StartingRow < 0 || StartingRow > m.LastRow) StartingRow = 0;
    if (SearchColumn == -1) SearchColumn = m_p.SearchColumn;
    if (SearchColumn < 0) return -1;
    checkCol(SearchColumn);
    const QString search = MatchCase ? SearchText : SearchText.toUpper();
    for (int r = StartingRow; r <= m.LastRow; ++r) {
        const QStringView text = m.rowAt(r).text(SearchColumn);
        const bool hit = MatchCase ? matches(text, search, SearchMode)
                                   : matches(text.toString().toUpper(), search, SearchMode);
        if (hit) return r;
    }
    return -1;
}

// ---- block formatting ------------------------------------------------------------------------

void EditGrid::FormatCells(int RowFrom, int RowTo, int ColFrom, int ColTo, int Mode, const QString& vNewValue,
                           int vNewAlign) {
    if (m_model.LastRow < 0) return;
    if (RowTo == -1) RowTo = m_model.LastRow;
    if (ColTo == -1) ColTo = m_model.columnCount() - 1;
    const double number = GridModel::rVal(vNewValue);
    const bool on = number != 0;
    const bool wasActive = m_paintActive;
    EnablePainting(false);
    bool passedOver = false;
    for (int r = RowFrom; r <= RowTo; ++r) {
        for (int c = ColFrom; c <= ColTo; ++c) {
            try {
                switch (Mode) {
                case 1: setCellBackColor(r, c, OleColor(wholeNumber(std::round(number)).value_or(0))); break;
                case 4: setCellForeColor(r, c, OleColor(wholeNumber(std::round(number)).value_or(0))); break;
                case 8: setCellImage(r, c, boundedInt(number)); break;
                case 16:
                    if (!vNewValue.trimmed().isEmpty()) setCellFontName(r, c, vNewValue);
                    break;
                case 32: setCellFontBold(r, c, on); break;
                case 64: setCellFontItalic(r, c, on); break;
                case 128: setCellFontUnderline(r, c, on); break;
                case 256: setCellHandPointer(r, c, on); break;
                case 512: setCellAlignment(r, c, vNewAlign); break;
                default: break;
                }
            } catch (const GridIndexError&) {
                // a cell outside the grid is passed over; once said is enough for a block
                if (!std::exchange(passedOver, true)) logCaught(QStringLiteral("grid: formatting row %1, column %2").arg(r).arg(c));
            }
        }
    }
    m_paintActive = wasActive && m_redraw;
    repaint();
}

void EditGrid::FormatCellsAlignment(int RowFrom, int RowTo, int ColFrom, int ColTo, int vAlignment) {
    GridModel& m = m_model;
    if (m.LastRow < 0) return;
    if (RowTo == -1) RowTo = m.LastRow;
    if (ColTo == -1) ColTo = m.columnCount() - 1;
    // Rows here are in the order they were added, not display positions.
    for (int r = RowFrom; r <= RowTo; ++r) {
        if (r < 0 || r > m.LastRow) throw GridIndexError::row(r, m.LastRow + 1);
        for (int c = ColFrom; c <= ColTo; ++c) {
            checkCol(c);
            m.RowTable[size_t(r)].Cells[size_t(c)].Alignment = qint16(vAlignment);
        }
    }
    repaint();
}

} // namespace vantrel
