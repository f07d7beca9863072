#pragma once
// Catches what the program would show in message boxes, for the length of one test.
#include "app/SharedRoutines.h"

#include <QList>

class MessageCapture {
public:
    MessageCapture() {
        previous_ = vantrel::setMessageBoxHandler([this](const vantrel::MessageBoxCall& c) { shown.append(c); });
    }
    ~MessageCapture() { vantrel::setMessageBoxHandler(previous_); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
    QList<vantrel::MessageBoxCall> shown;

private:
    vantrel::MessageBoxHandler previous_;
};
