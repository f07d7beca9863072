#pragma once
// Failure messages show Qt values and amounts as text, not as bytes. Every test program gets this
// through the test support's precompiled header.

#include "platform/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("(no date)")); }
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << (v.isNull() ? std::string("NULL") : v.typeName() + std::string(" ") + v.toString().toStdString());
}

namespace vantrel::money {
inline void PrintTo(const Amount& a, std::ostream* os) { *os << text(a).toStdString(); }
} // namespace vantrel::money
