/*
 * Draws one month as a grid of 42 day cells and fills them with the pending reminders of that
 * month. The constructor builds the widgets and sets the month to today's, but the first drawing
 * waits for activation. From then on `activated`, `showMonth` and the two lists all end in
 * `redraw`, which works from `shownYear_` and `shownMonth_`. The day labels also serve as data:
 * one step writes the numbers and the later steps read them back to find their cells. A click on a
 * cell with text opens a floating panel, which a timer hides again.
 */
#include "appointments/frmCalMnth.h"

#include "appointments/MonthCalendar.h"
#include "appointments/Reminders.h"
#include "common/Activation.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "ui/Faces.h"
#include "ui/KeyPreview.h"
#include "ui/SpokenNames.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

namespace vantrel {

namespace {

// Indexed from 0, so month 1 is `kMonths[0]`; readers subtract 1 from `shownMonth_`.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// The index is the grid column, with Sunday as 0. The same words become part of the cells' object
// names.
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const QColor kCellBack(235, 233, 227);
const QColor kDark(74, 74, 74);

// Whole-number division cuts the remainder off: 465 twips give 31 pixels and 50 give 3. `pixels`
// below rounds instead.
int px(int twips) { return twips / 15; }

// Labels and frames paint their background with the Window role, text edits with Base, so both
// roles are set and one helper serves all of them.
void setBack(QWidget* w, const QColor& back, const QColor& fore = Qt::black) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Text, fore);
    w->setPalette(p);
}

// The window's face: its stand-in is wider than the face the places were set for, so it is taken
// condensed, and the captions keep within their boxes.
QFont tahoma(double size, bool bold) {
    QFont f(standInFamily(QStringLiteral("Tahoma")));
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setStretch(QFont::Condensed);
    return f;
}

// Twips to pixels at 96 dots per inch, edges rounded so neighbours keep their gaps.
QRect pixels(const TwipsRect& r) {
    // The width comes from the two rounded edges, not from rounding the width itself. A box from
    // 100 to 200 twips runs from pixel 7 to 13 and is 6 wide; rounding its width alone would give
    // 7 and run one pixel into a neighbour that starts at 200.
    const int left = qRound(r.left / 15.0), top = qRound(r.top / 15.0);
    return QRect(left, top, qRound(r.right() / 15.0) - left, qRound(r.bottom() / 15.0) - top);
}

void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(pixels({left, top, width, height})); }

QLabel* bannerLabel(QWidget* banner, const QString& name, const QString& text, bool bold) {
    auto* l = new QLabel(text, banner);
    l->setObjectName(name);
    l->setFont(tahoma(9, bold));
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

// The banner's icon: a small calendar leaf.
QPixmap calendarIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    // With a pen one pixel wide, the half-pixel offsets put the straight edges on whole pixels, so
    // they stay sharp under antialiasing.
    p.drawRoundedRect(QRectF(2.5, 4.5, 27, 25), 2, 2);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(2.5, 4.5, 27, 7));
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.drawLine(QPointF(9, 2), QPointF(9, 8));
    p.drawLine(QPointF(23, 2), QPointF(23, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 120));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) p.drawRect(QRectF(6 + 5.5 * c, 14 + 5 * r, 3, 3));
    return pm;
}

// The banner's height, shared by `arrange`, the grid layout below the banner and the limit on the
// height of the two lists.
constexpr int kBannerTwips = 465;

} // namespace

