#include "common/MasterRefresh.h"

#include <QPointer>

#include <vector>

namespace vantrel {

namespace {
struct Listener {
    QString tag;
    QPointer<QObject> owner;
    std::function<void()> refresh;
    QPointer<const QObject> list;
};
std::vector<Listener>& listeners() {
    static std::vector<Listener> all;
    return all;
}
} // namespace

void MasterRefresh::listen(const QString& tag, QObject* owner, std::function<void()> refresh, const QObject* list) {
    listeners().push_back(Listener{tag, owner, std::move(refresh), list});
}

int MasterRefresh::notify(const QString& tag, const ListRow& added) {
    std::erase_if(listeners(), [](const Listener& l) { return l.owner.isNull(); });
    // A refresh may open or close screens: run a copy.
    const std::vector<Listener> now = listeners();
    int run = 0;
    // Tags are exact texts: "PATIENTENTRY" and "PatientEntry" name two different lists.
    for (const Listener& l : now)
        if (!l.owner.isNull() && l.tag == tag && l.refresh) {
            refreshAfterMaster(l.list, added, l.refresh);
            ++run;
        }
    return run;
}

void MasterRefresh::resetForTests() { listeners().clear(); }

} // namespace vantrel
