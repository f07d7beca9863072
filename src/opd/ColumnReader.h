#pragma once
// Reads the columns of a long result by position: each name is looked up once per query, not once
// per row and column. The readings match Recordset's own text/number/integer/date.

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace vantrel {

class ColumnReader {
public:
    explicit ColumnReader(const Recordset& rs) : rs_(rs) {}

    // The position of `column` (letter case ignored); throws like a missing name read by name.
    int index(const QString& column) const {
        for (int i = 0; i < rs_.columnCount(); ++i)
            if (rs_.columnName(i).compare(column, Qt::CaseInsensitive) == 0) return i;
        throw DbError(1, QStringLiteral("Item not found in this collection: %1").arg(column));
    }

    bool isNull(int i) const { return rs_.value(i).isNull(); }
    QString text(int i) const {
        const QVariant v = rs_.value(i);
        if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
        return v.isNull() ? QString() : v.toString();
    }
    double number(int i) const {
        const QVariant v = rs_.value(i);
        if (v.isNull()) return 0.0;
        if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toDouble();
        return v.toDouble();
    }
    qint64 integer(int i) const {
        const QVariant v = rs_.value(i);
        if (v.isNull()) return 0;
        if (v.typeId() == QMetaType::Double) return static_cast<qint64>(v.toDouble());
        if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toLongLong();
        return v.toLongLong();
    }
    // Stored dates are "yyyy-MM-dd": read straight off the digits; anything else goes through the
    // general parser as before.
    QDate date(int i) const {
        const QString t = text(i);
        if (t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-')) {
            int part[3] = {0, 0, 0};
            bool digits = true;
            for (int k = 0, p = 0; k < 10 && digits; ++k) {
                if (k == 4 || k == 7) {
                    ++p;
                    continue;
                }
                const char16_t ch = t.at(k).unicode();
                digits = ch >= u'0' && ch <= u'9';
                part[p] = part[p] * 10 + (ch - u'0');
            }
            if (digits) return QDate(part[0], part[1], part[2]);
        }
        return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    }

private:
    const Recordset& rs_;
};

} // namespace vantrel
