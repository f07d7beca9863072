#pragma once
// Stands in for the user at every box the program shows during one test: records each box and
// answers from a queue (Yes/Ok and "cancelled" input when the queue is empty).
#include "common/Dialogs.h"

#include <QList>
#include <deque>

class DialogScript {
public:
    // `questions`: the answer to a question when the queue is empty (No: the desk declines to print).
    explicit DialogScript(QMessageBox::StandardButton questions = QMessageBox::Yes) {
        previous_ = vantrel::setDialogHandler([this, questions](const vantrel::DialogCall& c) {
            shown.append(c);
            if (answers.empty())
                return vantrel::DialogAnswer{c.kind == vantrel::DialogCall::Kind::Question ? questions : QMessageBox::Ok, std::nullopt};
            const vantrel::DialogAnswer next = answers.front();
            answers.pop_front();
            return next;
        });
    }
    ~DialogScript() { vantrel::setDialogHandler(previous_); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void answer(QMessageBox::StandardButton b) { answers.push_back({b, std::nullopt}); }
    void type(const QString& text) { answers.push_back({QMessageBox::Ok, text}); }
    void cancel() { answers.push_back({QMessageBox::Cancel, std::nullopt}); }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QStringList texts() const {
        QStringList t;
        for (const auto& c : shown) t << c.text;
        return t;
    }

    QList<vantrel::DialogCall> shown;
    std::deque<vantrel::DialogAnswer> answers;

private:
    vantrel::DialogHandler previous_;
};
