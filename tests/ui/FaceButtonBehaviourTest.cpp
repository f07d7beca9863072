// What screens rely on: clicks from mouse, keys and access keys in each mode, the hover colour
// rules, the saved keys, the outlines and layout of content, and Esc on the window's cancel button.
#include "ui/FaceButton.h"
#include "ui/FaceButtonCancel.h"
#include "ui/KeyPreview.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

using namespace vantrel;

namespace {

// Drives FaceButton with synthetic mouse, key, hover and drag events and checks its value, the
// signals it sends, its geometry and its drawn pixels. Tests of plain behaviour use this small
// shown window with one button in it, while those of outlines, layout and saved keys build their
// own hosts. Colours given as numbers hold blue in the high byte and red in the low one, the
// reverse of qRgb. The later tests put two screens into one main window to show that Esc stays
// within the screen that has the focus.
struct Host {
    QWidget window;
    // Owned by window as its child, so it goes when the host does.
    FaceButton* b;
    explicit Host(int mode = ButtonMode::Command, QSize size = QSize(100, 30)) {
        window.resize(300, 200);
        b = new FaceButton(QStringLiteral("&Save"), &window);
        b->setGeometry(QRect(QPoint(10, 10), size));
        b->setButtonStyle(ButtonFace::Thin);
        b->setMode(mode);
        window.show();
    }
};

} // namespace

TEST(FaceButtonBehaviour, CheckButtonTogglesOnEveryAcceptedClick) {
    Host h(ButtonMode::Check);
    QSignalSpy click(h.b, &FaceButton::Click);
    QTest::mouseClick(h.b, Qt::LeftButton);
    EXPECT_TRUE(h.b->value());
    QTest::keyClick(h.b, Qt::Key_Space);
    EXPECT_FALSE(h.b->value());
    // An access key works as a shortcut, and Qt matches shortcuts in the active window. The key is
    // therefore sent to the window, not to the button, once the window is active.
    h.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
    QTest::keyClick(&h.window, Qt::Key_S, Qt::AltModifier); // its access key
    EXPECT_TRUE(h.b->value());
    EXPECT_EQ(click.count(), 3);

    // Enter, Escape and the right button do nothing on a check button.
    h.b->setFocus();
    QTest::keyClick(h.b, Qt::Key_Return);
    QTest::keyClick(h.b, Qt::Key_Escape);
    QTest::mouseClick(h.b, Qt::RightButton);
    EXPECT_TRUE(h.b->value());
    EXPECT_EQ(click.count(), 3);
}

TEST(FaceButtonBehaviour, SpaceOrderDiffersBetweenCommandAndCheck) {
    for (int mode : {ButtonMode::Command, ButtonMode::Check}) {
        Host h(mode);
        // Keys and clicks go into one list, because separate spies would give counts but not the
        // order between them. 32 is the code of the space bar.
        QStringList seen;
        QObject::connect(h.b, &FaceButton::KeyDown, [&](int key, int) { seen << QStringLiteral("down %1").arg(key); });
        QObject::connect(h.b, &FaceButton::KeyUp, [&](int key, int) { seen << QStringLiteral("up %1").arg(key); });
        QObject::connect(h.b, &FaceButton::Click, [&] { seen << QStringLiteral("click"); });
        QTest::keyClick(h.b, Qt::Key_Space);
        if (mode == ButtonMode::Command) EXPECT_EQ(seen, (QStringList{"down 32", "click", "up 32"}));
        else EXPECT_EQ(seen, (QStringList{"down 32", "up 32", "click"}));
    }
}

TEST(FaceButtonBehaviour, EnterOnFocusedCommandButtonClicksIt) {
    Host h;
    QSignalSpy click(h.b, &FaceButton::Click);
    QSignalSpy qtClicked(h.b, &QAbstractButton::clicked);
    h.b->setFocus();
    QTest::keyClick(h.b, Qt::Key_Return);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(qtClicked.count(), 1); // Qt-style listeners hear the same click once
    h.b->click();                    // and a programmatic click reaches Click
    EXPECT_EQ(click.count(), 2);
    EXPECT_EQ(qtClicked.count(), 2);
}

TEST(FaceButtonBehaviour, ValueRulesPerMode) {
    Host h;
    h.b->setValue(true);
    EXPECT_FALSE(h.b->value()); // a command button is never down
    h.b->setMode(ButtonMode::Check);
    h.b->setValue(true);
    // Leaving check mode releases a button that was down, which keeps the rule that a command
    // button has no down state.
    h.b->setMode(ButtonMode::Command);
    EXPECT_FALSE(h.b->value());
    h.b->setButtonStyle(12); // out of range: ignored
    EXPECT_EQ(h.b->ButtonStyle(), ButtonFace::Thin);
}

