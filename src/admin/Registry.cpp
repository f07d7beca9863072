/*
 * Keeps registry-like keys and values in the program's QSettings store. Both classes turn root and
 * path into a settings group and go through the same helpers, so one can read what the other
 * writes. A value is a list of kind and data; a key is known by a marker entry of its own, and
 * without it the key's values are not read. cRegistry works on the key named by its public fields,
 * which must be set first, while CRegister takes everything as arguments.
 */
#include "admin/Registry.h"

#include "platform/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace vantrel {

namespace {

// Levels become settings groups; names are percent-encoded so that no "/" or "\" splits them.
QString keyGroup(qint32 root, const QString& section) {
    // CurrentUser with "Software\My App" gives "Registry/80000001/Software/My%20App"; the cast
    // keeps the root from being taken as negative. Outer or doubled backslashes make no empty
    // levels.
    QString g = QStringLiteral("Registry/%1").arg(static_cast<quint32>(root), 8, 16, QLatin1Char('0'));
    for (const QString& level : section.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        g += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(level));
    return g;
}

QString valueName(const QString& name) {
    // Percent-encoding turns "@" into "%40", so no other name can collide with "@default" or with
    // the marker "@key".
    if (name.isEmpty() || name == QLatin1String("*")) return QStringLiteral("@default");
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

const QString kMarker = QStringLiteral("@key");

bool groupExists(const QString& group) {
    QSettings& s = Settings::store();
    // QSettings keeps no empty groups, so the marker is what lets a key without values exist.
    return s.contains(group + QLatin1Char('/') + kMarker);
}

void createGroup(const QString& group) {
    // Every level exists once a deeper one does, as keys do.
    QStringList parts = group.split(QLatin1Char('/'));
    QString at = parts.takeFirst();
    for (const QString& p : parts) {
        at += QLatin1Char('/') + p;
        // "Registry" and the root get no marker: for "Registry/80000001/A/B" the markers go under
        // A and under B.
        if (at.count(QLatin1Char('/')) >= 2) Settings::store().setValue(at + QLatin1Char('/') + kMarker, true);
    }
}

// [kind, data] as the store keeps a value.
QVariantList readRaw(const QString& group, const QString& name) {
    // A missing key or value gives an empty list, which the callers tell by its size not being 2.
    if (!groupExists(group)) return {};
    return Settings::store().value(group + QLatin1Char('/') + valueName(name)).toList();
}

void writeRaw(const QString& group, const QString& name, int kind, const QVariant& data) {
    createGroup(group);
    Settings::store().setValue(group + QLatin1Char('/') + valueName(name), QVariantList{kind, data});
}

QString classSource() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".cRegistry"); }

QString trimmedPath(QString p) {
    if (p.startsWith(QLatin1Char('\\'))) p.remove(0, 1);
    if (p.endsWith(QLatin1Char('\\'))) p.chop(1);
    return p;
}

// Two percent signs with at least one character between them.
bool hasEnvironmentReference(const QString& t) {
    const qsizetype first = t.indexOf(QLatin1Char('%'));
    // The search resumes two places after the first sign, so "%A%" counts and "%%" does not.
    return first >= 0 && t.indexOf(QLatin1Char('%'), first + 2) >= 0;
}

QString expandEnvironment(const QString& t) {
    QString out;
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype a = t.indexOf(QLatin1Char('%'), i);
        const qsizetype b = a < 0 ? -1 : t.indexOf(QLatin1Char('%'), a + 1);
        if (a < 0 || b < 0) { out += t.mid(i); break; }
        const QString name = t.mid(a + 1, b - a - 1);
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            out += t.mid(i, a - i) + qEnvironmentVariable(name.toLocal8Bit().constData());
            i = b + 1;
        } else {
            // The closing sign is not copied yet, as it may open the next name: in "50% of %HOME%"
            // the name " of " is not set, and the second sign then starts HOME.
            out += t.mid(i, b - i);
            i = b;
        }
    }
    return out;
}

} // namespace

bool cRegistry::KeyExists() const { return groupExists(keyGroup(ClassKey, SectionKey)); }

bool cRegistry::CreateKey() {
    createGroup(keyGroup(ClassKey, SectionKey));
    // setValue may only buffer the marker; sync writes it out, so that status can show a failure.
    Settings::store().sync();
    if (Settings::store().status() != QSettings::NoError)
        throw RegistryError(reg::KeyError, classSource(), QStringLiteral("Failed to create registry Key: '") + SectionKey);
    return true;
}

bool cRegistry::DeleteKey() {
    const QString g = keyGroup(ClassKey, SectionKey);
    if (!groupExists(g))
        throw RegistryError(reg::KeyError, classSource(),
                            QStringLiteral("Failed to delete registry Key: '%1',Section: '%2").arg(ClassKey).arg(SectionKey));
    // This takes the marker, the values and the deeper keys along.
    Settings::store().remove(g);
    return true;
}

