#include "common/Documents.h"

#include "platform/Errors.h"

#include <QHash>

namespace vantrel {

namespace {
// Keyed by the kind exactly as the voucher stores it, letter case and blanks included.
QHash<QString, Documents::Opener>& openers() {
    static QHash<QString, Documents::Opener> map;
    return map;
}
} // namespace

const QStringList& Documents::documentKinds() {
    static const QStringList kinds{
        // bank entries
        QStringLiteral("Chq Issd"), QStringLiteral("Chq Recd"), QStringLiteral("Deposit"), QStringLiteral("Withdrawl"),
        QStringLiteral("Bank Exp."), QStringLiteral("Online Trf"), QStringLiteral("DD Issd"),
        // general vouchers
        QStringLiteral("Journal"), QStringLiteral("Payment"), QStringLiteral("Receipt"), QStringLiteral("Contra"),
        // quick entries
        QStringLiteral("Quick Payment"), QStringLiteral("Simple Payment"), QStringLiteral("Quick Receipt"), QStringLiteral("Simple Receipt"),
        // the clinic's documents
        QStringLiteral("OPD Entry"), QStringLiteral("Patient Entry"), QStringLiteral("Treatment"), QStringLiteral("Discharge"),
        QStringLiteral("OPD Billing"), QStringLiteral("Admission")};
    return kinds;
}

void Documents::registerOpener(const QString& kind, Opener opener) {
    // Another kind would open a screen on a Voucher row that is not its document.
    if (!documentKinds().contains(kind)) throw ProgramError(QStringLiteral("'%1' is no kind of saved document").arg(kind));
    openers().insert(kind, std::move(opener));
}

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