TEST(FaceButtonBehaviour, AccessKeyFromCaption) {
    Host h;
    struct Case { QString caption; QChar key; };
    // The cases build on each other, since a caption without a mark keeps the key of the one
    // before. Fish && Chips expects C from &Close, and Plain expects U from &Update, so changing
    // their order changes the results.
    const Case cases[] = {
        {"&Save", 'S'},
        {"Save && &Close", 'C'}, // a doubled ampersand before a single one
        {"Fish && Chips", 'C'},  // only doubled: the previous key stays
        {"&Update", 'U'},
        {"Plain", 'U'},          // none at all: the previous key stays
        {"End&", QChar()},       // a trailing single ampersand marks nothing
    };
    for (const Case& c : cases) {
        h.b->setCaption(c.caption);
        EXPECT_EQ(h.b->accessKey(), c.key) << c.caption.toStdString();
    }
}

TEST(FaceButtonBehaviour, HoverColoursFollowUntilLocked) {
    Host h;
    // As long as nothing is locked, the hover colour takes over each new back colour.
    h.b->setBackColor(0xC0C0C0);
    EXPECT_EQ(h.b->HoverBackColor(), 0xC0C0C0u);
    // Setting a hover colour directly locks it, so the back colour set next leaves it alone.
    h.b->setHoverBackColor(0x00FFFF);
    EXPECT_EQ(h.b->HoverColorLocks(), HoverLock::BackLocked);
    h.b->setBackColor(0xFF0000);
    EXPECT_EQ(h.b->HoverBackColor(), 0x00FFFFu);
    // Unlocking takes effect at once: the hover colour becomes the present back colour without
    // another call of setBackColor.
    h.b->setHoverColorLocks(HoverLock::None);
    EXPECT_EQ(h.b->HoverBackColor(), 0xFF0000u);

    // Text and back colour have locks of their own. The back lock was cleared above, so the fore
    // lock is expected alone.
    h.b->setHoverForeColor(0x0000FF);
    EXPECT_EQ(h.b->HoverColorLocks(), HoverLock::ForeLocked);
    h.b->setForeColor(0x00FF00);
    EXPECT_EQ(h.b->HoverForeColor(), 0x0000FFu);
}

TEST(FaceButtonBehaviour, HoverEntryIsReportedOnceAndShowsHoverFace) {
    Host h;
    h.b->setBackColor(0xC0C0C0);
    h.b->setHoverBackColor(0x00FFFF);
    QSignalSpy onButton(h.b, &FaceButton::MouseOnButton);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(h.b, &enter);
    // Moves within the button must not report the entry again, so the count stays at one after
    // both.
    QTest::mouseMove(h.b, QPoint(20, 10));
    QTest::mouseMove(h.b, QPoint(30, 12));
    ASSERT_EQ(onButton.count(), 1);
    EXPECT_TRUE(onButton.at(0).at(0).toBool());
    // 0x00FFFF has no blue but full green and red, so the hover face is yellow on screen.
    EXPECT_EQ(h.b->surfaceImage().pixel(50, 10), qRgb(0xFF, 0xFF, 0x00));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(h.b, &leave);
    ASSERT_EQ(onButton.count(), 2);
    EXPECT_FALSE(onButton.at(1).at(0).toBool());
    EXPECT_EQ(h.b->surfaceImage().pixel(50, 10), qRgb(0xC0, 0xC0, 0xC0));
}

