#include "common/Screens.h"

#include "common/ColumnWidths.h"
#include "common/EntryBehaviours.h"
#include "platform/FreedMemory.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace vantrel {

namespace {

// Every screen under the registry deletes itself on close; Qt clears that flag when a close is
// accepted and deletes the screen only when control returns to the event loop. From the accepted
// close on it is gone for the registry: getting the screen again makes a new one.
bool isGone(const QPointer<QWidget>& w) { return w.isNull() || !w->testAttribute(Qt::WA_DeleteOnClose); }

struct Registration {
    Screens::Factory factory;
    bool child = true;
};

struct Loaded {
    QString name;
    QPointer<QWidget> widget;
};

struct Registry {
    QHash<QString, Registration> factories;
    std::vector<Loaded> loaded;
    Screens::MainArea mainArea;
    Screens::Gate gate;
};

Registry& registry() {
    static Registry r;
    return r;
}

void prune() {
    auto& l = registry().loaded;
    std::erase_if(l, [](const Loaded& e) { return isGone(e.widget); });
}

QMdiSubWindow* frameOf(QWidget* w) {
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
    return nullptr;
}

// A closed window leaves nothing behind. The pictures cached for it (its icons, and what the style
// drew under its palettes) are keyed by objects no later window has; what it freed goes back to the
// system, not kept for a window that may not come. Done once control is back in the event loop, so
// that windows closed together, or one closed while another paints, cost one pass.
void windowGone() {
    static bool pending = false;
    if (pending || !qApp) return;
    pending = true;
    QTimer::singleShot(0, qApp, [] {
        pending = false;
        QPixmapCache::clear();
        giveBackFreedMemory();
    });
}

} // namespace

void Screens::registerFactory(const QString& name, Factory factory, bool child) {
    registry().factories.insert(name, Registration{std::move(factory), child});
    emit static_cast<ScreensNotifier*>(notifier())->screenRegistered(name);
}

bool Screens::isAvailable(const QString& name) { return registry().factories.contains(name); }

QWidget* Screens::find(const QString& name) {
    prune();
    for (const auto& e : registry().loaded)
        if (e.name == name) return e.widget;
    return nullptr;
}

void Screens::setGate(Gate gate) { registry().gate = std::move(gate); }

bool Screens::mayOpen(const QString& name) {
    const Gate gate = registry().gate;  // a gate may replace itself while it runs
    return !gate || gate(name);
}

QWidget* Screens::show(const QString& name) {
    if (!mayOpen(name)) return nullptr;
    if (QWidget* w = find(name)) {
        present(w);
        return w;
    }
    const auto it = registry().factories.constFind(name);
    if (it == registry().factories.constEnd()) return nullptr;
    const Registration reg = it.value();
    QWidget* w = reg.factory();
    if (!w) return nullptr;
    adopt(w, name, reg.child);
    return w;
}

void Screens::adopt(QWidget* w, const QString& name, bool child) {
    if (w->objectName().isEmpty()) w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    registry().loaded.push_back(Loaded{name, w});
    QObject::connect(w, &QObject::destroyed, &windowGone);
    QMdiArea* area = child ? mainArea(true) : nullptr;
    if (area) {
        QWidget* main = area->window();
        // The frame would take the screen's size hint: a screen that gave itself a size keeps it.
        const QSize own = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setObjectName(QStringLiteral("frame_") + name);
        // Before showing, so that a screen that places its own frame on showing has the last word.
        if (own.isValid())
            sub->resize(own.grownBy(sub->contentsMargins()).expandedTo(sub->minimumSizeHint()).boundedTo(area->viewport()->size()));
        // Child windows stand at the top-left corner of the client area.
        sub->move(0, 0);
        // A screen that deletes itself takes its frame with it.
        QObject::connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
        if (!main->isVisible()) main->show();
        sub->show();
        w->show();
        widenForListColumns(sub, area->viewport());
        area->setActiveSubWindow(sub);
    } else {
        w->show();
    }
    // What a screen shows once opened is what it started with: typing is what differs from it.
    shownAsLoaded(w);
}

void Screens::showChild(QWidget* w) {
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (find(name) == w) present(w);
    else adopt(w, name, true);
}

void Screens::present(QWidget* w) {
    if (!w) return;
    // A window brought forward is one the desk can see and answer: a minimised one is restored.
    const auto restore = [](QWidget* frame) {
        if (frame->isMinimized()) frame->setWindowState((frame->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    };
    if (QMdiSubWindow* sub = frameOf(w)) {
        restore(sub);
        sub->show();
        w->show();
        if (QMdiArea* area = mainArea()) area->setActiveSubWindow(sub);
    } else {
        restore(w);
        w->show();
        w->raise();
        w->activateWindow();
    }
}

QStringList Screens::loadedNames() {
    prune();
    QStringList names;
    for (const auto& e : registry().loaded) names << e.name;
    return names;
}

void Screens::close(QWidget* screen) {
    if (!screen) return;
    QMdiSubWindow* sub = frameOf(screen);
    if (sub ? sub->close() : screen->close())
        std::erase_if(registry().loaded, [screen](const Loaded& e) { return e.widget == screen; });
}

void Screens::closeChildren() {
    if (QMdiArea* area = mainArea()) {
        const auto subs = area->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow* sub : subs) {
            QWidget* w = sub->widget();
            sub->close();
            // Gone from the main window at once; deleted when control returns to the event loop, so
            // a screen may end the session from one of its own handlers.
            area->removeSubWindow(sub);
            sub->hide();
            sub->deleteLater();
            std::erase_if(registry().loaded, [w](const Loaded& e) { return e.widget == w; });
        }
    }
    prune();
}

void Screens::setMainArea(MainArea provider) { registry().mainArea = std::move(provider); }

QMdiArea* Screens::mainArea(bool create) {
    const auto& provider = registry().mainArea;
    return provider ? provider(create) : nullptr;
}

QObject* Screens::notifier() {
    static ScreensNotifier* n = new ScreensNotifier;
    return n;
}

void Screens::resetForTests() {
    prune();
    for (auto& e : registry().loaded)
        if (e.widget) delete e.widget.data();
    registry().loaded.clear();
    registry().factories.clear();
    registry().gate = {};
}

} // namespace vantrel
