/*
 * Builds the dashboard that fills the main window's client area and sends its clicks and keys on
 * to other screens. The constructor creates the children, reads the texts of the status line and
 * starts with the support panel collapsed; each resize then places the parts through
 * layoutChildren. One event filter does two jobs: it slides the support panel out and in with the
 * mouse, and it follows the size of the main window's viewport. The shortcut labels are driven by
 * a table whose row number is the label's index throughout.
 */
#include "app/frmCalender.h"

#include "app/MDIForm1.h"
#include "app/SideBar.h"
#include "app/frmCalenderStatus.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Pictures.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "platform/Desktop.h"
#include "platform/Processes.h"
#include "ui/FaceButton.h"
#include "ui/Faces.h"
#include "ui/KeyPreview.h"

#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Integer division drops the remainder and rounds towards zero: 215 twips become 14 pixels, 1815
// become 121 and -30 become -2.
int twipsToPx(int twips) { return twips / 15; }
// Widths of the support panel in twips. The collapsed width must leave a visible strip, because
// the mouse entering that strip is what opens the panel.
constexpr int kCollapsed = 215;
constexpr int kExpanded = 1815;

// The government's portals that two labels of the shortcut panel open.
const QString kGstPortal = QStringLiteral("https://www.gst.gov.in/");
const QString kEwayBillLogin = QStringLiteral("https://ewaybillgst.gov.in/Login.aspx");

// The shortcut panel's labels: caption, and the main window's menu entry that does the same (the
// entry's own rights and kind apply); an empty entry has its own action below, or none.
struct PanelLabel {
    const char* caption;
    const char* entry;
};
// A row's position is its label's index. kOwnActions, the switch in shortcutClicked and the index
// list given to the ShortcutPanel constructor refer to rows by number, so inserting or moving a
// row means changing them too. A missing row would leave null pointers here, and the tests on
// entry dereference them.
constexpr std::array<PanelLabel, ShortcutPanel::Labels> kPanelLabels = {{
    {"E-Way Bill Website ", ""},
    {"Ctrl + A - Account", "Account"},
    {"Ctrl + I - Items", "mnuMedicine"},
    {"Ctrl + S - Sale", ""},
    {"Ctrl + P - Purchase", ""},
    {"F5 - Quick Payment", "mnuQuickPayment"},
    {"F6 - Quick Receipt", "mnuQuickReceipt"},
    {"F7 - Journal Entry", "mnuJournal"},
    {"Ctrl + N - Bank Entry", "mnubankentry"},
    {"Ctrl + Q - POS", ""},
    {"Ctrl + G - GST Voucher", ""},
    {"Alt + P - Daily Profit", ""},
    {"Ctrl + Y  -  Outstanding", "mnuoutstadinh"},
    {"Ctrl + L  -  Ledger", "mnuLogBook"},
    {"Alt + C - Cash Book", "mnucashbooksummary"},
    {"Ctrl + T - Trail Balance", "mnuTrial"},
    {"Ctrl + U - Stock Report", ""},
    {"Ctrl + W - Item Ledger", ""},
    {"Alt + G - GST Reports", ""},
    {"Alt + W - Diary", ""},
    {"Traning Videos", ""},
    {"F11 - Calculator", "mnuCalculator"},
    {"GST Portal", ""},
    {"Alt + L - Log Book", ""},
}};
// Labels with an action of their own; the other labels without an entry name screens this system
// does not have, and are shown switched off.
constexpr std::array<int, 4> kOwnActions = {0, 19, 22, 23};

std::array<const char*, ShortcutPanel::Labels> panelCaptions() {
    std::array<const char*, ShortcutPanel::Labels> c{};
    for (int i = 0; i < ShortcutPanel::Labels; ++i) c[i] = kPanelLabels[i].caption;
    return c;
}

