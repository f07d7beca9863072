#include "platform/Settings.h"

#include "platform/OwnFiles.h"

#include <QFileInfo>

namespace vantrel {

namespace {

// The settings are the user's own (they may hold passwords): their folder, and any folder above it
// not made yet, are made as the system makes a user's folders, and their own folder is closed to
// the group and others, whatever the program's file mask lets the toolkit make.
bool keptToTheUser(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    if (!makePrivateFolders(folder)) return false;
    closeFolderToOthers(folder);
    return true;
}

} // namespace

QSettings& Settings::store() {
    static QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"),
                       QStringLiteral("Vantrel"));
    static const bool kept = keptToTheUser(s.fileName());
    (void)kept;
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
