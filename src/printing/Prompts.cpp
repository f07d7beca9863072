#include "printing/Prompts.h"

#include <QApplication>
#include <QInputDialog>

namespace vantrel {

PrintingPrompts& printingPrompts() {
    static PrintingPrompts prompts{
        [](QMessageBox::Icon icon, const QString& title, const QString& text) {
            QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
            box.exec();
        },
        [](const QString& prompt, const QString& title, const QString& proposed) -> std::optional<QString> {
            bool ok = false;
            const QString answer =
                QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, proposed, &ok);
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
