#pragma once
// Figures are written and read in one notation on every desk: digits and a decimal point. The desk's
// language governs dates, names and order; the C library's number locale stays "C" for the whole run,
// so every library that prints or reads a number with it (the sheet writer, printf) agrees with the
// figures the program stores. The one place that sets it.

#include <locale.h>

namespace vantrel {

// Sets the C library's number locale to "C", leaving the rest of the desk's locale as it is.
void keepPointNotation();

// The application object (QApplication, QCoreApplication) every program, test and benchmark makes:
// Qt's constructor takes the desk's whole locale into the C library, then the number part is set
// back at once.
template <class App>
class PointNotationApp : public App {
public:
    PointNotationApp(int& argc, char** argv) : App(argc, argv) { keepPointNotation(); }
};

// A call into a library that formats numbers with the C library (the sheet writer): made under the
// "C" number locale on this thread, whatever the process's locale has become.
class PointNotationScope {
public:
    PointNotationScope();
    ~PointNotationScope();
    PointNotationScope(const PointNotationScope&) = delete;
    PointNotationScope& operator=(const PointNotationScope&) = delete;

private:
    locale_t previous_ = nullptr;
};

} // namespace vantrel
