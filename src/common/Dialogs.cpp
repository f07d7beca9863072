#include "common/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>

namespace vantrel {

namespace {
DialogHandler& handlerSlot() {
    static DialogHandler h;
    return h;
}

QString lines(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

const char* const kShowsWorkOnly = "vantrelShowsWorkOnly";

QPointer<QWidget>& lastAsker() {
    static QPointer<QWidget> asker;
    return asker;
}

// A box may belong to a window standing that does more than show work going on: one that only
// shows a wait goes when the wait ends, and would take an open box with it.
bool ownsBoxes(const QWidget* w) { return w->isVisible() && !w->property(kShowsWorkOnly).toBool(); }

QWidget* openedOver(const QWidget* w) { return w->parentWidget() ? w->parentWidget()->window() : nullptr; }

DialogAnswer realBox(const DialogCall& c) {
    DialogAnswer a;
    const QPointer<QWidget> parent = askingWindow();
    // Once the box is gone no window would have the keyboard: it goes back to the one that asked.
    struct HandBack {
        const QPointer<QWidget>& window;
        ~HandBack() {
            if (window && window->isVisible()) window->activateWindow();
        }
    } handBack{parent};
    switch (c.kind) {
    case DialogCall::Kind::Message:
    case DialogCall::Kind::Question: {
        QMessageBox box(c.icon, c.title, lines(c.text), c.buttons, parent);
        // A box may carry what a server answered: its text is never read as markup.
        box.setTextFormat(Qt::PlainText);
        a.button = static_cast<QMessageBox::StandardButton>(box.exec());
        break;
    }
    case DialogCall::Kind::Input: {
        bool ok = false;
        const QString t = QInputDialog::getText(parent, c.title, lines(c.text), c.masked ? QLineEdit::Password : QLineEdit::Normal, c.proposed, &ok);
        if (ok) a.text = t;
        a.button = ok ? QMessageBox::Ok : QMessageBox::Cancel;
        break;
    }
    case DialogCall::Kind::Folder: {
        const QString d = QFileDialog::getExistingDirectory(parent, c.text, c.proposed);
        if (!d.isEmpty()) a.text = d;
        a.button = d.isEmpty() ? QMessageBox::Cancel : QMessageBox::Ok;
        break;
    }
    case DialogCall::Kind::File: {
        const QString f = QFileDialog::getOpenFileName(parent, c.text, c.proposed, c.filter);
        if (!f.isEmpty()) a.text = f;
        a.button = f.isEmpty() ? QMessageBox::Cancel : QMessageBox::Ok;
        break;
    }
    }
    return a;
}

DialogAnswer ask(const DialogCall& c) {
    if (const DialogHandler& h = handlerSlot()) return h(c);
    return realBox(c);
}
} // namespace

QWidget* askingWindow() {
    QWidget* w = QApplication::activeWindow();
    while (w && !ownsBoxes(w)) w = openedOver(w);
    if (w) lastAsker() = w;
    // Right after a box or a wait has gone the keyboard is not back yet: the window that asked last.
    QWidget* asker = lastAsker();
    return asker && ownsBoxes(asker) ? asker : nullptr;
}

void showsWorkOnly(QWidget* window) {
    window->setProperty(kShowsWorkOnly, true);
    // What follows the work is asked by the window the work was started from.
    if (QWidget* owner = openedOver(window); owner && ownsBoxes(owner)) lastAsker() = owner;
}

DialogHandler setDialogHandler(DialogHandler handler) {
    DialogHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void showMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    ask({DialogCall::Kind::Message, icon, title, text, {}, QMessageBox::Ok});
}

QMessageBox::StandardButton askQuestion(QMessageBox::Icon icon, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
    return ask({DialogCall::Kind::Question, icon, title, text, {}, buttons}).button;
}

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& proposed) {
    return ask({DialogCall::Kind::Input, QMessageBox::NoIcon, title, prompt, proposed,
                QMessageBox::Ok | QMessageBox::Cancel}).text;
}

std::optional<QString> passwordBox(const QString& prompt, const QString& title) {
    return ask({DialogCall::Kind::Input, QMessageBox::NoIcon, title, prompt, {}, QMessageBox::Ok | QMessageBox::Cancel,
                true}).text;
}

std::optional<QString> chooseFolder(const QString& prompt, const QString& startFolder) {
    return ask({DialogCall::Kind::Folder, QMessageBox::NoIcon, QString(), prompt, startFolder,
                QMessageBox::Ok | QMessageBox::Cancel}).text;
}

std::optional<QString> chooseFile(const QString& prompt, const QString& startFolder, const QString& filter) {
    DialogCall c{DialogCall::Kind::File, QMessageBox::NoIcon, QString(), prompt, startFolder, QMessageBox::Ok | QMessageBox::Cancel};
    c.filter = filter;
    return ask(c).text;
}

} // namespace vantrel
