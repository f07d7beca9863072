#pragma once
// The month scheduler "SCHEDULER": six week rows by seven day columns, Sunday first, with the
// month's pending reminders in their day cells and a floating panel for a cell's text.

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class QTimer;

namespace vantrel {

class frmCalMnth : public QWidget {
    Q_OBJECT
public:
    explicit frmCalMnth(QWidget* parent = nullptr);

    static constexpr int kTicksShown = 6;

    int shownYear() const { return shownYear_; }
    int shownMonth() const { return shownMonth_; }
    // Shows a month (the lists follow where they hold it) and redraws.
    void showMonth(int year, int month);

    // The cell of row r, column c (Sunday = 0): its box, day number and text.
    QFrame* cellBox(int row, int col) const { return pic_[row][col]; }
    QLabel* cellNumber(int row, int col) const { return lbl_[row][col]; }
    QPlainTextEdit* cellText(int row, int col) const { return txt_[row][col]; }
    QFrame* tooltipPanel() const { return picTooltip; }

public slots:
    void redraw();
    // A click on a day cell's text: shows the panel by the cell when the cell holds text.
    void cellClicked(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildBanner();
    void buildCells();
    void buildTooltipPanel();
    void activated();
    // Places the header, the heads, the cells, the frame and the current-date line for the width.
    void arrange();
    void EmptyDateValues();
    void CreateCalendar();
    void HighlightCalendarDates();
    void LoadAppointments();
    void tick();

    QFrame* picBanner;
    QComboBox* cboMonth;
    QComboBox* cboYear;
    QTabBar* tbsMain;
    QLabel* lblCalHdr;
    QFrame* shpBorder;
    QLabel* lblWkDay[7];
    QFrame* pic_[6][7];
    QLabel* lbl_[6][7];
    QPlainTextEdit* txt_[6][7];
    QLabel* Label1;
    QLabel* lblDate;
    QFrame* picTooltip;
    QPlainTextEdit* txtTooltip;
    QLineEdit* Text1;
    QTimer* Timer1;
    QDate openingDate_;
    int shownYear_ = 0;
    int shownMonth_ = 0;
    bool syncing_ = false;
};

} // namespace vantrel
