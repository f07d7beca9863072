#include "printing/Prompts.h"

#include "app/Screens.h"

#include <QApplication>
#include <QInputDialog>

namespace vantrel {

PrintingPrompts& printingPrompts() {
    static PrintingPrompts prompts{
        // Through the program-wide boxes, so that whoever answers those answers these too.
        [](QMessageBox::Icon icon, const QString& title, const QString& text) {
            Ui::Icon ui = Ui::Icon::None;
            switch (icon) {
            case QMessageBox::Information: ui = Ui::Icon::Information; break;
            case QMessageBox::Warning: ui = Ui::Icon::Warning; break;
            case QMessageBox::Critical: ui = Ui::Icon::Critical; break;
            case QMessageBox::Question: ui = Ui::Icon::Question; break;
            default: break;
            }
            Ui::message(ui, title, text);
        },
        [](const QString& prompt, const QString& title, const QString& proposed) -> std::optional<QString> {
            bool ok = false;
            const QString answer = proposed.isEmpty()
                                       ? Ui::input(prompt, title, &ok)
                                       : QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, proposed, &ok);
            if (!ok) return std::nullopt;
            return answer;
        },
        [](const QString& text, const QString& title) {
            return QMessageBox::question(QApplication::activeWindow(), title, text, QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes;
        }};
    return prompts;
}

QString errorText(int number, const QString& description) {
    return QStringLiteral("Error ") + QString::number(number) + QStringLiteral("\n ") + description;
}

QString infoText(int number, const QString& description) {
    return QStringLiteral("Info No.: ") + QString::number(number) + QStringLiteral("\n") + description;
}

} // namespace vantrel
