#pragma once
// The base of every failure the program raises itself: a number and a description, which the error
// box shows. Each family (database, application, report, hashing, mail, grid ...) derives from it,
// so one handler catches them all. A failure caught and passed over goes to the program's log.

#include "platform/Log.h"

#include <QString>

#include <stdexcept>

namespace vantrel {

class Error : public std::runtime_error {
public:
    Error(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};

} // namespace vantrel
