/*
 * Builds a fixed-width panel of shortcut labels with a heading and a running clock, and colours it
 * from the register's theme row. Reading a theme and painting it are separate steps: a read that
 * fails changes no colours, and ApplySidebarTheme can hand one result to several panels. Clicks
 * reach the panel through its event filter and leave it as signals, so whoever owns the panel
 * decides what a label does.
 */
#include "app/SideBar.h"

#include "app/MDIForm1.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "ui/Faces.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

namespace vantrel {

namespace {

// Whole-number division at 15 twips to the pixel: the panel's 2370 twips become 158 pixels, and a
// remainder would be cut off.
int px(int twips) { return twips / 15; }

const QColor kDefaultBack(243, 240, 240);
const QColor kLinkBlue(0, 64, 128);

// Top of each label by index, in twips: both panels place their labels alike.
constexpr std::array<int, ShortcutPanel::Labels> kTops = {
    8805, 525,  885,  1245, 1605, 1965, 2325, 2685, 3045, 3405, 3765, 4125,
    4485, 4860, 5205, 5580, 5925, 6285, 6645, 7005, 8085, 7365, 8445, 7725,
};

// A back-colour component as the theme stores it: a whole number, clamped to 0..255; empty or
// other text is refused.
bool component(const QString& text, int* out) {
    // Reads the text by the C locale, so the decimal sign is a point on every machine. `out` is
    // written only on success.
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return false;
    *out = boundedInt(roundHalfAway(v), 0, 255);
    return true;
}

} // namespace

// Every row is read and the last one decides: a row with ON11 at 1 followed by one without it ends
// in nullopt, as does an empty table.
std::optional<SidebarTheme> readSidebarTheme(Database& registerDb) {
    std::optional<SidebarTheme> theme;
    Recordset rs = registerDb.query(QStringLiteral("SELECT * FROM Path"));
    while (rs.next()) {
        if (roundHalfAway(Val(rs.text(QStringLiteral("ON11")))) != 1) {
            theme.reset();
            continue;
        }
        int r = 0, g = 0, b = 0;
        // The back colour must be readable as numbers, otherwise the whole read fails with the
        // error that runGuarded handles in the callers below.
        if (!component(rs.text(QStringLiteral("OM10")), &r) || !component(rs.text(QStringLiteral("OM11")), &g) ||
            !component(rs.text(QStringLiteral("OM12")), &b))
            throw DbError(13, QStringLiteral("Type mismatch"));
        // The text colour's parts go through Val without the check made for the back colour, and
        // are then clamped, so 300 becomes 255.
        auto channel = [&rs](const char* column) {
            return boundedInt(roundHalfAway(Val(rs.text(QString::fromLatin1(column)))), 0, 255);
        };
        theme = SidebarTheme{QColor(r, g, b), QColor(channel("OM13"), channel("OM14"), channel("OM15")),
                             roundHalfAway(Val(rs.text(QStringLiteral("ON10")))) == 1};
    }
    return theme;
}

ShortcutPanel::ShortcutPanel(const QString& name, const std::array<const char*, Labels>& captions,
                             std::initializer_list<int> links, QWidget* parent)
    : QFrame(parent) {
    setObjectName(name);
    setFixedWidth(px(2370));
    setAutoFillBackground(true);
    setBack(this, kDefaultBack);
    // Filled before the labels are made, since the loop below picks alignment and colour by it.
    // The indexes must lie in 0 to 23, as the array access is not checked.
    for (int i : links) links_[i] = true;

    QFont verdana = standInFont(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);

    heading_ = new QLabel(QStringLiteral("Shortcut Keys"), this);
    heading_->setObjectName(QStringLiteral("lbl1(0)"));
    QFont hf = verdana;
    hf.setBold(true);
    heading_->setFont(hf);
    heading_->setAlignment(Qt::AlignCenter);
    heading_->setAutoFillBackground(true);
    setBack(heading_, kDefaultBack);
    setFore(heading_, kLinkBlue);
    heading_->setGeometry(px(120), px(120), px(2130), px(300));
    heading_->installEventFilter(this);

    for (int i = 0; i < Labels; ++i) {
        auto* l = new QLabel(QString::fromUtf8(captions[i]), this);
        l->setObjectName(QStringLiteral("lblShortcut(%1)").arg(i));
        l->setFont(verdana);
        // Index order is not screen order: label 0 sits at 8805 / 15 = 587 pixels, below all
        // others, while label 1 sits at 35.
        l->setGeometry(px(120), px(kTops[i]), px(2130), px(300));
        if (links_[i]) l->setAlignment(Qt::AlignCenter);
        QPalette pal = l->palette();
        // The grey belongs to the Disabled group alone. setFore writes only the Active and
        // Inactive groups, so a later theme does not wipe it out.
        pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
        l->setPalette(pal);
        setFore(l, links_[i] ? kLinkBlue : Qt::black);
        l->setCursor(Qt::PointingHandCursor);
        // The panel watches its labels because a plain QLabel has no click signal; eventFilter
        // turns their mouse releases into labelClicked.
        l->installEventFilter(this);
        labels_[i] = l;
    }

    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("lblTime"));
    QFont tf = standInFont(QStringLiteral("Calibri"));
    tf.setPointSizeF(11.25);
    tf.setBold(true);
    time_->setFont(tf);
    time_->setAlignment(Qt::AlignCenter);
    time_->setAutoFillBackground(true);
    setBack(time_, kDefaultBack);
    setFore(time_, kLinkBlue);
    time_->setGeometry(px(60), px(9330), px(2235), px(330));

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    // Four ticks a second keep the shown second close to the real one; a tick of a full second
    // could drift and skip one.
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, &ShortcutPanel::updateClock);
    timer_->start();
    // Fills the clock at once, so it is not blank until the first tick.
    updateClock();
}

