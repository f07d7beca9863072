#include "opd/ConsultationPrescription.h"

#include "accounts/Posting.h"
#include "clinic/Medicines.h"
#include "opd/ConsultationCharges.h"
#include "platform/SearchPatterns.h"
#include "platform/Numbers.h"

#include <QRegularExpression>

namespace vantrel {

namespace {

std::optional<double> plainValue(const QString& text) {
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

} // namespace

QString PrescriptionLine::dosage() const {
    if (!specification.isEmpty()) return specification;
    return QStringList{numberText(morning), numberText(afternoon), numberText(evening), numberText(night)}.join(u'-');
}

std::optional<double> doseValue(const QString& text) {
    std::optional<double> v;
    const int slash = text.indexOf(u'/');
    if (slash >= 0) {
        const auto num = plainValue(text.left(slash));
        const auto den = plainValue(text.mid(slash + 1));
        if (!num || !den || *den == 0) return std::nullopt;
        v = *num / *den;
    } else {
        v = plainValue(text);
    }
    if (!v || *v < 0) return std::nullopt;
    return v;
}

double lineTotal(double m, double a, double e, double n, double days) {
    return (m + a + e + n) * days;
}

PrescriptionLine prescriptionLine(qint64 itemId, const QString& medicine, const QString& m, const QString& a,
                                  const QString& e, const QString& n, const QString& days, const QString& total,
                                  const QString& remarks) {
    if (medicine.isEmpty()) throw PostingRefused(QStringLiteral("Fill Up Medicine Name"), QStringLiteral("cboItemName"));
    PrescriptionLine l;
    l.itemId = itemId;
    l.medicine = medicine;
    l.remarks = remarks;
    const std::pair<const QString*, const char*> doses[] = {
        {&m, "txtMorning"}, {&a, "txtAfternoon"}, {&e, "txtEvening"}, {&n, "txtNoon"}};
    double* targets[] = {&l.morning, &l.afternoon, &l.evening, &l.night};
    for (int i = 0; i < 4; ++i) {
        const auto v = doseValue(*doses[i].first);
        if (!v) throw PostingRefused(QStringLiteral("Invalid Dose: %1").arg(*doses[i].first), QString::fromLatin1(doses[i].second));
        *targets[i] = *v;
    }
    const auto d = plainValue(days);
    if (!d || *d < 0) throw PostingRefused(QStringLiteral("Invalid Days: %1").arg(days), QStringLiteral("txtDuration"));
    l.days = *d;
    l.total = lineTotal(l.morning, l.afternoon, l.evening, l.night, l.days);
    if (!total.trimmed().isEmpty()) {
        const auto t = plainValue(total);
        if (!t || *t < 0) throw PostingRefused(QStringLiteral("Invalid Total: %1").arg(total), QStringLiteral("txtTotal"));
        l.total = *t;
    }
    return l;
}

std::optional<MedicineDefaults> medicineDefaults(Database& db, const QString& name) {
    const QVariant id = db.scalar(
        QStringLiteral("SELECT ItemID FROM Items WHERE DivisionID = 1 AND ItemName = ? COLLATE NOCASE ORDER BY ItemID LIMIT 1"),
        {name});
    if (!id.isValid()) return std::nullopt;
    const auto m = loadMedicine(db, id.toLongLong());
    if (!m) return std::nullopt;
    return MedicineDefaults{m->id,    m->medicineType, m->companyName, m->morning, m->afternoon, m->evening,
                            m->night, m->days,         m->remarks,     m->dosageRemarks};
}

std::optional<QString> shortCodeText(Database& db, const QString& code) {
    const LikeCondition c = prefixCondition(QStringLiteral("PackName"), code);
    Recordset rs = db.query(QStringLiteral("SELECT OM1 FROM Pack WHERE ") + c.sql + QStringLiteral(" ORDER BY rowid LIMIT 1"), {c.param});
    if (!rs.next()) return std::nullopt;
    return rs.text(QStringLiteral("OM1"));
}

std::vector<std::pair<qint64, QString>> medicineNames(Database& db) {
    std::vector<std::pair<qint64, QString>> out;
    for (const MedicineRow& m : medicineList(db)) out.emplace_back(m.id, m.name);
    return out;
}

} // namespace vantrel