TEST(FaceButtonBehaviour, SavedKeysRoundTripWithDefaults) {
    QWidget host;
    host.setStyleSheet(QString());
    QPalette pal = host.palette();
    // Gives the container a background that no default would match by chance, so that a button
    // without a saved back colour shows where its colour comes from.
    pal.setColor(host.backgroundRole(), QColor(10, 20, 30));
    host.setPalette(pal);

    // The buttons are declared after host and so are destroyed before it. In the other order host
    // would delete children that live on the stack.
    FaceButton a(QString(), &host);
    // Key names are found whatever their case: IMGSIZE is read here, and mode is written later as
    // Mode.
    a.applySavedKeys({{"caption", "&New"}, {"capalign", 0}, {"backstyle", 4}, {"mode", 0}, {"value", false},
                      {"cback", 0x00C0C0C0}, {"IMGSIZE", 40}});
    EXPECT_EQ(a.Caption(), QStringLiteral("&New"));
    EXPECT_EQ(a.CaptionAlign(), CaptionAlignment::Left);
    EXPECT_EQ(a.ButtonStyle(), ButtonFace::Thin);
    EXPECT_EQ(a.HoverBackColor(), 0xC0C0C0u); // no hover key: the back colour just read
    EXPECT_EQ(a.PictureSize(), PictureSizeMode::Stretch);
    EXPECT_EQ(a.accessKey(), QChar('N'));

    FaceButton b(QString(), &host);
    // A second button fed with the saved keys must end up like the first, which shows that writing
    // and reading agree.
    b.applySavedKeys(a.savedKeys());
    EXPECT_EQ(b.CaptionAlign(), CaptionAlignment::Left);
    EXPECT_EQ(b.BackColor(), 0xC0C0C0u);
    EXPECT_EQ(b.PictureSize(), PictureSizeMode::Stretch);
    const QVariantMap saved = a.savedKeys();
    EXPECT_TRUE(saved.contains("Mode") && saved.contains("Value") && saved.contains("cBack"));
    EXPECT_TRUE(saved.contains("BackStyle"));
    EXPECT_FALSE(saved.contains("cFore")); // default values are not written

    FaceButton c(QString(), &host);
    // Without a back colour key the container's colour (10, 20, 30) is taken, in hex 0A, 14 and
    // 1E, which reads 0x1E140A with blue first. The hover key is still used as given.
    c.applySavedKeys({{"cbhover", 0x00FF00}});
    EXPECT_EQ(c.BackColor(), 0x1E140Au); // the container's background colour
    EXPECT_EQ(c.HoverBackColor(), 0x00FF00u);
    EXPECT_EQ(c.CaptionAlign(), CaptionAlignment::Center);

    c.setPictureSize(7);
    EXPECT_EQ(c.PictureSize(), PictureSizeMode::Size16);

    // Pictures keep their kind: an icon stays an icon.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    c.setPicture(icon, true);
    FaceButton d(QString(), &host);
    d.applySavedKeys(c.savedKeys());
    EXPECT_TRUE(d.pictureIsIcon());
    EXPECT_EQ(d.Picture().size(), QSize(16, 16));
}

TEST(FaceButtonBehaviour, OutlinesOfTheShapes) {
    QWidget host;
    host.resize(300, 300);
    // The buttons belong to host and are deleted with it. The size is set before the shape, so a
    // shape that needs more room can widen the button afterwards.
    auto make = [&](QSize size, int style, int shape) {
        auto* b = new FaceButton(QStringLiteral("x"), &host);
        b->resize(size);
        b->setButtonStyle(style);
        b->setButtonShape(shape);
        return b;
    };
    // A slanted button has a least width: the 20 pixels asked for become 30.
    EXPECT_EQ(make({20, 20}, ButtonFace::Thin, ShapeKind::LeftSlant)->width(), 30);
    auto* left = make({100, 23}, ButtonFace::Thin, ShapeKind::LeftSlant);
    EXPECT_EQ(left->FaceLeft(), 24);
    EXPECT_FALSE(left->buttonRegion().contains(QPoint(2, 20))); // the cut-off lower left
    EXPECT_TRUE(left->buttonRegion().contains(QPoint(30, 20)));
    auto* right = make({100, 23}, ButtonFace::Thin, ShapeKind::RightSlant);
    // The mirror image of the left slant: 100 - 24 = 76.
    EXPECT_EQ(right->FaceRight(), 76);

    auto* etched = make({100, 30}, ButtonFace::Etched, ShapeKind::Rectangle);
    const QRegion r = etched->buttonRegion();
    // The etched outline leaves out two opposite corner pixels, lower left and upper right, and
    // keeps the other two. Once the button is disabled, the lower left one belongs to it again.
    EXPECT_FALSE(r.contains(QPoint(0, 29)));
    EXPECT_FALSE(r.contains(QPoint(99, 0)));
    EXPECT_TRUE(r.contains(QPoint(0, 0)));
    EXPECT_TRUE(r.contains(QPoint(99, 29)));
    etched->setEnabled(false);
    EXPECT_TRUE(etched->buttonRegion().contains(QPoint(0, 29)));

    auto* oval = make({80, 30}, ButtonFace::Thin, ShapeKind::Oval);
    // Only shapes with an edge of their own have this region; a rectangle gives an empty optional.
    // The check must come before the region is read.
    ASSERT_TRUE(oval->EdgeRegion().has_value());
    // The edge lies 1 pixel inside the button on every side, so 80 x 30 becomes 78 x 28. The face
    // lies one pixel further in, at 76 x 26.
    EXPECT_EQ(oval->EdgeRegion()->boundingRect(), QRect(1, 1, 78, 28));
    EXPECT_EQ(oval->FaceRegion()->boundingRect(), QRect(2, 2, 76, 26));
    EXPECT_FALSE(oval->buttonRegion().contains(QPoint(0, 0)));
    EXPECT_FALSE(etched->EdgeRegion().has_value());
}

