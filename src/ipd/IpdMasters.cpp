/*
 * Ties a master window to the screen that opened it, running that screen's refresh once when the
 * master is closed, through an event filter owned by the master.
 */
#include "ipd/IpdMasters.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace vantrel {

namespace {

// Watches one master for its closing, on behalf of the screen that opened it.
class MasterWatch : public QObject {
public:
    MasterWatch(QWidget* master, QWidget* opener, std::function<void()> refresh)
        : QObject(master), opener_(opener), refresh_(std::move(refresh)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The QPointer turns null when the opener is destroyed, so a refresh that may use it is
        // then not run.
        if (event->type() == QEvent::Close && opener_ && refresh_) {
            // Once: the master may be shown again for another screen.
            const std::function<void()> refresh = std::move(refresh_);
            refresh_ = nullptr;
            watched->removeEventFilter(this);
            deleteLater();
            // Runs inside the filter, before the master's own handling of the close.
            refresh();
        }
        return false;
    }

private:
    QPointer<QWidget> opener_;
    std::function<void()> refresh_;
};

} // namespace

QWidget* openMasterFor(QWidget* opener, QWidget* master, const QString& tag, std::function<void()> refresh) {
    if (!master) return nullptr;
    if (auto* box = master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))) box->setText(tag);
    for (MasterWatch* old : master->findChildren<MasterWatch*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Detached at once, because deleteLater leaves the old watch alive until control returns
        // to the event loop. This happens even when no new refresh is given.
        master->removeEventFilter(old);
        old->deleteLater();
    }
    if (refresh) master->installEventFilter(new MasterWatch(master, opener, std::move(refresh)));
    return master;
}

} // namespace vantrel
