#include "appointments/frmCalMnth.h"

#include "appointments/MonthCalendar.h"
#include "appointments/Reminders.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vantrel {

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const QColor kCellBack(235, 233, 227);
const QColor kDark(74, 74, 74);

int px(int twips) { return twips / 15; }

void setBack(QWidget* w, const QColor& back, const QColor& fore = Qt::black) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Text, fore);
    w->setPalette(p);
}

QFont tahoma(double size, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

} // namespace

frmCalMnth::frmCalMnth(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCalMnth"));
    setWindowTitle(QStringLiteral("SCHEDULER"));
    setBack(this, QColor(214, 211, 203));
    setFont(tahoma(8.25, false));

    buildBanner();
    QFrame* frame = buildCells();

    auto* Label1 = new QLabel(QStringLiteral("Current Date:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblDate = new QLabel(this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    for (QLabel* l : {Label1, lblDate}) {
        l->setFont(tahoma(8.25, true));
        setBack(l, kDark, Qt::white);
    }
    auto* dateLine = new QHBoxLayout;
    dateLine->setSpacing(0);
    dateLine->addWidget(Label1);
    dateLine->addWidget(lblDate);
    dateLine->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(px(150));
    outer->addWidget(picBanner);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(px(75) - 1, 0, px(75) - 1, 0);
    body->setSpacing(px(150));
    body->addWidget(frame);
    body->addLayout(dateLine);
    body->addStretch(1);
    outer->addLayout(body, 1);

    buildTooltipPanel();
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmCalMnth::tick);

    connect(cboMonth, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (syncing_ || i < 0) return;
        shownMonth_ = i + 1;
        redraw();
    });
    connect(cboYear, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (syncing_ || i < 0) return;
        shownYear_ = cboYear->itemText(i).toInt();
        redraw();
    });
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });

    resize(px(11355), px(7770));
    openingDate_ = QDate::currentDate();
    shownYear_ = openingDate_.year();
    shownMonth_ = openingDate_.month();
    lblDate->setText(QLocale(QLocale::English).toString(openingDate_, QStringLiteral("dddd - MMMM dd, yyyy")));
    showMonth(shownYear_, shownMonth_);
}

// The banner: the month and year lists and the view tabs.
void frmCalMnth::buildBanner() {
    picBanner = new QFrame(this);
    picBanner->setObjectName(QStringLiteral("picBanner"));
    picBanner->setFixedHeight(px(465));
    setBack(picBanner, kDark, Qt::white);
    auto* lblBanner = new QLabel(QStringLiteral("Calendar"), picBanner);
    lblBanner->setObjectName(QStringLiteral("lblBanner"));
    lblBanner->setFont(tahoma(9, true));
    auto* viewMonth = new QLabel(QStringLiteral(" View month:"), picBanner);
    viewMonth->setObjectName(QStringLiteral("Label2(0)"));
    auto* yearLabel = new QLabel(QStringLiteral("Year:"), picBanner);
    yearLabel->setObjectName(QStringLiteral("Label2(1)"));
    for (QLabel* l : {viewMonth, yearLabel}) l->setFont(tahoma(9, false));
    cboMonth = new QComboBox(picBanner);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    for (const char* m : kMonths) cboMonth->addItem(QString::fromLatin1(m));
    cboMonth->setFixedWidth(px(2040));
    cboYear = new QComboBox(picBanner);
    cboYear->setObjectName(QStringLiteral("cboYear"));
    for (int y = QDate::currentDate().year(); y <= 3000; ++y) cboYear->addItem(QString::number(y));
    cboYear->setFixedWidth(px(1065));
    for (QComboBox* c : {cboMonth, cboYear}) {
        c->setFont(tahoma(9, true));
        setBack(c, kDark, Qt::white);
    }
    auto* tbsMain = new QTabBar(picBanner);
    tbsMain->setObjectName(QStringLiteral("tbsMain"));
    for (const char* t : {"Day", "Week", "Month", "List"}) tbsMain->addTab(QString::fromLatin1(t));
    tbsMain->setCurrentIndex(2);
    tbsMain->setEnabled(false);
    auto* banner = new QHBoxLayout(picBanner);
    banner->setContentsMargins(px(75), 0, 0, 0);
    banner->addWidget(lblBanner);
    banner->addWidget(viewMonth);
    banner->addWidget(cboMonth);
    banner->addWidget(yearLabel);
    banner->addWidget(cboYear);
    banner->addStretch(1);
    banner->addWidget(tbsMain);
}

