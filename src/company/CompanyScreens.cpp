#include "company/CompanyScreens.h"

#include "app/SharedRoutines.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

namespace vantrel {

QString programTitle() { return QCoreApplication::applicationName(); }

void showInformation(QWidget*, const QString& title, const QString& text) {
    showMessageBox(QMessageBox::Information, title, text);
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text, bool critical) {
    if (CompanyScreenHooks::question) return CompanyScreenHooks::question(parent, title, text);
    QMessageBox box(critical ? QMessageBox::Critical : QMessageBox::Question, title, text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

QString askText(QWidget* parent, const QString& prompt, bool masked) {
    if (CompanyScreenHooks::inputText) return CompanyScreenHooks::inputText(parent, prompt);
    bool ok = false;
    const QString t = QInputDialog::getText(parent, QString(), prompt, masked ? QLineEdit::Password : QLineEdit::Normal,
                                            QString(), &ok);
    return ok ? t : QString();
}

QString browseForFolder(QWidget* parent, const QString& prompt) {
    if (CompanyScreenHooks::browseFolder) return CompanyScreenHooks::browseFolder(parent, prompt);
    return BrowseForFolder(parent, QString(), prompt);
}

void showScreen(QWidget* w) {
    if (CompanyScreenHooks::showWindow) return CompanyScreenHooks::showWindow(w);
    w->show();
    w->raise();
}

KeyPreview::KeyPreview(QWidget* root, std::function<bool(QObject*, QKeyEvent*)> handler)
    : QObject(root), root_(root), handler_(std::move(handler)) {
    refresh();
}

void KeyPreview::setEnterOrder(const QStringList& order) { order_ = order; }

void KeyPreview::refresh() {
    root_->removeEventFilter(this);
    root_->installEventFilter(this);
    for (QWidget* w : root_->findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (handler_ && handler_(watched, ke)) return true;
    if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & Qt::ControlModifier)) {
        const int at = order_.indexOf(watched->objectName());
        if (at >= 0 && at + 1 < order_.size()) {
            if (auto* next = root_->findChild<QWidget*>(order_[at + 1])) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return false;
}

} // namespace vantrel
