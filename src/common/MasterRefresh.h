#pragma once
// Caller tags of the master windows: a screen that opens a master writes its tag into the master's
// hidden `txtEntryFocus`; when the master closes it refreshes whoever listens under that tag.

#include <QObject>
#include <QString>

#include <functional>

namespace vantrel {

class MasterRefresh {
public:
    // `owner` ends the subscription when it is destroyed.
    static void listen(const QString& tag, QObject* owner, std::function<void()> refresh);
    // Runs every refresh listening under exactly `tag` (letter case and blanks count); the number run.
    static int notify(const QString& tag);
    static void resetForTests();
};

} // namespace vantrel