// The header, the column heads and the 42 cells in their border: the seven columns share the width,
// the heights stay.
QFrame* frmCalMnth::buildCells() {
    lblCalHdr = new QLabel(this);
    lblCalHdr->setObjectName(QStringLiteral("lblCalHdr"));
    lblCalHdr->setAlignment(Qt::AlignCenter);
    lblCalHdr->setFont(tahoma(8.25, true));
    lblCalHdr->setFixedHeight(px(240));
    setBack(lblCalHdr, QColor(212, 203, 177));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(1);
    for (int c = 0; c < 7; ++c) {
        lblWkDay[c] = new QLabel(QString::fromLatin1(kDays[c]), this);
        lblWkDay[c]->setObjectName(QStringLiteral("lblWkDay(%1)").arg(c));
        lblWkDay[c]->setAlignment(Qt::AlignCenter);
        lblWkDay[c]->setFont(tahoma(8.25, true));
        lblWkDay[c]->setFixedHeight(px(240));
        lblWkDay[c]->setMinimumWidth(10);
        setBack(lblWkDay[c], Qt::white);
        grid->addWidget(lblWkDay[c], 0, c);
        grid->setColumnStretch(c, 1);
        const QString day = QString::fromLatin1(kDays[c]);
        for (int r = 0; r < 6; ++r) {
            auto* box = new QFrame(this);
            box->setObjectName(QStringLiteral("pic%1(%2)").arg(day).arg(r));
            box->setFixedHeight(px(990));
            box->setMinimumWidth(10);
            box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            setBack(box, kCellBack);
            auto* number = new QLabel(box);
            number->setObjectName(QStringLiteral("lbl%1(%2)").arg(day).arg(r));
            number->setFixedSize(px(315), px(240));
            number->setAlignment(Qt::AlignCenter);
            auto* text = new QPlainTextEdit(box);
            text->setObjectName(QStringLiteral("txt%1(%2)").arg(day).arg(r));
            text->setReadOnly(true);
            text->setFrameShape(QFrame::NoFrame);
            text->setFixedHeight(px(690));
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setMinimumWidth(0);
            setBack(text, kCellBack);
            text->viewport()->installEventFilter(this);
            auto* v = new QVBoxLayout(box);
            v->setContentsMargins(1, 1, 0, 0);
            v->setSpacing(px(45));
            v->addWidget(number, 0, Qt::AlignLeft);
            v->addWidget(text);
            pic_[r][c] = box;
            lbl_[r][c] = number;
            txt_[r][c] = text;
            grid->addWidget(box, r + 1, c);
        }
    }
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("shpBorder"));
    frame->setFrameShape(QFrame::Box);
    frame->setStyleSheet(QStringLiteral("#shpBorder { border: 1px solid rgb(212, 203, 177); }"));
    auto* framed = new QVBoxLayout(frame);
    framed->setContentsMargins(1, 1, 1, 1);
    framed->setSpacing(0);
    framed->addWidget(lblCalHdr);
    framed->addLayout(grid);
    return frame;
}

// The floating panel of a cell's text: above the cells, kept inside the window.
void frmCalMnth::buildTooltipPanel() {
    picTooltip = new QFrame(this);
    picTooltip->setObjectName(QStringLiteral("picTooltip"));
    picTooltip->setFixedSize(px(3240), px(1815));
    txtTooltip = new QPlainTextEdit(picTooltip);
    txtTooltip->setObjectName(QStringLiteral("txtTooltip"));
    txtTooltip->setReadOnly(true);
    txtTooltip->setFrameShape(QFrame::NoFrame);
    txtTooltip->setGeometry(0, 0, px(3240), px(1800));
    QPalette tip = txtTooltip->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    txtTooltip->setPalette(tip);
    picTooltip->hide();
}

void frmCalMnth::showMonth(int year, int month) {
    shownYear_ = year;
    shownMonth_ = month;
    syncing_ = true;
    cboMonth->setCurrentIndex(month - 1);
    const int y = cboYear->findText(QString::number(year));
    if (y >= 0) cboYear->setCurrentIndex(y);
    syncing_ = false;
    redraw();
}

void frmCalMnth::redraw() {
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
            txt_[r][c]->clear();
        }
}

void frmCalMnth::CreateCalendar() {
    const MonthGrid g = monthGrid(shownYear_, shownMonth_);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) lbl_[r][c]->setText(g[r][c] ? QString::number(g[r][c]) : QString());
}

void frmCalMnth::HighlightCalendarDates() {
    const QDate today = QDate::currentDate();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            QLabel* l = lbl_[r][c];
            const int day = l->text().toInt();
            const bool isToday = day > 0 && isTodayCell(shownYear_, shownMonth_, day, today);
            const QColor number = c == 0 ? QColor(255, 0, 0) : (isToday ? QColor(255, 255, 255) : QColor(0, 0, 0));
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
            const auto it = texts.find(lbl_[r][c]->text().toInt());
            if (it != texts.end() && !lbl_[r][c]->text().isEmpty()) txt_[r][c]->setPlainText(it->second);
        }
}

void frmCalMnth::cellClicked(int row, int col) {
    QPlainTextEdit* text = txt_[row][col];
    if (text->toPlainText().isEmpty()) {
        pic_[row][col]->setFocus();
        return;
    }
    const QRect cell(pic_[row][col]->mapTo(this, QPoint(0, 0)), pic_[row][col]->size());
    const QSize size = picTooltip->size();
    int top = row <= 3 ? cell.bottom() + 2 : cell.top() - size.height() - 1;
    int left = col == 6 ? cell.right() + 1 - size.width() : cell.left();
    // The panel stays inside the window, whatever its size.
    left = std::clamp(left, 0, std::max(0, width() - size.width()));
    top = std::clamp(top, 0, std::max(0, height() - size.height()));
    picTooltip->move(left, top);
    txtTooltip->setPlainText(text->toPlainText());
    picTooltip->show();
    picTooltip->raise();
    Text1->setText(QStringLiteral("1"));
    Timer1->start();
    txtTooltip->setFocus();
}

void frmCalMnth::tick() {
    const int count = Text1->text().toInt() + 1;
    Text1->setText(QString::number(count));
    if (count >= kTicksShown + 1) {
        picTooltip->hide();
        Timer1->stop();
        Text1->setText(QStringLiteral("1"));
    }
}

bool frmCalMnth::event(QEvent* e) {
    // Each activation reads the reminders again: one saved meanwhile shows up.
    if (e->type() == QEvent::WindowActivate) redraw();
    return QWidget::event(e);
}

bool frmCalMnth::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c)
                if (txt_[r][c]->viewport() == watched) {
                    cellClicked(r, c);
                    return false;
                }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace vantrel