TEST(FaceButtonBehaviour, PictureAndCaptionLayout) {
    QWidget host;
    host.resize(300, 100);
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(Qt::red);
    auto* b = new FaceButton(QStringLiteral("Go"), &host);
    b->setGeometry(0, 0, 100, 30);
    b->setPicture(pic);
    b->setCaptionAlign(CaptionAlignment::Left);
    // The picture starts 4 pixels from the edge, and the caption follows 4 pixels after its 16: 4
    // + 16 + 4 = 24.
    EXPECT_EQ(b->PictureRect().x(), 4);
    EXPECT_EQ(b->CaptionRect().x(), 24);

    QImage big(64, 64, QImage::Format_RGB32);
    big.fill(Qt::blue);
    auto* fit = new FaceButton(QString(), &host);
    fit->setGeometry(0, 0, 100, 40);
    fit->setPicture(big);
    fit->setPictureSize(PictureSizeMode::Fit);
    // The height of 40 less 6 pixels above and below leaves 28, the picture stays square, and (100
    // - 28) / 2 = 36 centres it.
    EXPECT_EQ(fit->PictureRect(), QRect(36, 6, 28, 28));

    // Stretched pictures lie under the caption, 3 pixels inside the edge (1 on a framed oval).
    auto* stretch = new FaceButton(QString(), &host);
    stretch->setGeometry(0, 0, 60, 60);
    stretch->setPicture(big);
    stretch->setPictureSize(PictureSizeMode::Stretch);
    // 60 less 3 pixels on both sides leaves 54; the framed oval takes off 1 on both sides and
    // leaves 58.
    EXPECT_EQ(stretch->PictureRect(), QRect(3, 3, 54, 54));
    stretch->setButtonShape(ShapeKind::OvalFramed);
    EXPECT_EQ(stretch->PictureRect(), QRect(1, 1, 58, 58));

    // Slanted shapes keep the content off the slants.
    auto* left = new FaceButton(QStringLiteral("Go"), &host);
    left->setGeometry(0, 0, 100, 23);
    left->setButtonShape(ShapeKind::LeftSlant);
    left->setCaptionAlign(CaptionAlignment::Left);
    // The content keeps 4 pixels from its usable area, which begins at 19 here and ends at 84 for
    // the right slant. The two slants take different amounts, 19 and 16, so one cannot be worked
    // out from the other.
    EXPECT_EQ(left->CaptionRect().x(), 19 + 4);
    auto* right = new FaceButton(QStringLiteral("Go"), &host);
    right->setGeometry(0, 0, 100, 23);
    right->setButtonShape(ShapeKind::RightSlant);
    right->setCaptionAlign(CaptionAlignment::Right);
    EXPECT_EQ(right->CaptionRect().x() + right->CaptionRect().width(), 84 - 4);

    // A caption wider than the face is cut 4 pixels inside its right edge.
    auto* wide = new FaceButton(QStringLiteral("AVeryLongCaptionWithoutBreaks"), &host);
    wide->setGeometry(0, 0, 40, 30);
    host.show();
    EXPECT_LE(wide->CaptionRect().x() + wide->CaptionRect().width(), 36);
    EXPECT_GE(wide->CaptionRect().y(), 4);
}