bool ShortcutPanel::isLink(int index) const { return links_[index]; }

// The English locale fixes the AM and PM texts whatever the system language: 14:05:09 reads "Time
// : 02:05:09 PM".
void ShortcutPanel::updateClock() {
    time_->setText(QStringLiteral("Time : ") +
                   QLocale(QLocale::English).toString(QTime::currentTime(), QStringLiteral("hh:mm:ss AP")));
}

// Shows only on widgets that fill their own background, here the panel, the heading and the clock.
// The shortcut labels do not, so the panel's colour shows through them.
void ShortcutPanel::setBack(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

// The text colour of an enabled label; a switched-off label keeps its grey.
void ShortcutPanel::setFore(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, c);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, c);
    l->setPalette(pal);
}

QColor ShortcutPanel::backColor() const { return palette().color(QPalette::Window); }

// Only a left-button release counts. The heading answers even when disabled, a shortcut label only
// while enabled. The event is passed on to the base class, not swallowed.
bool ShortcutPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label == heading_) {
            emit headingClicked();
        } else if (label && label->isEnabled()) {
            for (int i = 0; i < Labels; ++i)
                if (labels_[i] == label) emit labelClicked(i);
        }
    }
    return QFrame::eventFilter(watched, event);
}

// Reads into a local first and paints only after the read succeeded.
bool ShortcutPanel::applyTheme(Database& registerDb) {
    std::optional<SidebarTheme> theme;
    if (!runGuarded([&] { theme = readSidebarTheme(registerDb); })) return false;
    applyTheme(theme);
    return true;
}

void ShortcutPanel::applyTheme(const std::optional<SidebarTheme>& theme) {
    const QColor back = theme ? theme->back : kDefaultBack;
    setBack(this, back);
    setBack(heading_, back);
    setBack(time_, back);
    for (int i = 0; i < Labels; ++i) {
        // A custom theme gives links and plain labels the same text colour; without one, links
        // return to blue and the rest to black.
        setFore(labels_[i], theme ? theme->fore : isLink(i) ? kLinkBlue : QColor(Qt::black));
        // A custom theme without bold leaves the weight as it was.
        if (!theme || theme->bold) {
            // With a theme this point is reached only when it is bold, so has_value() means bold
            // for the theme and normal weight for the defaults.
            QFont f = labels_[i]->font();
            f.setBold(theme.has_value());
            labels_[i]->setFont(f);
        }
    }
}

SideBar::SideBar(QWidget* parent)
    : ShortcutPanel(QStringLiteral("PicSideBar"),
                    {"Color Theme", "Ctrl + A - Account", "Ctrl + I - Items", "Ctrl + O - O.P.D Entry",
                     "Ctrl + P - I.P.D Entry", "F5 - Quick Payment", "F6 - Quick Receipt", "F7 - Journal Entry",
                     "Ctrl + N - Bank Entry", "Ctrl + D - Doctor", "Ctrl + G - OPD Register", "Ctrl + P - IPD Register",
                     "Ctrl + Y  -  Outstanding", "Alt + L  -  Log Book", "Alt + C - Cash Book", "Ctrl + T - Trail Balance",
                     "Ctrl + U - Doctor Report", "Ctrl + W - Item Ledger", "Alt + G - GST Reports", "Alt + W - Diary",
                     "GST Portal", "F11 - Calculator ", "E-Way Bill Website ", "Feedback & Rating"},
                    {0, 20, 22, 23}, parent) {
    shortcut(23)->setToolTip(QStringLiteral("Send your feedback"));
    // A hand over the labels; a click runs nothing.
    hide();
}

// Reads the register once for all panels, so a bad row is reported once and then no panel changes.
// The main window and the dashboard are skipped when they are not there.
void ApplySidebarTheme(ShortcutPanel* also) {
    std::optional<SidebarTheme> theme;
    if (!runGuarded([&] { theme = readSidebarTheme(RegisterDb); })) return;
    if (MDIForm1* main = MDIForm1::existing()) main->themeSideBar(theme);
    // The dashboard's panel is found by its object name. When it is the same panel as `also` it is
    // left to the last line, so it is not painted twice.
    if (QWidget* dash = Screens::find(QStringLiteral("frmCalender")))
        if (auto* panel = dash->findChild<ShortcutPanel*>(QStringLiteral("PicMenuBar")); panel && panel != also)
            panel->applyTheme(theme);
    if (also) also->applyTheme(theme);
}

} // namespace vantrel