// Colours by the palette: a style sheet would give each of these widgets, and every child of them,
// a style of its own to polish and paint through.
void setFore(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void setBack(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // The palette colour alone is not enough: a child widget paints its Window colour behind
    // itself only with this switched on.
    w->setAutoFillBackground(true);
}

// The calendar page the date labels stand on.
QPixmap calendarPage(QSize size) {
    QPixmap pix(size);
    // A new pixmap holds undefined pixels. The transparent fill clears them and lets the
    // dashboard's background show around the page.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(6, 14, size.width() - 12, size.height() - 20);
    p.setPen(Qt::NoPen);
    // The shadow is drawn first and 4 pixels down and right, so the white page covers all of it
    // but a rim on those two sides.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(page.translated(4, 4), 10, 10);
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, 10, 10);
    QPainterPath pagePath;
    pagePath.addRoundedRect(page, 10, 10);
    p.save();
    // Clipping to the rounded outline keeps the red band's square corners from sticking out at the
    // top of the page. The clip is lifted again before the rings, which begin above the page.
    p.setClipPath(pagePath);
    p.fillRect(QRectF(page.left(), page.top(), page.width(), 66), QColor(200, 30, 40));
    p.restore();
    p.setBrush(QColor(90, 90, 90));
    for (int i = 0; i < 6; ++i) {
        // Spreads six rings evenly between points 24 pixels inside each edge. For the 260-pixel
        // picture the page runs from 6 to 254, so the rings are centred at x = 30, 70, 110 and so
        // on to 230.
        const qreal x = page.left() + 24 + i * (page.width() - 48) / 5;
        p.drawRoundedRect(QRectF(x - 4, 2, 8, 26), 4, 4);
    }
    return pix;
}

} // namespace

