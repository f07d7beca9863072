#pragma once
// The Items table's two kinds: medicines (division 1) with their default prescription, and tests
// (division 2) with cost and serial order; and the medicine companies medicines are made by.

#include "clinic/ClinicMaster.h"

#include <optional>

namespace vantrel {

struct MedicineEntry {
    QString name;
    QString saltName;
    QString medicineType;  // "Tablet", "Capsule", ... or typed
    RowPick company;       // a company of the list, as picked: by id (books/MasterChecks.h pickedRow)
    QString morning, afternoon, evening, night;  // doses as typed, read exactly (clinic/Doses)
    QString dosageRemarks;
    QString days;          // read as a dose is
    QString remarks;
};

struct MedicineRow {
    qint64 id = 0;
    QString name;
    QString saltName;
    QString medicineType;
    qint64 companyId = 0;
    QString companyName;
    double morning = 0, afternoon = 0, evening = 0, night = 0;
    QString dosageRemarks;
    double days = 0;
    QString remarks;
};

struct TestRow {
    qint64 id = 0;
    QString name;
    double cost = 0;
    double orderNo = 0;
};

const MasterShape& medicineShape();
const MasterShape& itemCompanyShape();
const MasterShape& testShape();

// ---- medicine companies ----
qint64 saveItemCompany(Database& db, const HeldRow& row, const QString& name);  // a rename reaches medicines and batches
void deleteItemCompany(Database& db, const HeldRow& row);                         // refused while a medicine names it
std::vector<IdName> itemCompanyList(Database& db);

// ---- medicines ----
// No duplicate check: the same name may be saved again as another medicine. A rename reaches the
// prescription lines that carry the medicine's key.
qint64 saveMedicine(Database& db, const HeldRow& row, const MedicineEntry& entry);
void checkMedicineDeletable(Database& db, qint64 id);  // refused while a prescription line names it
void deleteMedicine(Database& db, const HeldRow& row);
// The medicine master reads medicines only; the consultation's prescription reads a line's item of
// either kind (a test gives its name and no defaults).
enum class ItemKinds { Medicines, All };
std::optional<MedicineRow> loadMedicine(Database& db, qint64 id, ItemKinds kinds = ItemKinds::Medicines);
// The key of the one item the name names (namedRow); nullopt for none; several refused in words.
std::optional<qint64> itemIdNamed(Database& db, const QString& name, ItemKinds kinds);
// The key of the item a line's pick means (books/MasterChecks.h pickedRow): the one picked while it
// bears the name picked under, refused in words once renamed or deleted; typed text as itemIdNamed.
std::optional<qint64> pickedItemId(Database& db, const RowPick& pick, ItemKinds kinds, const QString& focus = {});
// The medicine list, by name: names, salts, companies and remarks beginning with what the texts given
// match as search patterns (patternStartCondition; any letter case).
//   for (const MedicineRow& m : medicineList(CompanyDb)) cboItemName->addItem(m.name, m.id);
std::vector<MedicineRow> medicineList(Database& db, const QString& nameStart = {}, const QString& saltStart = {},
                                      const QString& companyStart = {}, const QString& remarkStart = {});
// "1 Morning - 1 Evening - 1 Night": the remark the four doses make (a dose of 0 is left out);
// nothing while a dose does not read exactly.
std::optional<QString> dosageRemarks(const QString& morning, const QString& afternoon, const QString& evening, const QString& night);

// ---- tests ----
// A test's name may not repeat any medicine's or test's name in new mode.
qint64 saveTest(Database& db, const HeldRow& row, const QString& name, const QString& orderNo, const QString& cost);
void checkTestDeletable(Database& db, qint64 id);  // refused while a line names this item's key
void deleteTest(Database& db, const HeldRow& row);
std::vector<TestRow> testList(Database& db);  // by serial order
std::optional<TestRow> loadTest(Database& db, qint64 id);

} // namespace vantrel
