#include "common/Application.h"

#include "common/Globals.h"
#include "common/EntryBehaviours.h"
#include "common/GuardedAction.h"
#include "ui/FaceButton.h"
#include "ui/PickListAccessible.h"
#include "ui/SpokenNames.h"

#include <QProxyStyle>
#include <QStyleFactory>

namespace vantrel {

namespace {

// The desktop's own look, but a password box shows "*" for each character: set here once, so that
// no box (a screen's, or an input box's) can forget it.
class StarPasswordStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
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
