/*
 * Picks a colour for the sidebar theme and stores it. The hue strip and the system swatches set a
 * base colour, from which DrawColors() generates the large colour field; pressing or dragging in
 * that field moves a marker. Both paths end in RefreshMarker(), which reads the pixel under the
 * marker and writes it to the number boxes and the preview. Ok takes its colour from the R, G and
 * B boxes, saves it to the register database and then runs the hook that applies the theme. The
 * field and strip widgets hold no picture of their own but paint the picker's field_ and strip_.
 */
#include "company/frmColorPicker.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Hooks.h"
#include "common/SharedRoutines.h"
#include "company/frmColorPickerTheme.h"
#include "ui/FaceButton.h"
#include "ui/SpokenNames.h"
#include "ui/SystemColours.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vantrel {

using namespace picker;

namespace {

// Packed with red in the lowest byte. It is more than a look: onOk() finds the chosen target by
// comparing the buttons' back colour with this value, so no other state of those buttons may use
// it.
constexpr quint32 kSelection = 0xA75C0A; // red 10, green 92, blue 167
constexpr quint32 kUnchosen = 0xE0E0E0;

// Turns twips into pixels at 15 to the pixel (1440 to the inch, 96 pixels to the inch):
// twips(4110, 390, 645, 195) gives x 274, y 26, width 43, height 13. The division is whole, so a
// measure that is no multiple of 15 loses its fraction.
QRect twips(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }

// A plain painted box: the swatches and the preview.
class Swatch : public QWidget {
public:
    using QWidget::QWidget;
    // A plain callback, since the class has no Q_OBJECT and so cannot declare a signal. The
    // preview leaves it empty, and a click there does nothing.
    std::function<void()> clicked;
    QColor colour;
    QColor lower; // the preview's lower half
    bool split = false;

protected:
    // The split form paints two bands of 33 pixels, the picked colour above the old one. The
    // preview is 70 high (1050 twips), so its last 4 rows keep the window's background.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!split) { p.fillRect(rect(), colour); return; }
        p.fillRect(0, 0, width(), 33, colour);
        p.fillRect(0, 33, width(), 33, lower);
    }
    // Only a left release still inside the box counts, so sliding off before letting go cancels
    // the click.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked) clicked();
    }
};

} // namespace

// The colour field: the generated picture with the marker drawn inverted over it.
class PickerColourField : public QWidget {
public:
    PickerColourField(frmColorPicker* owner, QWidget* parent) : QWidget(parent), f(owner) {}
    // Not owned. The picker is also this widget's parent, so it outlives the pointer's use.
    frmColorPicker* f;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        // The marker goes on a copy: ShowPickedColor() reads its colour from field_, which must
        // stay free of the marker's inverted pixels.
        QImage shown = f->field_.copy();
        {
            QPainter m(&shown);
            // Exclusive-or with white inverts each channel: 10, 92, 167 becomes 245, 163, 88. The
            // ring is thus black on white and white on black.
            m.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            m.setPen(Qt::white);
            m.drawEllipse(QPoint(f->markerX_, f->markerY_), 3, 3);
        }
        // The offset of 2 leaves the black fill showing as a border; moveTo() takes the same 2 off
        // again.
        p.drawImage(2, 2, shown);
    }
    void mousePressEvent(QMouseEvent* e) override { moveTo(e->position()); }
    // A press with any button places the marker, but a drag moves it only while the left button is
    // the sole one held.
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() == Qt::LeftButton) moveTo(e->position());
    }

private:
    // Positions beyond the edge are passed on as they are, since a drag may leave the widget.
    // RefreshMarker() clamps them: pointer x 300 becomes 298, then 255.
    void moveTo(QPointF pos) {
        f->setMarker(qRound(pos.x()) - 2, qRound(pos.y()) - 2);
    }
};