frmCalMnth::frmCalMnth(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCalMnth"));
    setWindowTitle(QStringLiteral("SCHEDULER"));
    setBack(this, QColor(214, 211, 203));
    setFont(tahoma(8.25, false));

    // The frame is drawn behind the header and the cells it surrounds.
    shpBorder = new QFrame(this);
    shpBorder->setObjectName(QStringLiteral("shpBorder"));
    // The selector names this one frame, so the border does not spread to other widgets.
    shpBorder->setStyleSheet(QStringLiteral("#shpBorder { border: 1px solid rgb(212, 203, 177); background: transparent; }"));
    buildBanner();
    buildCells();

    Label1 = new QLabel(QStringLiteral("Current Date:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblDate = new QLabel(this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    for (QLabel* l : {Label1, lblDate}) {
        l->setFont(tahoma(8.25, true));
        setBack(l, kDark, Qt::white);
    }

    buildTooltipPanel();
    // This hidden box holds the panel's tick count as text; `cellClicked` sets it to 1 and `tick`
    // counts it up.
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmCalMnth::tick);

    // Both handlers ignore an index of -1 and changes made by code while `syncing_` is set. Each
    // also takes over the other list's value, so the month drawn is the one the two lists display
    // together.
    connect(cboMonth, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (syncing_ || i < 0) return;
        shownMonth_ = i + 1;
        if (cboYear->currentIndex() >= 0) shownYear_ = cboYear->currentText().toInt();
        redraw();
    });
    connect(cboYear, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (syncing_ || i < 0) return;
        shownYear_ = cboYear->itemText(i).toInt();
        if (cboMonth->currentIndex() >= 0) shownMonth_ = cboMonth->currentIndex() + 1;
        redraw();
    });
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });

    // The design inner area is the least the window takes: every cell stays readable.
    setMinimumSize(px(11355), px(7770));
    resize(px(11355), px(7770));
    // Loading sets the state; the first activation draws the month.
    openingDate_ = QDate::currentDate();
    shownYear_ = openingDate_.year();
    shownMonth_ = openingDate_.month();
    // The list handlers are already connected, so without this flag setting the lists would
    // redraw, and read the database, before the window is activated.
    syncing_ = true;
    cboMonth->setCurrentIndex(shownMonth_ - 1);
    // Entry 0 is the current year, because `buildBanner` starts the list there.
    cboYear->setCurrentIndex(0);
    syncing_ = false;
    onActivation(this, [this] { activated(); });
    // A hidden widget gets its resize event only when it is about to be shown, so the places are
    // set once here to hold before that.
    arrange();
}

// The banner: its icon, the month and year lists and the view tabs at its right edge.
void frmCalMnth::buildBanner() {
    picBanner = new QFrame(this);
    picBanner->setObjectName(QStringLiteral("picBanner"));
    setBack(picBanner, kDark, Qt::white);
    auto* Image1 = new QLabel(picBanner);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(calendarIcon());
    Image1->setScaledContents(true);
    place(Image1, 75, 75, 315, 315);
    place(bannerLabel(picBanner, QStringLiteral("lblBanner"), QStringLiteral("Calendar"), true), 450, 75, 840, 240);
    QLabel* monthCaption = bannerLabel(picBanner, QStringLiteral("Label2(0)"), QStringLiteral(" View month:"), false);
    QLabel* yearCaption = bannerLabel(picBanner, QStringLiteral("Label2(1)"), QStringLiteral("Year:"), false);
    place(monthCaption, 1275, 75, 1140, 240);
    place(yearCaption, 4575, 75, 465, 240);
    cboMonth = new QComboBox(picBanner);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    QStringList months;
    for (const char* m : kMonths) months << QString::fromLatin1(m);
    fillList(cboMonth, months);
    cboYear = new QComboBox(picBanner);
    cboYear->setObjectName(QStringLiteral("cboYear"));
    QStringList years;
    // The list starts at the current year, so an earlier year passed to `showMonth` has no entry
    // in it.
    for (int y = QDate::currentDate().year(); y <= 3000; ++y) years << QString::number(y);
    fillList(cboYear, years);
    tieCaption(monthCaption, cboMonth);
    tieCaption(yearCaption, cboYear);
    for (QComboBox* c : {cboMonth, cboYear}) {
        c->setFont(tahoma(9, true));
        c->setStyleSheet(QStringLiteral("QComboBox { background: rgb(74, 74, 74); color: white; }"));
    }
    // The lists start 3 pixels down in a banner of 31, so at most 28 pixels of height keep them
    // inside it, even where the style would like them taller.
    const int listHeight = std::min(cboMonth->sizeHint().height(), px(kBannerTwips) - px(50));
    cboMonth->setGeometry(px(2475), px(50), px(2040), listHeight);
    cboYear->setGeometry(px(5100), px(50), px(1065), listHeight);
    // The tabs only mark the month view; choosing another tab does nothing.
    tbsMain = new QTabBar(picBanner);
    tbsMain->setObjectName(QStringLiteral("tbsMain"));
    tbsMain->setAccessibleName(QStringLiteral("View"));
    for (const char* t : {"Day", "Week", "Month", "List"}) tbsMain->addTab(QString::fromLatin1(t));
    tbsMain->setCurrentIndex(2);
    tbsMain->setExpanding(false);
    tbsMain->setDrawBase(false);
    tbsMain->setUsesScrollButtons(false);
    tbsMain->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 1px 8px; }"));
    // The tabs get no place here: `eventFilter` sets it whenever the banner is resized, since it
    // depends on the banner's width.
    picBanner->installEventFilter(this);
}