bool cRegistry::DeleteValue() {
    const QString g = keyGroup(ClassKey, SectionKey);
    if (!groupExists(g))
        throw RegistryError(reg::KeyError, classSource(),
                            QStringLiteral("Failed to open key '%1',Section: '%2' for delete access").arg(ClassKey).arg(SectionKey));
    const QString k = g + QLatin1Char('/') + valueName(ValueKey);
    if (!Settings::store().contains(k))
        throw RegistryError(reg::KeyError, classSource(),
                            QStringLiteral("Failed to delete registry Key: '%1',Section: '%2',Key: '%3")
                                .arg(ClassKey).arg(SectionKey, ValueKey));
    Settings::store().remove(k);
    return true;
}

QVariant cRegistry::value() {
    const QVariantList raw = readRaw(keyGroup(ClassKey, SectionKey), ValueKey);
    // Returning Default leaves ValueType alone. A value found overwrites it, and a later setValue
    // on this object then goes by that kind.
    if (raw.size() != 2) return Default;
    ValueType = raw[0].toInt();
    switch (ValueType) {
    case reg::Sz:
    case reg::MultiSz: return raw[1].toString();
    case reg::ExpandSz: return expandEnvironment(raw[1].toString());
    case reg::Dword:
    case reg::DwordBigEndian: return static_cast<qint32>(raw[1].toLongLong());
    default: return raw[1].toByteArray();
    }
}

void cRegistry::setValue(const QVariant& v) {
    const QString failure = QStringLiteral("Failed to set registry value Key: '%1',Section: '%2',Key: '%3' to value: '%4'")
                                .arg(ClassKey).arg(SectionKey, ValueKey, v.toString());
    const QString g = keyGroup(ClassKey, SectionKey);
    switch (ValueType) {
    case reg::Sz:
    case reg::ExpandSz: {
        const QString t = v.toString();
        // The text decides the kind, whichever of the two ValueType names: "%TEMP%\x" is kept as
        // ExpandSz, "100%" as Sz.
        writeRaw(g, ValueKey, hasEnvironmentReference(t) ? reg::ExpandSz : reg::Sz, t);
        break;
    }
    case reg::Binary:
        if (v.typeId() != QMetaType::QByteArray) throw RegistryError(reg::KeyError, QString(), QString());
        writeRaw(g, ValueKey, reg::Binary, v.toByteArray());
        break;
    case reg::Dword:
    case reg::DwordBigEndian: {
        const int id = v.typeId();
        // Other types, such as bool or a 64-bit number, return with nothing written and no error.
        if (id != QMetaType::Int && id != QMetaType::Short && id != QMetaType::UShort && id != QMetaType::UInt) return;
        // Both number kinds are stored as Dword, and an unsigned 4294967295 is kept as -1.
        writeRaw(g, ValueKey, reg::Dword, static_cast<qint32>(v.toLongLong()));
        break;
    }
    default:
        // MultiSz ends here, and so does the 0 that a new object's ValueType starts with.
        throw RegistryError(reg::WriteFailed, classSource(), failure);
    }
    stored_ = v;
}

QVariant cRegistry::ValueEx(qint32 root, const QString& section, const QString& key, int type, const QVariant& def) {
    ClassKey = root;
    SectionKey = section;
    ValueKey = key;
    ValueType = type;
    Default = def;
    return value();
}

void cRegistry::setValueEx(qint32 root, const QString& section, const QString& key, int type, const QVariant& def,
                           const QVariant& v) {
    ClassKey = root;
    SectionKey = section;
    ValueKey = key;
    ValueType = type;
    Default = def;
    // Only for Sz does an empty text write the default in its place.
    setValue(type == reg::Sz && v.toString().isEmpty() ? def : v);
}

bool CRegister::REGSaveSetting(qint32 root, const QString& path, const QString& name, const QString& text) {
    writeRaw(keyGroup(root, trimmedPath(path)), name, reg::Sz, text);
    // No sync is asked for, so the result tells of errors met so far, not that the text has
    // reached the disk.
    return Settings::store().status() == QSettings::NoError;
}

QString CRegister::REGGetSetting(qint32 root, const QString& path, const QString& name, const QString& def) {
    const QVariantList raw = readRaw(keyGroup(root, trimmedPath(path)), name);
    if (raw.size() != 2) return def;
    const QString t = raw[1].toString();
    // A stored empty text counts as no setting.
    return t.isEmpty() ? def : t;
}

bool CRegister::REGDeleteSetting(qint32 root, const QString& path, const QString& name) {
    // An empty name deletes the whole key with its deeper keys, whereas saving and reading take it
    // as the unnamed value; "*" deletes that value alone.
    if (name.isEmpty()) {
        const QString g = keyGroup(root, path);
        if (!groupExists(g)) return false;
        Settings::store().remove(g);
        return true;
    }
    const QString k = keyGroup(root, trimmedPath(path)) + QLatin1Char('/') + valueName(name);
    if (!Settings::store().contains(k)) return false;
    Settings::store().remove(k);
    return true;
}

} // namespace vantrel