// The hue strip: pressing moves the marker label, releasing takes the colour under the pointer.
class PickerHueStrip : public QWidget {
public:
    PickerHueStrip(frmColorPicker* owner, QWidget* parent) : QWidget(parent), f(owner) {}
    frmColorPicker* f;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.drawImage(1, 2, f->strip_);
    }
    void mousePressEvent(QMouseEvent* e) override { follow(inner(e)); }
    // During a drag the marker label follows only while y lies strictly within the picture; past
    // either end it stays where it last stood.
    void mouseMoveEvent(QMouseEvent* e) override {
        const int y = inner(e);
        if (e->buttons() == Qt::LeftButton && y > 0 && y < f->strip_.height()) follow(y);
    }
    // The field is generated on release and not during the drag, so moving along the strip costs
    // no more than moving a label. pickFromStrip() deals with a release outside the picture.
    void mouseReleaseEvent(QMouseEvent* e) override { f->pickFromStrip(inner(e)); }

private:
    // The pointer's y inside the strip's border, where the picture begins.
    static int inner(const QMouseEvent* e) { return int(e->position().y()) - 2; }
    // The label is a sibling of the strip, so the strip's own y has to be added: with the strip at
    // 26, a y of 100 puts the label's top at 124.
    void follow(int y) { f->lblSlider_->move(f->lblSlider_->x(), this->y() + y - 2); }
};

