#include "common/Documents.h"

#include <QHash>

namespace vantrel {

namespace {
QHash<QString, Documents::Opener>& openers() {
    static QHash<QString, Documents::Opener> map;
    return map;
}
// Kinds are matched as the voucher stores them, without regard to case.
QString keyOf(const QString& kind) { return kind.trimmed().toUpper(); }
} // namespace

void Documents::registerOpener(const QString& kind, Opener opener) { openers().insert(keyOf(kind), std::move(opener)); }

bool Documents::canOpen(const QString& kind) { return static_cast<bool>(openers().value(keyOf(kind))); }

bool Documents::open(const QString& kind, qint64 voucherId) {
    const Opener opener = openers().value(keyOf(kind));
    if (!opener) return false;
    opener(voucherId);
    return true;
}

QStringList Documents::kinds() { return openers().keys(); }

void Documents::resetForTests() { openers().clear(); }

} // namespace vantrel
