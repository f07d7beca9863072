#pragma once
// Per-user settings in the shape of a registry: a root, a key path with "\" between levels and named
// values of a kind (text, expandable text, number, bytes). Kept by QSettings under "Registry".

#include "platform/Errors.h"

#include <QString>
#include <QVariant>

namespace vantrel {

namespace reg {
inline constexpr int Sz = 1;
inline constexpr int ExpandSz = 2;
inline constexpr int Binary = 3;
inline constexpr int Dword = 4;
inline constexpr int DwordBigEndian = 5;
inline constexpr int MultiSz = 7;
inline constexpr qint32 ClassesRoot = static_cast<qint32>(0x80000000u);
inline constexpr qint32 CurrentUser = static_cast<qint32>(0x80000001u);
inline constexpr qint32 LocalMachine = static_cast<qint32>(0x80000002u);
inline constexpr int KeyError = 26001;
inline constexpr int WriteFailed = -2147194455;  // hexadecimal 800469A9
} // namespace reg

class RegistryError : public Error {
public:
    RegistryError(int number, const QString& source, const QString& description)
        : Error(number, description), source_(source) {}
    QString source() const { return source_; }

private:
    QString source_;
};

class cRegistry {
public:
    qint32 ClassKey = 0;
    QString SectionKey;
    QString ValueKey;
    int ValueType = 0;
    QVariant Default;

    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();
    // The stored value, or Default when there is none; a read sets ValueType to the kind found.
    QVariant value();
    // Writes by ValueType; throws RegistryError as described for each kind.
    void setValue(const QVariant& v);
    QVariant ValueEx(qint32 root, const QString& section, const QString& key, int type, const QVariant& def);
    void setValueEx(qint32 root, const QString& section, const QString& key, int type, const QVariant& def,
                    const QVariant& v);

private:
    QVariant stored_;
};

class CRegister {
public:
    // "*" names the key's unnamed value. Nothing here throws.
    static bool REGSaveSetting(qint32 root, const QString& path, const QString& name, const QString& text);
    static QString REGGetSetting(qint32 root, const QString& path, const QString& name, const QString& def);
    static bool REGDeleteSetting(qint32 root, const QString& path, const QString& name);
};

} // namespace vantrel