frmCalender::frmCalender(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCalender"));
    setWindowTitle(programFileBaseName());
    // A plain QWidget takes no keyboard focus by default; this lets both a click and the Tab key
    // give it.
    setFocusPolicy(Qt::StrongFocus);

    background_ = QPixmap::fromImage(storedPicture(PackageDb, kMainPictureColumn, true));

    imgCalender_ = new QLabel(this);
    imgCalender_->setObjectName(QStringLiteral("ImgCalender"));
    imgCalender_->setPixmap(calendarPage(QSize(260, 280)));
    imgCalender_->resize(260, 280);

    const QDate today = QDate::currentDate();
    // Named explicitly so that month and day names stay English whatever the system's language,
    // for example "March-2024" over "31" and "Sunday".
    const QLocale en(QLocale::English);
    lblMonth_ = new QLabel(en.toString(today, QStringLiteral("MMMM")) + QLatin1Char('-') + en.toString(today, QStringLiteral("yyyy")), imgCalender_);
    lblMonth_->setObjectName(QStringLiteral("lblMonth"));
    lblDate_ = new QLabel(en.toString(today, QStringLiteral("dd")), imgCalender_);
    lblDate_->setObjectName(QStringLiteral("lblDate"));
    lblDay_ = new QLabel(en.toString(today, QStringLiteral("dddd")), imgCalender_);
    lblDay_->setObjectName(QStringLiteral("lblDay"));
    QFont mf = standInFont(QStringLiteral("Calibri"), 16, QFont::Bold);
    lblMonth_->setFont(mf);
    // White, because this label lies on the page's red band, which covers y 14 to 80 of the
    // picture; the date label starts where the band ends.
    setFore(lblMonth_, Qt::white);
    lblMonth_->setAlignment(Qt::AlignCenter);
    lblMonth_->setGeometry(6, 24, 248, 50);
    lblDate_->setFont(standInFont(QStringLiteral("Calibri"), 72, QFont::Bold));
    setFore(lblDate_, QColor(0x30, 0x30, 0x30));
    lblDate_->setAlignment(Qt::AlignCenter);
    lblDate_->setGeometry(6, 80, 248, 120);
    lblDay_->setFont(standInFont(QStringLiteral("Calibri"), 18));
    setFore(lblDay_, QColor(0xc8, 0x1e, 0x28));
    lblDay_->setAlignment(Qt::AlignCenter);
    lblDay_->setGeometry(6, 205, 248, 40);

    picBar_ = new QFrame(this);
    picBar_->setObjectName(QStringLiteral("PicBar"));
    setBack(picBar_, QColor(0x1f, 0x3b, 0x57));
    lblPrinter_ = new QLabel(picBar_);
    lblPrinter_->setObjectName(QStringLiteral("lblPrinter"));
    setFore(lblPrinter_, Qt::white);
    lblPrinter_->setFont(standInFont(QStringLiteral("Calibri"), 11, QFont::Bold));
    // Only the x position lasts: layoutChildren keeps it and centres the label vertically in the
    // bar.
    lblPrinter_->move(twipsToPx(20) + 2, 4);

    fraNavigation_ = new QFrame(this);
    fraNavigation_->setObjectName(QStringLiteral("fraNavigation"));
    setBack(fraNavigation_, QColor(0x2b, 0x5f, 0x8a));
    fraNavigation_->installEventFilter(this);
    lblPanelText_ = new QLabel(QStringLiteral("S\nU\nP\nP\nO\nR\nT"), fraNavigation_);
    lblPanelText_->setObjectName(QStringLiteral("lblPanelText"));
    setFore(lblPanelText_, Qt::white);
    setBack(lblPanelText_, QColor(0xc8, 0x1e, 0x28));
    QFont bold = lblPanelText_->font();
    bold.setBold(true);
    lblPanelText_->setFont(bold);
    lblPanelText_->setAlignment(Qt::AlignCenter);
    lblPanelText_->installEventFilter(this);
    static const char* const captions[] = {"Website", "Contact Us", "Live Chat", "Feedback", "Social Media"};
    for (int i = 0; i < 5; ++i) {
        auto* b = newScreenButton(QString::fromLatin1(captions[i]), fraNavigation_);
        b->setObjectName(QStringLiteral("cmdSupport(%1)").arg(i));
        // The width is 121 - 34 = 87 pixels, so a button ends at x = 95 and stays clear of the
        // upright label, which stands at 104 when the panel is open.
        b->setGeometry(8, 10 + i * 40, twipsToPx(kExpanded) - 34, 32);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(b, &FaceButton::clicked, this, [this, i] { supportClicked(i); });
        b->installEventFilter(this);
        support_[i] = b;
    }

    picMenuBar_ = new ShortcutPanel(QStringLiteral("PicMenuBar"), panelCaptions(), {0, 20, 22, 23}, this);
    for (int i = 0; i < ShortcutPanel::Labels; ++i) {
        // The first character of entry is tested, so "" counts as no entry. A label stays enabled
        // if it has a menu entry or is listed in kOwnActions.
        const bool acts = *kPanelLabels[i].entry || std::find(kOwnActions.begin(), kOwnActions.end(), i) != kOwnActions.end();
        picMenuBar_->shortcut(i)->setEnabled(acts);
        if (!acts) picMenuBar_->shortcut(i)->setCursor(Qt::ArrowCursor);
    }
    connect(picMenuBar_, &ShortcutPanel::labelClicked, this, &frmCalender::shortcutClicked);
    connect(picMenuBar_, &ShortcutPanel::headingClicked, this, [this] {
        QFont f = picMenuBar_->heading()->font();
        f.setBold(!f.bold());
        picMenuBar_->heading()->setFont(f);
    });

    // Both texts must be read before the status line is put together. These calls fill only the
    // stored strings, so calling them again later needs the label set again as well. The label is
    // then sized to its text, because layoutChildren centres it by its height and does not size
    // it.
    maxdaterecord();
    GetBackupDetails();
    lblPrinter_->setText(dashboardStatusText(backupText_, entryText_));
    lblPrinter_->adjustSize();
    // Comes after the support buttons and the upright label exist, since it shows, hides and moves
    // them.
    setPanelExpanded(false);
    ApplySidebarTheme(picMenuBar_);

    // Keys work wherever the focus is.
    new KeyPreview(this, [this](QObject*, QKeyEvent* k) { return handleKey(k); });
    resize(900, 560);
}

