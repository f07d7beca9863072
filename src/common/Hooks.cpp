/*
 * Keeps one table of callables by name, which set fills and run looks up, so that code can call by
 * name what other code has registered.
 */
#include "common/Hooks.h"

#include <QHash>

namespace vantrel {

namespace {

QHash<QString, Hooks::Call>& calls() {
    static QHash<QString, Hooks::Call> c;
    return c;
}

} // namespace

void Hooks::set(const QString& name, Call call) {
    if (call) calls().insert(name, std::move(call));
    else calls().remove(name);
}

void Hooks::set(const QString& name, std::function<void()> call) {
    // An empty function wrapped in the lambda below would count as set and throw
    // std::bad_function_call when run.
    if (!call) return clear(name);
    set(name, Call([call = std::move(call)](const QVariant&) { call(); }));
}

void Hooks::clear(const QString& name) { calls().remove(name); }

bool Hooks::isSet(const QString& name) { return calls().contains(name); }

bool Hooks::run(const QString& name, const QVariant& argument) {
    const auto it = calls().constFind(name);
    if (it == calls().constEnd()) return false;
    // A copy: the call may set or clear calls while it runs.
    const Call call = it.value();
    call(argument);
    return true;
}

void Hooks::resetForTests() { calls().clear(); }

} // namespace vantrel