// The header, the column heads and the 42 cells; arrange() places them.
void frmCalMnth::buildCells() {
    lblCalHdr = new QLabel(this);
    lblCalHdr->setObjectName(QStringLiteral("lblCalHdr"));
    lblCalHdr->setAlignment(Qt::AlignCenter);
    lblCalHdr->setFont(tahoma(8.25, true));
    setBack(lblCalHdr, QColor(212, 203, 177));
    for (int c = 0; c < 7; ++c) {
        lblWkDay[c] = new QLabel(QString::fromLatin1(kDays[c]), this);
        lblWkDay[c]->setObjectName(QStringLiteral("lblWkDay(%1)").arg(c));
        lblWkDay[c]->setAlignment(Qt::AlignCenter);
        lblWkDay[c]->setFont(tahoma(8.25, true));
        setBack(lblWkDay[c], Qt::white);
        const QString day = QString::fromLatin1(kDays[c]);
        // Six rows are needed: a month of 31 days that starts on a Saturday leaves 6 cells empty
        // and takes 6 + 31 = 37, more than the 35 of five rows.
        for (int r = 0; r < 6; ++r) {
            auto* box = new QFrame(this);
            box->setObjectName(QStringLiteral("pic%1(%2)").arg(day).arg(r));
            setBack(box, kCellBack);
            auto* number = new QLabel(box);
            number->setObjectName(QStringLiteral("lbl%1(%2)").arg(day).arg(r));
            number->setAlignment(Qt::AlignCenter);
            place(number, 15, 15, 315, 240);
            auto* text = new QPlainTextEdit(box);
            // Names combine the day and the row counted from 0, so the Monday of the third row is
            // "txtMon(2)", while its spoken name is "Mon, week 3".
            text->setObjectName(QStringLiteral("txt%1(%2)").arg(day).arg(r));
            text->setAccessibleName(QStringLiteral("%1, week %2").arg(day).arg(r + 1));
            text->setReadOnly(true);
            text->setFrameShape(QFrame::NoFrame);
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->document()->setDocumentMargin(1);
            setBack(text, kCellBack);
            // Mouse presses in a scrolling text edit arrive at its viewport, so a filter on the
            // edit itself would miss them.
            text->viewport()->installEventFilter(this);
            // The loops run column by column, but the arrays are indexed row first, as everywhere
            // else in the class.
            pic_[r][c] = box;
            lbl_[r][c] = number;
            txt_[r][c] = text;
        }
    }
}

void frmCalMnth::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    arrange();
}

void frmCalMnth::arrange() {
    // Nothing moves while the window is minimised.
    if (isMinimized() || (parentWidget() && parentWidget()->isMinimized())) return;
    setUpdatesEnabled(false);
    // The layout works in twips, so the pixel width is multiplied by 15. Only the width goes in:
    // making the window taller does not move or stretch the cells.
    const SchedulerLayout l = schedulerLayout(width() * 15, kBannerTwips);
    picBanner->setGeometry(0, 0, width(), px(kBannerTwips));
    lblCalHdr->setGeometry(pixels(l.header));
    for (int c = 0; c < 7; ++c) {
        lblWkDay[c]->setGeometry(pixels(l.heads[c]));
        for (int r = 0; r < 6; ++r) {
            pic_[r][c]->setGeometry(pixels(l.cells[r][c]));
            // The day text spans its box.
            txt_[r][c]->setGeometry(0, px(300), pic_[r][c]->width(), px(690));
        }
    }
    shpBorder->setGeometry(pixels(l.frame));
    shpBorder->lower();
    Label1->setGeometry(pixels(l.currentDateCaption));
    lblDate->setGeometry(pixels(l.currentDate));
    setUpdatesEnabled(true);
}

