#pragma once
// The program's log: a failure that is caught and passed over writes one line here, so that nothing
// is lost without a trace. The file is "vantrel.log" in the program home, shared by every desk of
// the home and rotated by size. A line names ids, files and the failure's words: never a password,
// never a patient's or a party's details.

#include <QString>

namespace vantrel {

// Appends "<time> [<process>] <where>: <what>" to the log. Safe from any thread and any desk; never
// throws. Without a program home the line goes to the standard error.
void log(const QString& where, const QString& what);

// Inside a catch block: logs the failure being handled. A database failure with its number and words
// (the engine's words, files and statements, whose values are all bound); another of the program's
// failures by its family and number, since its words may repeat what a user typed; any other
// exception by its type and words.
void logCaught(const QString& where);

// The log file of the current program home, and the older ones kept beside it after a rotation.
QString logFile();
inline constexpr qint64 kLogRotateBytes = 1024 * 1024;
inline constexpr int kLogKeptFiles = 3;

} // namespace vantrel
