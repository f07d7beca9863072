#pragma once
// Named settings a screen keeps for one grid: reading gives the default for an absent key,
// writing leaves a key out when its value equals the default given.

#include <QVariant>
#include <QVariantMap>

namespace vantrel {

class GridPropertyBag {
public:
    QVariant read(const QString& key, const QVariant& def) const { return m_values.value(key, def); }
    void write(const QString& key, const QVariant& value, const QVariant& def) {
        if (value == def) m_values.remove(key);
        else m_values.insert(key, value);
    }
    void writeAlways(const QString& key, const QVariant& value) { m_values.insert(key, value); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    const QVariantMap& values() const { return m_values; }
    QVariantMap& values() { return m_values; }

private:
    QVariantMap m_values;
};

} // namespace vantrel
