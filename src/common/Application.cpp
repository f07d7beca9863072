#include "common/Application.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"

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

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setStyle(new StarPasswordStyle(QStyleFactory::create(style()->name())));
}

Application::~Application() {
    for (Database* db : {&CompanyDb, &InfoDb, &WhatsAppDb, &SmsDb, &PackageDb, &RegisterDb}) db->close();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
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