TEST(FaceButtonBehaviour, PictureTransparencyTakesTheTopLeftColourWithinThree) {
    QWidget host;
    host.resize(100, 100);
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(qRgb(0, 255, 0));
    pic.setPixel(5, 5, qRgb(3, 252, 3)); // within 3: transparent
    pic.setPixel(6, 5, qRgb(4, 255, 0)); // 4 off in red: drawn
    auto* b = new FaceButton(QString(), &host);
    b->setGeometry(0, 0, 40, 40);
    b->setButtonStyle(ButtonFace::Thin);
    b->setBackColor(0xC0C0C0);
    b->setPicture(pic);
    b->setPictureAlign(PictureAlignment::LeftEdge);
    // Used for the second picture too, which has the same size and alignment and so lies in the
    // same place.
    const QRect pr = b->PictureRect();
    const QImage img = b->surfaceImage();
    EXPECT_EQ(img.pixel(pr.x() + 5, pr.y() + 5), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(img.pixel(pr.x() + 6, pr.y() + 5), qRgb(4, 255, 0));
    EXPECT_EQ(img.pixel(pr.x() + 1, pr.y() + 1), qRgb(0xC0, 0xC0, 0xC0));

    // Disabled: black parts turn grey, white parts vanish into the face.
    pic.fill(Qt::white);
    pic.setPixel(8, 8, qRgb(0, 0, 0));
    pic.setPixel(9, 8, qRgb(255, 255, 254));
    // Off pure white by one in blue, so this pixel also shows that near white vanishes.
    b->setPicture(pic);
    b->setEnabled(false);
    const QImage grey = b->surfaceImage();
    EXPECT_EQ(grey.pixel(pr.x() + 8, pr.y() + 8), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(grey.pixel(pr.x() + 9, pr.y() + 8), qRgb(0xC0, 0xC0, 0xC0));
}

TEST(FaceButtonBehaviour, ClickMayDestroyTheButton) {
    // Clicks from code, from the space bar and from the mouse take different paths through the
    // button, and all three must survive its end.
    for (int how = 0; how < 3; ++how) {
        QWidget window;
        auto* b = new FaceButton(QStringLiteral("&Close"), &window);
        b->setGeometry(0, 0, 100, 30);
        window.show();
        QPointer<FaceButton> guard(b);
        // The button is deleted while it is still sending Click. Code that runs after the signal
        // must therefore not touch the button unless it has checked that it still exists.
        QObject::connect(b, &FaceButton::Click, [b] { delete b; });
        if (how == 0) b->click();
        else if (how == 1) QTest::keyClick(b, Qt::Key_Space);
        else QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(guard.isNull()) << how;
    }
}

TEST(FaceButtonBehaviour, DropsAreForwardedAndTheScreenDecidesTheEffect) {
    FaceButton b(QStringLiteral("Attach"), nullptr);
    b.setAcceptDrops(true);
    QStringList seen;
    // Kept outside the slot so that the same connection can accept the first event and refuse the
    // next.
    int answer = FaceButton::EffectCopy;
    QObject::connect(&b, &FaceButton::OLEDragOver,
                     [&](const QMimeData*, int& effect, int, int, float, float, int state) {
                         // The state tells the events apart: 0 for the entry and 2 for a move
                         // inside. The offered effect adds 1 for copy and 2 for move, so both
                         // together read 3.
                         seen << QStringLiteral("over %1 offered %2").arg(state).arg(effect);
                         effect = answer;
                     });
    QObject::connect(&b, &FaceButton::OLEDragDrop, [&](const QMimeData* data, int& effect, int, int, float x, float) {
        seen << QStringLiteral("drop %1 at %2 offered %3").arg(data->text()).arg(x).arg(effect);
    });
    QMimeData data;
    data.setText(QStringLiteral("report.pdf"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&b, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Both actions were offered, but the one the screen wrote back is used.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    // A screen that answers "none" refuses the drag where it is.
    answer = FaceButton::EffectNone;
    QDragMoveEvent move(QPoint(6, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&b, &move);
    EXPECT_FALSE(move.isAccepted());
    QDropEvent drop(QPointF(7, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    // The refused move does not block a later drop. The drop slot leaves the offered effect as it
    // is, and the drop is accepted.
    QCoreApplication::sendEvent(&b, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("over 0 offered 3"), QStringLiteral("over 2 offered 1"),
                                 QStringLiteral("drop report.pdf at 7 offered 3")}));
}

namespace {

// A screen in the main window's client area: a box, Save and Cancel, Cancel set as the cancel button.
struct CancelScreen {
    // The members are made in this order, so screen must come first as the parent of the rest, and
    // the spies must follow the buttons they watch. Adding the screen to the area hands over its
    // ownership.
    QWidget* screen = new QWidget;
    QLineEdit* box = new QLineEdit(screen);
    QComboBox* list = new QComboBox(screen);
    FaceButton* save = new FaceButton(QStringLiteral("&Save"), screen);
    FaceButton* cancel = new FaceButton(QStringLiteral("&Cancel"), screen);
    QSignalSpy saves{save, &FaceButton::Click};
    QSignalSpy cancels{cancel, &FaceButton::Click};
    explicit CancelScreen(QMdiArea& area) {
        auto* rows = new QVBoxLayout(screen);
        list->addItems({QStringLiteral("Cash"), QStringLiteral("Bank")});
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(list), static_cast<QWidget*>(save),
                           static_cast<QWidget*>(cancel)})
            rows->addWidget(w);
        // The role is given while the screen is still a window of its own. It must hold after the
        // next line puts the screen into a sub-window.
        setCancelButton(cancel);
        area.addSubWindow(screen)->show();
    }
};

} // namespace

TEST(FaceButtonBehaviour, EscClicksTheCancelButtonOfItsOwnWindow) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(800, 600);
    CancelScreen s(*area);
    // A second screen with its own cancel button in the same main window. A search through the
    // whole main window could find the wrong one.
    CancelScreen other(*area);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    struct Case {
        const char* what;
        // A function, not a ready pointer, because its changes must happen after the loop has
        // reset the screen.
        std::function<QWidget*()> arrange;  // returns the widget that has the focus
        int cancels;
    };
    const std::vector<Case> cases = {
        {"Esc in a box", [&] { return s.box; }, 1},
        {"Esc on another focused button", [&] { return s.save; }, 1},
        {"Esc on the cancel button itself", [&] { return s.cancel; }, 1},
        {"Esc with the cancel button disabled", [&] { s.cancel->setEnabled(false); return s.box; }, 0},
        {"Esc with the cancel button hidden", [&] { s.cancel->hide(); return s.box; }, 0},
        {"Esc on a cancel button in check mode", [&] { s.cancel->setMode(ButtonMode::Check); return s.box; }, 0},
        {"Esc in a dropped list closes only the list",
         [&] {
             // An open list has a view of its own that receives the keys, so Esc goes there and
             // not to the combo box.
             s.list->showPopup();
             return s.list->view();
         },
         0},
        {"Esc after the role moved to Save", [&] { setCancelButton(s.save); return s.box; }, 0},
    };
    for (const Case& c : cases) {
        // Undoes what earlier cases did: disabled, hidden, switched to check mode or stripped of
        // its role. Without this a case expecting no click could pass because of the one before.
        s.cancel->setEnabled(true);
        s.cancel->show();
        s.cancel->setMode(ButtonMode::Command);
        setCancelButton(s.cancel);
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(s.screen->parentWidget()));
        s.cancels.clear();
        s.saves.clear();
        QWidget* focus = c.arrange();
        focus->setFocus();
        // Lets pending focus and activation changes take effect before the key is sent.
        QApplication::processEvents();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_EQ(s.cancels.count(), c.cancels) << c.what;
        // In the case that moves the role, Esc must click Save once, so a count of 0 for Cancel
        // does not mean that the key was lost.
        if (isCancelButton(s.save)) EXPECT_EQ(s.saves.count(), 1) << c.what;
        else EXPECT_EQ(s.saves.count(), 0) << c.what;
        EXPECT_FALSE(s.list->view()->isVisible()) << c.what;
        EXPECT_EQ(other.cancels.count(), 0) << c.what;
    }
    // The last case left the role with Save. Giving it back must take it from Save, while the
    // holder in the other screen keeps its own.
    setCancelButton(s.cancel);
    EXPECT_FALSE(isCancelButton(s.save));  // one cancel button per window
    EXPECT_TRUE(isCancelButton(other.cancel));

    // Esc in another window clicks that window's cancel button only.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other.screen->parentWidget()));
    other.box->setFocus();
    s.cancels.clear();
    QTest::keyClick(other.box, Qt::Key_Escape);
    EXPECT_EQ(other.cancels.count(), 1);
    EXPECT_EQ(s.cancels.count(), 0);

    // Enter on a focused button still clicks that button, never the cancel button.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(s.screen->parentWidget()));
    s.save->setFocus();
    s.saves.clear();
    QTest::keyClick(s.save, Qt::Key_Return);
    EXPECT_EQ(s.saves.count(), 1);
    EXPECT_EQ(s.cancels.count(), 0);

    // The screen's own Escape comes first.
    int escapes = 0;
    (new KeyPreview(s.screen))->setEscape([&] { ++escapes; });
    // With a handler of the screen in place, the same Esc that clicked Cancel in the first case
    // reaches that handler once and goes no further.
    s.box->setFocus();
    QTest::keyClick(s.box, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(s.cancels.count(), 0);
}
