#include "app/SideBar.h"

#include "app/MDIForm1.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "company/frmColorPickerTheme.h"
#include "platform/Database.h"
#include "platform/Numbers.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QTimer>

#include <cmath>

namespace vantrel {

namespace {

int px(int twips) { return twips / 15; }

const QColor kDefaultBack(243, 240, 240);
const QColor kLinkBlue(0, 64, 128);

struct LabelDesign {
    int index;
    const char* caption;
    int top;
    bool link;
};

const LabelDesign kLabels[] = {
    {1, "Ctrl + A - Account", 525, false},        {2, "Ctrl + I - Items", 885, false},
    {3, "Ctrl + O - O.P.D Entry", 1245, false},   {4, "Ctrl + P - I.P.D Entry", 1605, false},
    {5, "F5 - Quick Payment", 1965, false},       {6, "F6 - Quick Receipt", 2325, false},
    {7, "F7 - Journal Entry", 2685, false},       {8, "Ctrl + N - Bank Entry", 3045, false},
    {9, "Ctrl + D - Doctor", 3405, false},        {10, "Ctrl + G - OPD Register", 3765, false},
    {11, "Ctrl + P - IPD Register", 4125, false}, {12, "Ctrl + Y  -  Outstanding", 4485, false},
    {13, "Alt + L  -  Log Book", 4860, false},    {14, "Alt + C - Cash Book", 5205, false},
    {15, "Ctrl + T - Trail Balance", 5580, false}, {16, "Ctrl + U - Doctor Report", 5925, false},
    {17, "Ctrl + W - Item Ledger", 6285, false},  {18, "Alt + G - GST Reports", 6645, false},
    {19, "Alt + W - Diary", 7005, false},         {21, "F11 - Calculator ", 7365, false},
    {23, "Feedback & Rating", 7725, true},        {20, "GST Portal", 8085, true},
    {22, "E-Way Bill Website ", 8445, true},      {0, "Color Theme", 8805, true},
};

bool isLink(int index) { return index == 0 || index == 20 || index == 22 || index == 23; }

// A back-colour component as the theme stores it: a whole number, clamped to 0..255; empty or
// other text is refused.
bool component(const QString& text, int* out) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return false;
    *out = std::clamp(static_cast<int>(roundHalfAway(v)), 0, 255);
    return true;
}

} // namespace

SideBar::SideBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PicSideBar"));
    setFixedWidth(px(2370));
    setAutoFillBackground(true);
    setBack(this, kDefaultBack);

    QFont verdana(QStringLiteral("Verdana"));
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

    for (const LabelDesign& d : kLabels) {
        auto* l = new QLabel(QString::fromUtf8(d.caption), this);
        l->setObjectName(QStringLiteral("lblShortcut(%1)").arg(d.index));
        l->setFont(verdana);
        l->setGeometry(px(120), px(d.top), px(2130), px(300));
        if (d.link) l->setAlignment(Qt::AlignCenter);
        if (d.index == 23) l->setToolTip(QStringLiteral("Send your feedback"));
        setFore(l, d.link ? kLinkBlue : Qt::black);
        // A hand over the labels; a click runs nothing.
        l->setCursor(Qt::PointingHandCursor);
        labels_[d.index] = l;
    }

    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("lblTime"));
    QFont tf(QStringLiteral("Calibri"));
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
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, &SideBar::updateClock);
    timer_->start();
    updateClock();
    hide();
}

void SideBar::updateClock() {
    time_->setText(QStringLiteral("Time : ") +
                   QLocale(QLocale::English).toString(QTime::currentTime(), QStringLiteral("hh:mm:ss AP")));
}

void SideBar::setBack(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

void SideBar::setFore(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

QColor SideBar::backColor() const { return palette().color(QPalette::Window); }

bool SideBar::eventFilter(QObject* watched, QEvent* event) { return QFrame::eventFilter(watched, event); }

bool SideBar::applyTheme(Database& registerDb) {
    bool applied = false;
    runGuarded([&] {
        Recordset rs = registerDb.query(QStringLiteral("SELECT * FROM Path"));
        while (rs.next()) {
            const bool custom = roundHalfAway(Val(rs.text(QStringLiteral("ON11")))) == 1;
            if (custom) {
                int r = 0, g = 0, b = 0;
                if (!component(rs.text(QStringLiteral("OM10")), &r) ||
                    !component(rs.text(QStringLiteral("OM11")), &g) ||
                    !component(rs.text(QStringLiteral("OM12")), &b)) {
                    showErrorBox(13, QStringLiteral("Type mismatch"));
                    return;
                }
                const QColor back(r, g, b);
                setBack(this, back);
                setBack(heading_, back);
                setBack(time_, back);
                auto channel = [&rs](const char* column) {
                    return std::clamp(static_cast<int>(roundHalfAway(Val(rs.text(QString::fromLatin1(column))))), 0, 255);
                };
                const int fr = channel("OM13"), fg = channel("OM14"), fb = channel("OM15");
                const QColor fore(fr, fg, fb);
                const bool bold = roundHalfAway(Val(rs.text(QStringLiteral("ON10")))) == 1;
                for (QLabel* l : labels_) {
                    setFore(l, fore);
                    if (bold) {
                        QFont f = l->font();
                        f.setBold(true);
                        l->setFont(f);
                    }
                }
            } else {
                setBack(this, kDefaultBack);
                setBack(heading_, kDefaultBack);
                setBack(time_, kDefaultBack);
                for (int i = 0; i < Labels; ++i) {
                    setFore(labels_[i], isLink(i) ? kLinkBlue : QColor(Qt::black));
                    QFont f = labels_[i]->font();
                    f.setBold(false);
                    labels_[i]->setFont(f);
                }
            }
        }
        applied = true;
    });
    return applied;
}

void ApplySidebarTheme() {
    if (MDIForm1* main = MDIForm1::existing()) main->sideBar()->applyTheme(RegisterDb);
}

} // namespace vantrel