void frmCalender::maxdaterecord() { entryText_ = dashboardEntryText(CompanyDb); }

void frmCalender::GetBackupDetails() { backupText_ = dashboardBackupText(RegisterDb); }

void frmCalender::LoadReceivable() {
    // Cleared first, so that a query that throws leaves the text empty and not holding an earlier
    // list.
    receivablesText_.clear();
    runGuarded([&] {
        receivablesText_ = dashboardReceivablesText(CompanyDb);
    }, {.icon = QMessageBox::NoIcon});
}

// The panel's state is its width; no separate flag is kept. Collapsed gives 14 > 14, false;
// expanded gives 121 > 14, true.
bool frmCalender::panelExpanded() const { return fraNavigation_->width() > twipsToPx(kCollapsed); }

void frmCalender::setPanelExpanded(bool expanded) {
    fraNavigation_->resize(twipsToPx(expanded ? kExpanded : kCollapsed), fraNavigation_->height());
    for (FaceButton* b : support_) b->setVisible(expanded);
    // Open, the label stands at x = 104 and its 16 pixels end just inside the 121-pixel panel.
    // Collapsed, the sum is -2 + 2 = 0, so it covers the whole strip.
    lblPanelText_->setGeometry(expanded ? twipsToPx(1570) : twipsToPx(-30) + 2, 0, 16, fraNavigation_->height());
}

void frmCalender::supportClicked(int index) {
    // The index is the button's position in the constructor's captions array.
    switch (index) {
    case 0: openDevelopLink(QStringLiteral("OM2")); break;
    case 2: openDevelopLink(QStringLiteral("OM3")); break;
    case 3: Screens::show(QStringLiteral("frmFeedbackRating")); break;
    default: break;  // "Contact Us" and "Social Media" do nothing
    }
}

void frmCalender::shortcutClicked(int index) {
    MDIForm1* main = MDIForm1::existing();
    // A menu entry wins and returns before the switch, so a case for a label that has an entry
    // would never run. The cases below must match kOwnActions, which decides whether such a label
    // is enabled.
    if (*kPanelLabels[index].entry) {
        if (main) main->runEntry(QString::fromLatin1(kPanelLabels[index].entry));
        return;
    }
    switch (index) {
    case 0:
        runGuarded([] {
            Recordset rs = CompanyDb.query(QStringLiteral("SELECT * FROM Company"));
            // The OT9 text is on the clipboard before the browser opens, ready to paste there.
            // Without a Company row the clipboard gets an empty text; a query that throws leaves
            // it alone and opens nothing.
            QGuiApplication::clipboard()->setText(rs.next() ? rs.text(QStringLiteral("OT9")) : QString());
            openExternal(kEwayBillLogin);
        });
        break;
    case 19: Screens::show(QStringLiteral("frmWriteDiary")); break;
    case 22: runGuarded([] { openExternal(kGstPortal); }); break;
    case 23:
        // Logging in again ends this session first: its log-out time is written and its screens close.
        if (main) {
            // Put off to the event loop so that this click handler has returned before the
            // session's screens are closed. The lambda holds only main, and with main as context
            // object the call is dropped if main is destroyed first.
            QTimer::singleShot(0, main, [main] {
                main->endSession();
                Screens::show(QStringLiteral("frmLogin"));
            });
        }
        break;
    default: break;
    }
}

void frmCalender::openDevelopLink(const QString& column) {
    QString link;
    const bool ran = runGuarded([&] {
        link = developLink(PackageDb, column);
    });
    if (!ran) return;
    // Only web addresses go to the browser; anything else kept there is not run.
    if (link.isEmpty() || !isWebLink(link)) return;
    openExternal(link);
}

