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

// A fault of the program itself, not of what was typed or what the files hold: a routine called in a
// way it does not allow (a number taken outside the save's transaction, a column the caller may not
// write, a schema text the program wrote wrong). Number 51, "Internal error: " and what was wrong.
class ProgramError : public Error {
public:
    static constexpr int Number = 51;
    explicit ProgramError(const QString& what) : Error(Number, QStringLiteral("Internal error: ") + what) {}
};

// An index outside what it indexes. Number 9, "Subscript out of range", and what was indexed.
class SubscriptError : public Error {
public:
    static constexpr int Number = 9;
    explicit SubscriptError(const QString& what = {})
        : Error(Number, what.isEmpty() ? QStringLiteral("Subscript out of range") : QStringLiteral("Subscript out of range: ") + what) {}
};

} // namespace vantrel