// The floating panel of a cell's text: above the cells, kept inside the window.
void frmCalMnth::buildTooltipPanel() {
    picTooltip = new QFrame(this);
    picTooltip->setObjectName(QStringLiteral("picTooltip"));
    // The fixed size of 216 by 121 pixels applies while the panel is still hidden, so
    // `cellClicked` can work out its place before showing it.
    picTooltip->setFixedSize(px(3240), px(1815));
    txtTooltip = new QPlainTextEdit(picTooltip);
    txtTooltip->setObjectName(QStringLiteral("txtTooltip"));
    txtTooltip->setReadOnly(true);
    txtTooltip->setFrameShape(QFrame::NoFrame);
    txtTooltip->setGeometry(0, 0, px(3240), px(1800));
    txtTooltip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette tip = txtTooltip->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    txtTooltip->setPalette(tip);
    picTooltip->hide();
}

void frmCalMnth::showMonth(int year, int month) {
    shownYear_ = year;
    shownMonth_ = month;
    // Each list would otherwise redraw on its own change; the flag holds both back so that the
    // month is drawn once, at the end.
    syncing_ = true;
    cboMonth->setCurrentIndex(month - 1);
    const int y = cboYear->findText(QString::number(year));
    // A year missing from the list leaves the list on its old entry, while the grid and the
    // heading still use the year asked for.
    if (y >= 0) cboYear->setCurrentIndex(y);
    syncing_ = false;
    redraw();
}

void frmCalMnth::redraw() {
    // The order matters: the cells are emptied, then numbered, and the last two steps find their
    // days by reading those numbers. Each step is guarded separately, so a failure in one does not
    // stop the next. The heading changes only when the reminders were loaded.
    runGuarded([this] { EmptyDateValues(); });
    runGuarded([this] { CreateCalendar(); });
    runGuarded([this] { HighlightCalendarDates(); });
    if (runGuarded([this] { LoadAppointments(); }))
        lblCalHdr->setText(QString::fromLatin1(kMonths[shownMonth_ - 1]) + QStringLiteral(", ") + QString::number(shownYear_));
}

void frmCalMnth::EmptyDateValues() {
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            lbl_[r][c]->clear();
            // `LoadAppointments` writes only to days that have reminders, so text left here would
            // stay in the cells of the next month.
            txt_[r][c]->clear();
        }
}

void frmCalMnth::CreateCalendar() {
    const MonthGrid g = monthGrid(shownYear_, shownMonth_);
    // A 0 in the grid stands for a cell with no day and leaves its label empty.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) lbl_[r][c]->setText(g[r][c] ? QString::number(g[r][c]) : QString());
}

void frmCalMnth::HighlightCalendarDates() {
    const QDate today = QDate::currentDate();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            QLabel* l = lbl_[r][c];
            // An empty label converts to 0, which is not a day of any month.
            const int day = l->text().toInt();
            const bool isToday = isTodayCell(day, today);
            // The Sunday column is tested first, so a Sunday that is today keeps its red number,
            // on the dark background and in bold.
            const QColor number = c == 0 ? QColor(255, 0, 0) : (isToday ? QColor(255, 255, 255) : QColor(0, 0, 0));
            // Both states are set on every cell, because the labels are reused from month to month
            // and an earlier highlight has to be taken back.
            setBack(l, isToday ? kDark : kCellBack, number);
            QFont f = l->font();
            f.setBold(c == 0 || isToday);
            l->setFont(f);
            l->setProperty("today", isToday);
        }
}

