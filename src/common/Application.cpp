#include "common/Application.h"

#include "common/Globals.h"
#include "common/EntryBehaviours.h"
#include "common/GuardedAction.h"
#include "common/Worker.h"
#include "platform/OwnFiles.h"
#include "ui/FaceButton.h"
#include "ui/PickListAccessible.h"
#include "ui/SpokenNames.h"

#include <QCoreApplication>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleFactory>
#include <QThread>

#include <algorithm>
#include <deque>

namespace vantrel {

namespace {

// The style keeps what it draws in the pixmap cache under the palette's key, and every palette set on
// a box (a focus colour) or a window has a key of its own: each window opened added pictures no later
// window could use. The style is handed one palette for each set of colours, so they are drawn once.
// The option is the caller's, swapped for the call and given back; the style only reads it.
class SharedPalette {
public:
    explicit SharedPalette(const QStyleOption* option) {
        // The kept palettes are the window thread's; a picture drawn elsewhere keeps its own.
        const QCoreApplication* app = QCoreApplication::instance();
        if (!option || !app || QThread::currentThread() != app->thread()) return;
        option_ = const_cast<QStyleOption*>(option);
        own_ = option_->palette;
        option_->palette = shared(own_);
    }
    ~SharedPalette() {
        if (option_) option_->palette = own_;
    }
    SharedPalette(const SharedPalette&) = delete;
    SharedPalette& operator=(const SharedPalette&) = delete;

private:
    static QPalette shared(const QPalette& palette) {
        // The program's colour sets are few: the ones drawn last are kept, and one not drawn for a
        // while makes room, so that colour sets met once (early in the day) do not crowd out the rest.
        static std::deque<QPalette> kept;
        auto it = std::find_if(kept.begin(), kept.end(), [&](const QPalette& k) { return k.isCopyOf(palette); });
        if (it == kept.end()) it = std::find(kept.begin(), kept.end(), palette);
        if (it != kept.end()) {
            std::rotate(it, std::next(it), kept.end());
        } else {
            if (kept.size() >= 64) kept.pop_front();
            kept.push_back(palette);
        }
        QPalette out = kept.back();
        out.setCurrentColorGroup(palette.currentColorGroup());
        return out;
    }
    QStyleOption* option_ = nullptr;
    QPalette own_;
};

// The desktop's own look, but a password box shows "*" for each character: set here once, so that
// no box (a screen's, or an input box's) can forget it.
class StarPasswordStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override {
        const SharedPalette shared(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override {
        const SharedPalette shared(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const override {
        const SharedPalette shared(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
};

} // namespace

Application::Application(int& argc, char** argv) : PointNotationApp<QApplication>(argc, argv) {
    setStyle(new StarPasswordStyle(QStyleFactory::create(style()->name())));
    // A button acts on what its screen shows: a date typed, a cell edited, and not yet confirmed.
    FaceButton::setBeforeActing([](FaceButton* b) { return takeWhatIsTyped(screenOf(b)); });
    // Before any list is made: a reader already listening asks for lists as their screens fill them.
    installPickListAccessibility();
}

Application::~Application() {
    // No task still reads a file as the engine is torn down after this.
    Worker::endAll();
    // Only now the run's temporary files go: a task under way till here may still have used them.
    removeTemporaryFiles();
    for (Database* db : {&CompanyDb, &InfoDb, &WhatsAppDb, &SmsDb, &PackageDb, &RegisterDb}) db->close();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        // Every window (a screen inside the main window too) speaks its controls by their captions
        // and takes Tab as the platform does from the moment it is shown.
        if (event->type() == QEvent::Show && receiver->isWidgetType()) prepareShown(static_cast<QWidget*>(receiver));
        return QApplication::notify(receiver, event);
    } catch (...) {
        const Failure f = currentFailure();
        try {
            showFailure(f);
        } catch (...) {
            logCaught(QStringLiteral("showing a failure"));
        }
        return false;
    }
}

} // namespace vantrel
