#pragma once
// The screen registry: one instance per screen class, shown as a child window of the main window
// (or free-standing), reachable by class or by name so one screen can fill another.
//
// A screen class becomes reachable by name (menu entries, dashboard keys, hooks) once it is
// registered: Screens::registerScreen<frmOPD>(). Registering enables every menu entry that
// shows that screen. Screens::get<T>() works without registration. Calls into other areas go
// through common/Hooks.h.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMdiArea;

namespace vantrel {

class Screens {
public:
    // A screen's name: its class name without the namespace.
    template <class T>
    static QString nameOf() {
        const QString full = QString::fromLatin1(T::staticMetaObject.className());
        return full.mid(full.lastIndexOf(QLatin1Char(':')) + 1);
    }

    using Factory = std::function<QWidget*()>;

    // Makes `name` (the screen's class and objectName) openable by name. `child` false keeps the
    // screen out of the main window (a free-standing window).
    static void registerFactory(const QString& name, Factory factory, bool child = true);
    template <class T>
    static void registerScreen(bool child = true) {
        registerFactory(nameOf<T>(), [] { return new T; }, child);
    }
    static bool isAvailable(const QString& name);

    // The main window's client area that child screens go into. The shell provides it; `create`
    // makes the main window when there is none yet. Without a provider child screens stand alone.
    using MainArea = std::function<QMdiArea*(bool create)>;
    static void setMainArea(MainArea provider);
    static QMdiArea* mainArea(bool create = false);

    // Shows the screen by name: loads it when it is not loaded, brings it to the front when it is.
    // Returns the screen, or nullptr when no such screen is registered or the gate refuses it.
    static QWidget* show(const QString& name);

    // The one rights check of every way into a screen (a menu, a key on any window, another
    // screen): the shell sets it; it answers for a screen's name, and says so in words when it
    // refuses. Without a gate every screen opens.
    using Gate = std::function<bool(const QString& name)>;
    static void setGate(Gate gate);
    static bool mayOpen(const QString& name);

    // The one instance of T, loaded and shown when needed; nullptr when the gate refuses it.
    template <class T>
    static T* get(bool child = true) {
        const QString name = nameOf<T>();
        if (!mayOpen(name)) return nullptr;
        if (auto* w = qobject_cast<T*>(find(name))) {
            present(w);
            return w;
        }
        auto* w = new T;
        adopt(w, name, child);
        return w;
    }
    template <class T>
    static T* find() { return qobject_cast<T*>(find(nameOf<T>())); }
    static QWidget* find(const QString& name);

    // Names of the loaded screens in load order (the oldest first).
    static QStringList loadedNames();
    // Closes (unloads) every loaded child window of the main window.
    static void closeChildren();
    // Unloads one screen (its child-window frame too).
    static void close(QWidget* screen);

    // Sends a signal whenever a screen name becomes available.
    static QObject* notifier();

    // Forgets every loaded screen, every registration and the gate (tests).
    static void resetForTests();

    // Puts a screen made elsewhere under the registry (child of the main window or free-standing).
    static void adopt(QWidget* w, const QString& name, bool child);
    static void present(QWidget* w);
    // Shows a screen made elsewhere as a child window: adopted the first time, brought forward after.
    static void showChild(QWidget* w);
};

class ScreensNotifier : public QObject {
    Q_OBJECT
signals:
    void screenRegistered(const QString& name);
};

} // namespace vantrel
