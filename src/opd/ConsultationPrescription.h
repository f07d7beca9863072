#pragma once
// The prescription editor's logic: one line per medicine with its four doses (morning, afternoon,
// evening, night), days and total quantity, built from what the entry boxes hold.

#include "platform/Database.h"

#include <QString>

#include <optional>
#include <vector>

namespace vantrel {

struct PrescriptionLine {
    qint64 itemId = 0;  // as the list showed it; the writer resolves the name again
    QString medicine;
    QString type;
    QString company;
    double morning = 0, afternoon = 0, evening = 0, night = 0;
    double days = 0;
    double total = 0;
    QString remarks;
    QString specification;   // the dosage text as stored; empty means the doses' own pattern
    QString dosage() const;  // "1-0-1-0"
};

// (M + A + E + N) x days, exact (clinic/Doses).
double lineTotal(double m, double a, double e, double n, double days);

// Builds a line from the entry boxes. Each dose, the days and the total are read exactly
// (readQuantity: "1 1/2" is 1.5, "½" 0.5, an empty box 0; an empty total 0: the total box works
// itself out when the desk enters it); a box that cannot be read so is refused with its words.
// Throws PostingRefused for an empty medicine name.
PrescriptionLine prescriptionLine(qint64 itemId, const QString& medicine, const QString& m, const QString& a,
                                  const QString& e, const QString& n, const QString& days, const QString& total,
                                  const QString& remarks);

// The default doses, days and remarks for the entry boxes of the first item of that exact name,
// letter case ignored, of either kind (a test has none of its own).
struct MedicineDefaults {
    qint64 itemId = 0;
    QString type, company;
    double morning = 0, afternoon = 0, evening = 0, night = 0, days = 0;
    QString remarks;        // the master's remarks (the first layout proposes them)
    QString dosageRemarks;  // its dosage remarks (the second layout proposes them)
};
std::optional<MedicineDefaults> medicineDefaults(Database& db, const RowPick& medicine);
// The text of the first short code (Pack) whose name begins with `code`, letter case ignored; an
// empty code takes the first code of all. Nothing when no code matches.
std::optional<QString> shortCodeText(Database& db, const QString& code);
// Medicine names for the pick list, by name.
std::vector<std::pair<qint64, QString>> medicineNames(Database& db);

} // namespace vantrel
