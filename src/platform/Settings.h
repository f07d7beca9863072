#pragma once
// Per-user application settings, kept by QSettings under the organisation "Vantrel".

#include <QSettings>
#include <QString>
#include <QVariant>

namespace vantrel {

class Settings {
public:
    // section/key as "Section/Key"; `def` when the key was never written.
    static QVariant get(const QString& key, const QVariant& def = {});
    static void set(const QString& key, const QVariant& value);
    static void remove(const QString& key);
    static QSettings& store();
};

} // namespace vantrel
