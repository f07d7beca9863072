#include "common/Documents.h"

#include <QHash>

namespace vantrel {

namespace {
// Keyed by the kind exactly as the voucher stores it, letter case and blanks included.
QHash<QString, Documents::Opener>& openers() {
    static QHash<QString, Documents::Opener> map;
    return map;
}
} // namespace

void Documents::registerOpener(const QString& kind, Opener opener) { openers().insert(kind, std::move(opener)); }

bool Documents::canOpen(const QString& kind) { return static_cast<bool>(openers().value(kind)); }

bool Documents::open(const QString& kind, qint64 voucherId) {
    const Opener opener = openers().value(kind);
    if (!opener) return false;
    opener(voucherId);
    return true;
}

QStringList Documents::kinds() { return openers().keys(); }

void Documents::resetForTests() { openers().clear(); }

} // namespace vantrel
