/*
 * Turns the texts of the entry boxes into a prescription line, and looks up the values that can
 * fill those boxes. A medicine pick is resolved to an item id and then loaded for its defaults,
 * while a short code is exchanged for its stored text. The typed numbers come back through
 * prescriptionLine, which returns a complete line or throws at the first box it refuses.
 */
#include "opd/ConsultationPrescription.h"

#include "books/Posting.h"
#include "clinic/Doses.h"
#include "clinic/Medicines.h"
#include "opd/ConsultationCharges.h"
#include "platform/SearchPatterns.h"
#include "platform/Numbers.h"

namespace vantrel {

QString PrescriptionLine::dosage() const {
    // A stored text wins even where the four doses say something else.
    if (!specification.isEmpty()) return specification;
    return QStringList{numberText(morning), numberText(afternoon), numberText(evening), numberText(night)}.join(u'-');
}

double lineTotal(double m, double a, double e, double n, double days) { return quantityTotal(m, a, e, n, days); }

PrescriptionLine prescriptionLine(qint64 itemId, const QString& medicine, const QString& m, const QString& a,
                                  const QString& e, const QString& n, const QString& days, const QString& total,
                                  const QString& remarks) {
    // Checked before any number is read, so a missing name is reported first even when a dose box
    // is unreadable too.
    if (medicine.isEmpty()) throw PostingRefused(QStringLiteral("Fill Up Medicine Name"), QStringLiteral("cboItemName"));
    PrescriptionLine l;
    l.itemId = itemId;
    l.medicine = medicine;
    l.remarks = remarks;
    l.morning = typedQuantity(m, QStringLiteral("Morning Dose"), QStringLiteral("txtMorning"));
    l.afternoon = typedQuantity(a, QStringLiteral("Afternoon Dose"), QStringLiteral("txtAfternoon"));
    l.evening = typedQuantity(e, QStringLiteral("Evening Dose"), QStringLiteral("txtEvening"));
    l.night = typedQuantity(n, QStringLiteral("Night Dose"), QStringLiteral("txtNoon"));
    l.days = typedQuantity(days, QStringLiteral("Days"), QStringLiteral("txtDuration"));
    // Taken as typed and not worked out again from doses and days, so it may differ from
    // lineTotal.
    l.total = typedQuantity(total, QStringLiteral("Total"), QStringLiteral("txtTotal"), Quantity::Total);
    return l;
}

std::optional<MedicineDefaults> medicineDefaults(Database& db, const RowPick& medicine) {
    // The item picked, as it is now; typed text the one item of that name.
    const std::optional<qint64> id = medicine.picked() ? std::optional<qint64>(medicine.id) : itemIdNamed(db, medicine.name, ItemKinds::All);
    if (!id) return std::nullopt;
    const auto m = loadMedicine(db, *id, ItemKinds::All);
    if (!m) return std::nullopt;
    return MedicineDefaults{m->id,    m->medicineType, m->companyName, m->morning, m->afternoon, m->evening,
                            m->night, m->days,         m->remarks,     m->dosageRemarks};
}

std::optional<QString> shortCodeText(Database& db, const QString& code) {
    const LikeCondition c = prefixCondition(QStringLiteral("PackName"), code);
    // The lowest rowid decides which code is first when several names share the prefix.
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
