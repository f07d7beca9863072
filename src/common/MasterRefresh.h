#pragma once
// Caller tags of the master windows: a screen that opens a master writes its tag into the master's
// hidden `txtEntryFocus`; when the master closes it refreshes whoever listens under that tag.

#include "common/EntryBehaviours.h"

#include <QObject>
#include <QString>

#include <functional>

namespace vantrel {

class MasterRefresh {
public:
    // `owner` ends the subscription when it is destroyed. `list` is the list the tag asks the master
    // for: it shows the row the master added (fillList).
    static void listen(const QString& tag, QObject* owner, std::function<void()> refresh, const QObject* list = nullptr);
    // Runs every refresh listening under exactly `tag` (letter case and blanks count), the master
    // having added `added` under it; the number run.
    static int notify(const QString& tag, const ListRow& added = {});
    static void resetForTests();
};

} // namespace vantrel
