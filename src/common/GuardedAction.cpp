#include "common/GuardedAction.h"

#include "common/Dialogs.h"
#include "common/SharedRoutines.h"
#include "platform/Errors.h"

#include <exception>

namespace vantrel {

Failure currentFailure() {
    try {
        throw;
    } catch (const Error& e) {
        return {e.number(), e.description()};
    } catch (const std::exception& e) {
        return {0, QString::fromUtf8(e.what())};
    } catch (...) {
        return {0, QStringLiteral("Unknown error")};
    }
}

QString errorBoxText(const Failure& failure, ErrorBoxStyle::Text text) {
    switch (text) {
    case ErrorBoxStyle::Text::Plain: return errorBoxTextPlain(failure.number, failure.description);
    case ErrorBoxStyle::Text::ContactVendor: return errorBoxTextContactVendor(failure.number, failure.description);
    case ErrorBoxStyle::Text::Standard: break;
    }
    return errorBoxText(failure.number, failure.description);
}

void showFailure(const Failure& failure, const ErrorBoxStyle& style) {
    showMessageBox(style.icon, style.title, errorBoxText(failure, style.text));
}

bool runGuarded(const std::function<void()>& action, const std::function<void(const Failure&)>& report) {
    try {
        action();
        return true;
    } catch (...) {
        const Failure f = currentFailure();
        // A failure while reporting must not escape either.
        try {
            report(f);
        } catch (...) {
        }
        return false;
    }
}

bool runGuarded(const std::function<void()>& action, const ErrorBoxStyle& style) {
    return runGuarded(action, [&style](const Failure& f) { showFailure(f, style); });
}

} // namespace vantrel
