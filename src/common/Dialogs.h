#pragma once
// Every message, question, input and folder box of the program goes through here, so one handler
// can stand in for the user (tests answer boxes without a modal loop).

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vantrel {

struct DialogCall {
    enum class Kind { Message, Question, Input, Folder, File };
    Kind kind = Kind::Message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;       // message or prompt; carriage returns break lines
    QString proposed;   // input: proposed text; folder and file: starting folder
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    bool masked = false;  // input: typed characters are not shown
    QString filter;       // file: the kinds of file offered ("Backups (*.bkp *.zip)")
};

struct DialogAnswer {
    QMessageBox::StandardButton button = QMessageBox::Ok;
    std::optional<QString> text;  // input or folder; nullopt = cancelled
};

using DialogHandler = std::function<DialogAnswer(const DialogCall&)>;

// The window a box asked now belongs to: the one with the keyboard, or the window under one that only
// shows work going on; right after a box or a wait has gone, the window that asked last. None when no
// such window stands.
QWidget* askingWindow();
// Marks `window` (opened over another) as one that only shows work going on, a wait: a box asked
// while it stands belongs to the window under it, never to it.
void showsWorkOnly(QWidget* window);

// Replaces the real boxes by `handler` (an empty one restores them); returns the one it replaces.
DialogHandler setDialogHandler(DialogHandler handler);

// An OK box.
void showMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text);
// A question; returns the button chosen.
QMessageBox::StandardButton askQuestion(QMessageBox::Icon icon, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No);
inline bool askYesNo(const QString& title, const QString& text, QMessageBox::Icon icon = QMessageBox::Question) {
    return askQuestion(icon, title, text) == QMessageBox::Yes;
}
// An input box; nullopt when cancelled.
std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& proposed = {});
// The same with the typed characters hidden.
std::optional<QString> passwordBox(const QString& prompt, const QString& title = {});
// A folder picker; nullopt when cancelled.
std::optional<QString> chooseFolder(const QString& prompt, const QString& startFolder);
// A picker of one existing file; nullopt when cancelled.
std::optional<QString> chooseFile(const QString& prompt, const QString& startFolder, const QString& filter);

} // namespace vantrel
