#pragma once
// The document dispatcher: each document area registers how to open one of its documents by kind
// (the voucher's transaction type, "OPD Entry", "Payment" ...), so registers and books open any
// document without knowing the area that owns it. Only the kinds of saved documents that have an
// entry screen open: any other kind a Voucher row may carry ("Sale", ...) opens nothing.

#include <QString>
#include <QStringList>

#include <functional>

namespace vantrel {

class Documents {
public:
    using Opener = std::function<void(qint64 voucherId)>;

    // The kinds a saved document is opened by, exactly as its Voucher row stores them.
    static const QStringList& documentKinds();
    // Registers the opener of a kind of documentKinds(); any other kind is a ProgramError.
    static void registerOpener(const QString& kind, Opener opener);
    // Kinds match exactly, letter case included.
    static bool canOpen(const QString& kind);
    // Opens the document; false when no area has registered the kind.
    static bool open(const QString& kind, qint64 voucherId);
    static QStringList kinds();
    static void resetForTests();
};

} // namespace vantrel
