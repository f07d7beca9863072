#include "platform/Settings.h"

namespace vantrel {

QSettings& Settings::store() {
    static QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"),
                       QStringLiteral("Vantrel"));
    return s;
}
QVariant Settings::get(const QString& key, const QVariant& def) { return store().value(key, def); }
void Settings::set(const QString& key, const QVariant& value) {
    store().setValue(key, value);
    store().sync();
}
void Settings::remove(const QString& key) {
    store().remove(key);
    store().sync();
}

} // namespace vantrel