void frmCalMnth::LoadAppointments() {
    const auto texts = dayTexts(pendingRemindersOfMonth(CompanyDb, shownYear_, shownMonth_));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            // The texts are looked up by day number. An empty label would look up 0, so the test
            // below also requires a label with text before the cell is filled.
            const auto it = texts.find(lbl_[r][c]->text().toInt());
            if (it != texts.end() && !lbl_[r][c]->text().isEmpty()) txt_[r][c]->setPlainText(it->second);
        }
}

void frmCalMnth::cellClicked(int row, int col) {
    QPlainTextEdit* text = txt_[row][col];
    if (text->toPlainText().isEmpty()) {
        // A cell without text opens no panel; the focus just moves to its box.
        pic_[row][col]->setFocus();
        return;
    }
    const QRect cell(pic_[row][col]->mapTo(this, QPoint(0, 0)), pic_[row][col]->size());
    const QSize size = picTooltip->size();
    // Rows 0 to 3 open the panel below the cell, the last two above it. `bottom()` is the last
    // pixel inside the cell, so adding 2 leaves one pixel free. Above a cell whose top is 400, a
    // panel 121 high starts at 278 and ends at 398, again with one pixel between.
    int top = row <= 3 ? cell.bottom() + 2 : cell.top() - size.height() - 1;
    // In the last column the right edges are lined up instead, as the panel would otherwise run
    // out of the window. A cell ending at pixel 749 puts a panel of 216 at 534, which also ends at
    // 749.
    int left = col == 6 ? cell.right() + 1 - size.width() : cell.left();
    // The panel stays inside the window, whatever its size.
    left = std::clamp(left, 0, std::max(0, width() - size.width()));
    // `std::clamp` needs its lower bound not to exceed the upper one, so a panel larger than the
    // window gets an upper bound of 0 instead of a negative one.
    top = std::clamp(top, 0, std::max(0, height() - size.height()));
    picTooltip->move(left, top);
    txtTooltip->setPlainText(text->toPlainText());
    picTooltip->show();
    picTooltip->raise();
    // The count goes back to 1, and starting a running timer restarts it, so a click on another
    // cell gives the panel its full time again.
    Text1->setText(QStringLiteral("1"));
    Timer1->start();
    txtTooltip->setFocus();
}

void frmCalMnth::tick() {
    const int count = Text1->text().toInt() + 1;
    Text1->setText(QString::number(count));
    // The count starts at 1 and grows once a second, so the sixth tick makes it 7, which is
    // `kTicksShown` + 1, and the panel closes after about six seconds.
    if (count >= kTicksShown + 1) {
        picTooltip->hide();
        Timer1->stop();
        Text1->setText(QStringLiteral("1"));
    }
}

// Each activation draws the shown month afresh: a reminder saved meanwhile shows up.
void frmCalMnth::activated() {
    // English is fixed here so that the dates match the English month and day names of the grid,
    // whatever the system's language.
    const QLocale english(QLocale::English);
    // This puts the opening month in the heading first; `showMonth` replaces it with the shown
    // month once its reminders have loaded.
    lblCalHdr->setText(english.toString(openingDate_, QStringLiteral("MMMM, yyyy")));
    lblDate->setText(english.toString(openingDate_, QStringLiteral("dddd - MMMM dd, yyyy")));
    showMonth(shownYear_, shownMonth_);
    // Puts the marker back on "Month" if another tab was chosen meanwhile.
    tbsMain->setCurrentIndex(2);
}

bool frmCalMnth::eventFilter(QObject* watched, QEvent* e) {
    // The tabs keep to the banner's right edge.
    if (watched == picBanner && e->type() == QEvent::Resize)
        tbsMain->setGeometry(picBanner->width() - px(2565), px(120), px(2565), px(315));
    if (e->type() == QEvent::MouseButtonPress) {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                if (txt_[r][c]->viewport() == watched) {
                    cellClicked(r, c);
                    // Returning false lets the press go on to the text edit after the panel has
                    // been handled.
                    return false;
                }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace vantrel