// Children are placed at fixed positions, hence the fixed window size. No delete-on-close is set
// here, so closing only hides the picker and GetColor() can show it again.
frmColorPicker::frmColorPicker(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("frmColorPicker"));
    setWindowTitle(QStringLiteral("Color Picker"));
    setFixedSize(640, 340);

    auto* lblSelect = new QLabel(QStringLiteral("Select color:"), this);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblSelect->setGeometry(10, 7, 120, 15);

    picColors_ = new PickerColourField(this, this);
    picColors_->setObjectName(QStringLiteral("picColors"));
    picColors_->setGeometry(10, 26, 260, 260);

    // Built once and kept: the strip widget paints from it and pickFromStrip() reads its pixels.
    strip_ = hueStrip();
    picColorSlider_ = new PickerHueStrip(this, this);
    picColorSlider_->setObjectName(QStringLiteral("picColorSlider"));
    picColorSlider_->setGeometry(284, 26, 21, 260);

    // The strip's marker: an arrow on each side, pointing at the strip.
    lblSlider_ = new QLabel(this);
    lblSlider_->setObjectName(QStringLiteral("lblSlider"));
    lblSlider_->setGeometry(twips(4110, 390, 645, 195));
    {
        QPixmap arrows(lblSlider_->size());
        // The label lies across the strip, so its middle must stay clear. The strip covers the
        // label's x from 10 to 30, while the arrows keep to 2 to 8 and 36 to 42.
        arrows.fill(Qt::transparent);
        QPainter p(&arrows);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        const int mid = arrows.height() / 2;
        p.drawPolygon(QPolygon({QPoint(2, mid - 4), QPoint(8, mid), QPoint(2, mid + 4)}));
        const int r = arrows.width() - 1;
        p.drawPolygon(QPolygon({QPoint(r, mid - 4), QPoint(r - 6, mid), QPoint(r, mid + 4)}));
        // The painter has to finish before the pixmap is handed to the label.
        p.end();
        lblSlider_->setPixmap(arrows);
    }

    auto* preview = new Swatch(this);
    preview->split = true;
    // Swatch is known only within this file, so the member has a more general type and
    // RefreshMarker() casts it back.
    picTheColor_ = preview;
    picTheColor_->setObjectName(QStringLiteral("picTheColor"));
    picTheColor_->setGeometry(twips(4815, 390, 930, 1050));

    cmdOk_ = newScreenButton(QStringLiteral("&Ok"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setGeometry(twips(5955, 390, 780, 345));
    cmdCancel_ = newScreenButton(QStringLiteral("&Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setGeometry(twips(5955, 795, 780, 345));

    auto* label1 = new QLabel(QStringLiteral("  Color Information  "), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(328, 100, 130, 15);

    auto* data = new QWidget(this);
    data->setObjectName(QStringLiteral("picColorData"));
    data->setGeometry(twips(4815, 1785, 1845, 1395));
    // Each row reads "R: [255] /255 ( [100] )%": the boxes take the room their largest value needs.
    auto channelRow = [&](int row, const QString& letter, const QString& value, const QString& pct, QLineEdit*& box,
                          QLineEdit*& pbox) {
        // Rows stand 24 apart, at 2, 26 and 50, which puts the Hex line below them at 74.
        const int y = 2 + row * 24;
        int x = 2;
        // `piece` and `field` both move the shared x past what they placed, so the order of the
        // calls is the order on screen. right() is the last pixel covered, so adding 3 leaves a
        // gap of 2.
        auto piece = [&](const QString& text, const QString& name) {
            auto* l = new QLabel(text, data);
            l->setObjectName(name);
            l->setGeometry(x, y, l->fontMetrics().horizontalAdvance(text) + 2, 22);
            x = l->geometry().right() + 3;
            return l;
        };
        auto field = [&](const QString& text, const QString& name) {
            auto* e = new QLineEdit(text, data);
            e->setObjectName(name);
            e->setGeometry(x, y, e->fontMetrics().horizontalAdvance(QStringLiteral("255")) + 14, 22);
            x = e->geometry().right() + 3;
            return e;
        };
        QLabel* caption = piece(letter + QLatin1Char(':'), QStringLiteral("lbl") + letter);
        // `box` and `pbox` are references to the members, so these assignments are what sets
        // txtR_, txtRp_ and the rest.
        box = field(value, QStringLiteral("txt") + letter);
        tieCaption(caption, box);
        piece(QStringLiteral("/255 ("), QStringLiteral("lbl") + letter + QStringLiteral("Of"));
        pbox = field(pct, QStringLiteral("txt") + letter + QStringLiteral("p"));
        pbox->setAccessibleName(letter + QStringLiteral(" %"));
        piece(QStringLiteral(")%"), QStringLiteral("lbl") + letter + QStringLiteral("Pct"));
        // A child is clipped at its parent's edge, so the panel grows when a wide font makes a row
        // longer than the planned 123 pixels.
        data->resize(std::max(data->width(), x), std::max(data->height(), y + 24));
    };
    channelRow(0, QStringLiteral("R"), QStringLiteral("255"), QStringLiteral("100"), txtR_, txtRp_);
    channelRow(1, QStringLiteral("G"), QStringLiteral("0"), QStringLiteral("0"), txtG_, txtGp_);
    channelRow(2, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("0"), txtB_, txtBp_);
    auto* label2 = new QLabel(QStringLiteral("Hex:"), data);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(2, 74, 30, 22);
    txtHEX_ = new QLineEdit(QStringLiteral("FF0000"), data);
    txtHEX_->setObjectName(QStringLiteral("txtHEX"));
    txtHEX_->setGeometry(34, 74, 70, 22);
    tieCaption(label2, txtHEX_);
    // The Hex line ends at 96 and the panel was planned 93 high, so it needs this growth to show
    // in full.
    data->resize(data->width(), std::max(data->height(), 98));

    chkBold_ = new QCheckBox(QStringLiteral("Font Bold"), this);
    chkBold_->setObjectName(QStringLiteral("chkBold"));
    chkBold_->setGeometry(320, 236, 110, 20);
    chkDefault_ = new QCheckBox(QStringLiteral("By Default"), this);
    chkDefault_->setObjectName(QStringLiteral("chkDefault"));
    chkDefault_->setGeometry(320, 262, 110, 20);

    auto* frame = new QGroupBox(QStringLiteral(" System Colors "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twips(6555, 3060, 1950, 1485));
    auto* blah = new QLabel(QStringLiteral("  System Colors  "), frame);
    blah->setObjectName(QStringLiteral("lblBlah"));
    blah->setAutoFillBackground(true); // lies over the frame's own title
    blah->setGeometry(2, 0, 116, 16);
    const int cols[7] = {30, 315, 585, 855, 1125, 1395, 1665};
    const int rows[5] = {330, 570, 810, 1050, 1290};
    // The index runs along the rows: swatch 8 is column 1, row 1, at pixel 21, 38 of the frame.
    // Its place in swatches_ must equal the number given to classicSystemColour(), as startState()
    // colours by that place.
    for (int i = 0; i < 35; ++i) {
        auto* s = new Swatch(frame);
        s->setObjectName(QStringLiteral("picSysColor(%1)").arg(i));
        s->setGeometry(twips(cols[i % 7], rows[i / 7], 225, 195));
        s->clicked = [this, i] { pickSystemColour(i); };
        swatches_.append(s);
    }
    chkWebSafe_ = new QCheckBox(QStringLiteral(" Show only Web-safe Colors "), this);
    chkWebSafe_->setObjectName(QStringLiteral("chkWebSafe"));
    chkWebSafe_->setGeometry(434, 304, 200, 20);

    cmdBack_ = new FaceButton(QStringLiteral("&Background Color"), this);
    cmdBack_->setObjectName(QStringLiteral("cmdBack"));
    cmdBack_->setButtonStyle(ButtonFace::Thin);
    cmdBack_->setGeometry(twips(120, 4440, 1950, 450));
    cmdFore_ = new FaceButton(QStringLiteral("&Font Color"), this);
    cmdFore_->setObjectName(QStringLiteral("cmdFore"));
    cmdFore_->setButtonStyle(ButtonFace::Thin);
    cmdFore_->setGeometry(twips(2160, 4440, 1950, 450));
    // Background is the target to begin with. The call recolours both buttons, so both must exist.
    chooseTarget(true);

    connect(cmdBack_, &FaceButton::Click, this, [this] { chooseTarget(true); });
    connect(cmdFore_, &FaceButton::Click, this, [this] { chooseTarget(false); });
    // Redraws from the same base colour with the marker left in place, so only the rule for the
    // colours changes.
    connect(chkWebSafe_, &QCheckBox::clicked, this, [this] { DrawColors(baseR_, baseG_, baseB_); });
    connect(cmdCancel_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(cmdOk_, &QAbstractButton::clicked, this, &frmColorPicker::onOk);

    // Must stay last: it draws the field, and through that reads the web-safe box and writes to
    // the number boxes and the preview.
    startState(0);
}

// Puts the picker back to pure red with the marker in the top right corner. The old colour does
// not steer the selection; it only fills the lower half of the preview.
void frmColorPicker::startState(qint32 oldColor) {
    oldColor_ = oldColor;
    for (int i = 0; i < swatches_.size(); ++i)
        static_cast<Swatch*>(swatches_[i])->colour = oleToQColor(classicSystemColour(i));
    markerX_ = 255;
    markerY_ = 0;
    baseR_ = 255;
    baseG_ = 0;
    baseB_ = 0;
    DrawColors(255, 0, 0);
}

// Does not wait for a choice: it shows the window, resets it and returns 0 at once. What the user
// picks is delivered through onOk(), not through this result.
int frmColorPicker::GetColor(qint32 lngOldColor) {
    show();
    startState(lngOldColor);
    return 0;
}

// Does not record the base colour. Callers keep baseR_, baseG_ and baseB_ in step themselves,
// because the web-safe box redraws from those. The marker keeps its place and takes whatever
// colour the new field has there.
void frmColorPicker::DrawColors(int r, int g, int b) {
    setWindowTitle(QStringLiteral("Color Picker - Generating colors..."));
    field_ = generateColourField(r, g, b, chkWebSafe_->isChecked());
    RefreshMarker();
    setWindowTitle(QStringLiteral("Color Picker"));
}

void frmColorPicker::setMarker(int x, int y) {
    markerX_ = x;
    markerY_ = y;
    RefreshMarker();
}

// Every change of marker or field ends here. Clamping comes first, as the pixel reads below need a
// position inside the picture.
void frmColorPicker::RefreshMarker() {
    markerX_ = std::clamp(markerX_, 0, 255);
    markerY_ = std::clamp(markerY_, 0, 255);
    picColors_->update();
    ShowPickedColor();
    auto* preview = static_cast<Swatch*>(picTheColor_);
    preview->colour = field_.pixelColor(markerX_, markerY_);
    int r, g, b;
    GetRGB(oldColor_, r, g, b);
    // The mask keeps each channel within 0 to 255, the range QColor accepts, whatever number was
    // passed in as the old colour.
    preview->lower = QColor(r & 0xFF, g & 0xFF, b & 0xFF);
    preview->update();
}

// Relies on the marker having been clamped by RefreshMarker(). It overwrites anything typed into
// the boxes. The hex text puts red first, so pure red reads FF0000, whereas the packed colours
// have red in the lowest byte.
void frmColorPicker::ShowPickedColor() {
    const QColor c = field_.pixelColor(markerX_, markerY_);
    txtR_->setText(QString::number(c.red()));
    txtG_->setText(QString::number(c.green()));
    txtB_->setText(QString::number(c.blue()));
    txtRp_->setText(QString::number(channelPercent(c.red())));
    txtGp_->setText(QString::number(channelPercent(c.green())));
    txtBp_->setText(QString::number(channelPercent(c.blue())));
    txtHEX_->setText(HexByte(c.red()) + HexByte(c.green()) + HexByte(c.blue()));
}

void frmColorPicker::pickFromStrip(int y) {
    // Outside the strip there is no colour: it reads as -1.
    const qint32 colour = (y >= 0 && y < strip_.height()) ? qint32(qColorToOle(strip_.pixelColor(0, y))) : -1;
    // The new base is stored before drawing and the marker stays where it was, so the user keeps
    // the same spot in a field of another hue.
    GetRGB(colour, baseR_, baseG_, baseB_);
    DrawColors(baseR_, baseG_, baseB_);
}

// Unlike a pick from the strip, this also sends the marker to the top right corner, where
// startState() puts it.
void frmColorPicker::pickSystemColour(int index) {
    GetRGB(qint32(classicSystemColour(index)), baseR_, baseG_, baseB_);
    markerX_ = 255;
    markerY_ = 0;
    DrawColors(baseR_, baseG_, baseB_);
}

// The choice is kept nowhere but in the two buttons' colours. Setting both on each call is what
// keeps exactly one of them chosen.
void frmColorPicker::chooseTarget(bool background) {
    FaceButton* chosen = background ? cmdBack_ : cmdFore_;
    FaceButton* other = background ? cmdFore_ : cmdBack_;
    chosen->setBackColor(kSelection);
    chosen->setForeColor(0xFFFFFF);
    other->setBackColor(kUnchosen);
    other->setForeColor(0x000000);
}

// With By Default ticked no target is set here and the boxes are not checked. Otherwise the colour
// comes from the R, G and B boxes, so a typed value counts even if the marker shows another.
void frmColorPicker::onOk() {
    ThemeChoice choice;
    choice.byDefault = chkDefault_->isChecked();
    if (!choice.byDefault) {
        if (cmdBack_->BackColor() == kSelection) choice.target = ThemeTarget::Background;
        else if (cmdFore_->BackColor() == kSelection) choice.target = ThemeTarget::Font;
    }
    if (choice.target != ThemeTarget::None) {
        // The boxes can be typed into; only whole numbers 0 to 255 are stored.
        QLineEdit* boxes[3] = {txtR_, txtG_, txtB_};
        int* values[3] = {&choice.red, &choice.green, &choice.blue};
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            // Spaces around the number are allowed: " 92 " is read as 92. An empty box, "12.5" and
            // 256 are all refused.
            const int v = boxes[i]->text().trimmed().toInt(&ok);
            if (!ok || v < 0 || v > 255) {
                showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter a colour value from 0 to 255"));
                boxes[i]->setFocus();
                // Leaves before anything is saved, with the cursor in the first box that failed.
                return;
            }
            *values[i] = v;
        }
        choice.bold = chkBold_->isChecked();
    }
    const bool ran = runGuarded([&] {
        saveSidebarTheme(RegisterDb, choice);
    });
    // A failed save ends here, so the theme on screen is not applied anew from a choice that was
    // not stored.
    if (!ran) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Colour Theme Update Sucessfully"));
    // Runs after the save, so that what is hooked here can read the new theme from the database.
    // The picker stays open, which lets the user go on to set the other target.
    Hooks::run(hook::ApplySidebarTheme);
}

} // namespace vantrel