bool frmCalender::handleKey(QKeyEvent* k) {
    // Masks out other flags, such as the keypad's, so that the comparison below is exact: Alt+L
    // matches, Ctrl+Alt+L does not.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (k->key() == Qt::Key_F1) {
        endProcessByName(QStringLiteral("ZUR Avorizoziza.exe"));
        // The backup window ends the work with the company when it closes; until then only the
        // Company menu is on.
        Screens::show(QStringLiteral("frmAutoBackup"));
        if (MDIForm1* main = MDIForm1::existing()) main->Disale();
        return true;
    }
    if (k->key() == Qt::Key_L && mods == Qt::AltModifier) {
        Screens::show(QStringLiteral("frmLogBook"));
        return true;
    }
    if (k->key() == Qt::Key_F12) {
        Screens::show(QStringLiteral("frmUpdateMasterBalance"));
        return true;
    }
    return false;
}

bool frmCalender::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's own handling of the resize must still run, so the event is not consumed.
    if (event->type() == QEvent::Resize && MDIForm1::existing() && watched == MDIForm1::existing()->mdiArea()->viewport()) {
        fitToMainWindow();
        return false;
    }
    if (event->type() == QEvent::Enter) {
        // The collapsed label covers the strip, so entering it opens the panel just as entering
        // the frame does.
        if (watched == fraNavigation_ || (watched == lblPanelText_ && !panelExpanded())) setPanelExpanded(true);
    } else if (event->type() == QEvent::Leave && watched == fraNavigation_) {
        // A Leave may arrive while the pointer is still within the panel's rectangle, so the real
        // cursor position decides whether to fold it.
        if (!fraNavigation_->rect().contains(fraNavigation_->mapFromGlobal(QCursor::pos()))) setPanelExpanded(false);
    }
    return QWidget::eventFilter(watched, event);
}

void frmCalender::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture is stretched to the window's size without keeping its proportions.
    if (!background_.isNull()) p.drawPixmap(rect(), background_);
    else p.fillRect(rect(), QColor(192, 192, 192));
}

void frmCalender::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Follows the main window's size while it is open.
    if (MDIForm1* main = MDIForm1::existing()) main->mdiArea()->viewport()->installEventFilter(this);
    // Sizes the window at once, as the filter only reports later changes. Installing the filter on
    // every show does not stack it: Qt keeps one registration per filter object.
    fitToMainWindow();
}

void frmCalender::fitToMainWindow() {
    // The frame around this widget is what gets sized; the widget follows it, and its resizeEvent
    // lays out the children. Outside an MDI frame, or without a main window, the size is left as
    // it is.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    MDIForm1* main = MDIForm1::existing();
    if (!frame || !main) return;
    // Fills the client area from its top-left corner.
    const QSize area = main->mdiArea()->viewport()->size();
    frame->setGeometry(0, 0, area.width(), area.height());
}

void frmCalender::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void frmCalender::layoutChildren() {
    const int barHeight = 28;
    picBar_->setGeometry(0, height() - barHeight, width(), barHeight);
    lblPrinter_->move(lblPrinter_->x(), (barHeight - lblPrinter_->height()) / 2);
    // Keeps the present width, so resizing the window neither opens nor folds the support panel.
    // The upright label then takes the height set here.
    fraNavigation_->setGeometry(0, 40, fraNavigation_->width(), 230);
    lblPanelText_->resize(16, fraNavigation_->height());
    picMenuBar_->setGeometry(width() - picMenuBar_->width(), 0, picMenuBar_->width(), height() - barHeight);
    // Measured from the shortcut panel's left edge, so that panel has to be placed first.
    imgCalender_->move(picMenuBar_->x() - imgCalender_->width() - 40, 40);
}

} // namespace vantrel
