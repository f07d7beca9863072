/*
 * Keeps medicines, tests and medicine companies as master rows. Medicines and tests share the
 * Items table and its keys and are told apart by DivisionID, 1 for a medicine and 2 for a test, so
 * the queries and saves here must filter on it or set it. Each kind has a MasterShape with its
 * table, messages and dependent queries, which the common master functions take to save, delete
 * and list. The save functions make their own checks first and hand over the columns last, so a
 * refusal of theirs comes before the row is written.
 */
#include "clinic/Medicines.h"

#include "clinic/Doses.h"
#include "platform/Names.h"
#include "platform/SearchPatterns.h"
#include "platform/Numbers.h"

namespace vantrel {

namespace {

// The doses and days sit in columns named for other things: LabourRate is the morning, SewingRate
// the afternoon, DaamiRate the evening, MarketFeesRate the night and RDFRate the days.
// saveMedicine writes the same columns, so a change to this mapping must be made in both places.
MedicineRow readMedicine(Recordset& rs) {
    MedicineRow m;
    m.id = rs.integer(QStringLiteral("ItemID"));
    m.name = rs.text(QStringLiteral("ItemName"));
    m.saltName = rs.text(QStringLiteral("SaltName"));
    m.medicineType = rs.text(QStringLiteral("UnitName"));
    m.companyId = rs.integer(QStringLiteral("ItemCompanyID"));
    m.companyName = rs.text(QStringLiteral("ItemCompanyName"));
    m.morning = rs.number(QStringLiteral("LabourRate"));
    m.afternoon = rs.number(QStringLiteral("SewingRate"));
    m.evening = rs.number(QStringLiteral("DaamiRate"));
    m.night = rs.number(QStringLiteral("MarketFeesRate"));
    m.dosageRemarks = rs.text(QStringLiteral("OM2"));
    m.days = rs.number(QStringLiteral("RDFRate"));
    m.remarks = rs.text(QStringLiteral("OM3"));
    return m;
}

// The values are matched to TestRow's fields by position, so their order must follow the order in
// which the struct declares them.
TestRow readTest(Recordset& rs) {
    return {rs.integer(QStringLiteral("ItemID")), rs.text(QStringLiteral("ItemName")), rs.number(QStringLiteral("SalePrice")),
            rs.number(QStringLiteral("ON1"))};
}


} // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
const MasterShape& itemCompanyShape() {
    static const MasterShape s = [] {
        MasterShape m;
        m.table = QStringLiteral("ItemCompany");
        m.key = QStringLiteral("ItemCompanyID");
        m.name = QStringLiteral("ItemCompanyName");
        m.nameBox = QStringLiteral("txtItemCompanyName");
        m.field = QStringLiteral("ItemCompany Name");
        m.required = QStringLiteral("Fill Up Item Group Name");
        m.duplicate = QStringLiteral("ItemCompany Name Already Exits");
        // Items and Batch carry their own copy of the company's name beside its key. The
        // placeholders take the new name first and the key second, and a further table that copies
        // the name needs its own statement here.
        m.cascades = {QStringLiteral("UPDATE Items SET ItemCompanyName = ? WHERE ItemCompanyID = ?"),
                      QStringLiteral("UPDATE Batch SET ItemCompanyName = ? WHERE ItemCompanyID = ?")};
        m.inUse = {{QStringLiteral("SELECT 1 FROM Items WHERE ItemCompanyID = ? LIMIT 1"),
                    QStringLiteral("This ItemCompany has been used in Items and can't be deleted")}};
        return m;
    }();
    return s;
}

const MasterShape& medicineShape() {
    static const MasterShape s = [] {
        MasterShape m;
        m.table = QStringLiteral("Items");
        m.key = QStringLiteral("ItemID");
        m.name = QStringLiteral("ItemName");
        m.nameBox = QStringLiteral("txtItemName");
        m.field = QStringLiteral("Medicine Name");
        m.required = QStringLiteral("Fill Up Medicine Name");
        m.cascades = {QStringLiteral("UPDATE Inventory SET ItemName = ? WHERE ItemID = ?")};
        m.inUse = {{QStringLiteral("SELECT 1 FROM Inventory WHERE ItemID = ? LIMIT 1"),
                    QStringLiteral("This Master has been use in Inventory Can't be Deleted")}};
        m.inUseKeepsFocus = true;
        return m;
    }();
    return s;
}

// Names the same table and key as medicineShape and says nothing of DivisionID, so nothing in the
// shape keeps a medicine's key out; saveTest checks that itself.
const MasterShape& testShape() {
    static const MasterShape s = [] {
        MasterShape m;
        m.table = QStringLiteral("Items");
        m.key = QStringLiteral("ItemID");
        m.name = QStringLiteral("ItemName");
        m.nameBox = QStringLiteral("txtTestName");
        m.field = QStringLiteral("Test Name");
        m.required = QStringLiteral("Enter Test Name");
        m.requiredTitled = true;
        m.duplicate = QStringLiteral("Test already Exits");
        // Item lines carry an Items key in ItemID; consultation service lines ("Transaction") carry a
        // service head's key there, which may equal a test's key by chance and says nothing about tests.
        m.inUse = {{QStringLiteral("SELECT 1 FROM Inventory WHERE ItemID = ? LIMIT 1"),
                    QStringLiteral("This Test has been use in Transaction Can't be Deleted")}};
        return m;
    }();
    return s;
}

qint64 saveItemCompany(Database& db, const HeldRow& row, const QString& name) { return saveMasterRow(db, itemCompanyShape(), row, name, {}); }
void deleteItemCompany(Database& db, const HeldRow& row) { deleteMasterRow(db, itemCompanyShape(), row); }
std::vector<IdName> itemCompanyList(Database& db) { return masterList(db, itemCompanyShape()); }

// The checks run one after another and the first that fails throws, naming the box to go back to.
// They all stand before saveMasterRow, so a bad dose can't leave a half-changed medicine behind.
qint64 saveMedicine(Database& db, const HeldRow& row, const MedicineEntry& e) {
    const qint64 id = row.id;
    if (e.name.isEmpty()) throw MasterRefused(medicineShape().required, {}, Refused::Information, medicineShape().nameBox);
    const QString companyBox = QStringLiteral("cboItemCompanyName");
    if (e.company.name.isEmpty()) throw MasterRefused(QStringLiteral("Fill Up Medicine CompanyName"), {}, Refused::Information, companyBox);
    const std::optional<NamedRow> company =
        pickedRow(db, {QStringLiteral("ItemCompany"), QStringLiteral("ItemCompanyID"), QStringLiteral("ItemCompanyName")}, e.company,
                  {QStringLiteral("medicine company"), QStringLiteral("medicine companies")}, companyBox);
    // Reads the company again by key, so that the key and name stored with the medicine come from
    // the company's own row and not from the typed text. When no company was found the key is
    // bound as NULL, which equals nothing in SQL, so that case ends in the refusal below as well.
    Recordset c = db.query(QStringLiteral("SELECT ItemCompanyID, ItemCompanyName FROM ItemCompany WHERE ItemCompanyID = ?"),
                           {company ? QVariant(company->key) : QVariant()});
    if (!c.next()) throw MasterRefused(QStringLiteral("Fill Up Medicine CompanyName"), {}, Refused::Information, companyBox);
    // The save sets DivisionID to 1, so saving over a test's key would turn the test into a
    // medicine. A row whose division is neither 1 nor 2 passes and becomes a medicine.
    if (id > 0 && db.scalar(QStringLiteral("SELECT DivisionID FROM Items WHERE ItemID = ?"), {id}).toLongLong() == 2)
        throw MasterRefused(QStringLiteral("Select Medicine First"), {}, Refused::Information, medicineShape().nameBox);
    checkLength(e.saltName, QStringLiteral("Salt Name"), QStringLiteral("txtSaltName"));
    checkLength(e.medicineType, QStringLiteral("Medicine Type"), QStringLiteral("cboMedicineType"));
    // The default doses a prescription takes over: read exactly, or refused.
    const double morning = typedQuantity(e.morning, QStringLiteral("Morning Dose"), QStringLiteral("txtMorning"));
    const double afternoon = typedQuantity(e.afternoon, QStringLiteral("Afternoon Dose"), QStringLiteral("txtAfternoon"));
    const double evening = typedQuantity(e.evening, QStringLiteral("Evening Dose"), QStringLiteral("txtEvening"));
    const double night = typedQuantity(e.night, QStringLiteral("Night Dose"), QStringLiteral("txtNoon"));
    // Days are read under the limits of a dose: three decimals at most, and an empty box is 0.
    const double days = typedQuantity(e.days, QStringLiteral("Days"), QStringLiteral("txtDuration"));
    // DivisionID must go with the row, since medicineList and the medicines-only lookups filter on
    // it and would not find the medicine otherwise.
    return saveMasterRow(db, medicineShape(), row, e.name,
                         {{QStringLiteral("ItemCompanyID"), c.integer(QStringLiteral("ItemCompanyID"))},
                          {QStringLiteral("ItemCompanyName"), c.text(QStringLiteral("ItemCompanyName"))},
                          {QStringLiteral("UnitName"), e.medicineType},
                          {QStringLiteral("SaltName"), e.saltName},
                          {QStringLiteral("LabourRate"), morning},
                          {QStringLiteral("SewingRate"), afternoon},
                          {QStringLiteral("DaamiRate"), evening},
                          {QStringLiteral("MarketFeesRate"), night},
                          {QStringLiteral("OM2"), e.dosageRemarks},
                          {QStringLiteral("OM3"), e.remarks},
                          {QStringLiteral("RDFRate"), days},
                          {QStringLiteral("DivisionID"), 1},
                          {QStringLiteral("DivisionName"), QStringLiteral("Medicine")}});
}

void checkMedicineDeletable(Database& db, qint64 id) { checkMasterDeletable(db, medicineShape(), id); }
void deleteMedicine(Database& db, const HeldRow& row) { deleteMasterRow(db, medicineShape(), row); }

// With any kind but Medicines the division is not tested, so a test's key gives a row too, read
// through the medicine's columns.
std::optional<MedicineRow> loadMedicine(Database& db, qint64 id, ItemKinds kinds) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Items WHERE ItemID = ?") +
                                (kinds == ItemKinds::Medicines ? QStringLiteral(" AND DivisionID = 1") : QString()),
                            {id});
    if (!rs.next()) return std::nullopt;
    return readMedicine(rs);
}

// The 0 stands where a picked row's key would be, so the lookup goes by the name alone.
std::optional<qint64> itemIdNamed(Database& db, const QString& name, ItemKinds kinds) { return pickedItemId(db, {0, name}, kinds); }

// The division condition is added for Medicines only; otherwise tests are candidates too, and the
// plural handed over for the refusal says so.
std::optional<qint64> pickedItemId(Database& db, const RowPick& pick, ItemKinds kinds, const QString& focus) {
    const bool medicines = kinds == ItemKinds::Medicines;
    const std::optional<NamedRow> found =
        pickedRow(db, {QStringLiteral("Items"), QStringLiteral("ItemID"), QStringLiteral("ItemName"), medicines ? QStringLiteral("DivisionID = 1") : QString()},
                  pick, {QStringLiteral("medicine"), medicines ? QStringLiteral("medicines") : QStringLiteral("medicines and tests")}, focus);
    if (!found) return std::nullopt;
    return found->key;
}

std::vector<MedicineRow> medicineList(Database& db, const QString& nameStart, const QString& saltStart, const QString& companyStart,
                                      const QString& remarkStart) {
    // IFNULL keeps medicines with an empty column in the list: LIKE on NULL gives NULL, which
    // would drop the row even when that search text is blank.
    const LikeCondition n = patternStartCondition(QStringLiteral("IFNULL(ItemName, '')"), nameStart);
    const LikeCondition s = patternStartCondition(QStringLiteral("IFNULL(SaltName, '')"), saltStart);
    const LikeCondition c = patternStartCondition(QStringLiteral("IFNULL(ItemCompanyName, '')"), companyStart);
    const LikeCondition r = patternStartCondition(QStringLiteral("IFNULL(OM3, '')"), remarkStart);
    // The four conditions go in through one arg call, which replaces all markers in a single pass,
    // so a percent sign inside a condition isn't taken for a marker. The parameters must stay in
    // the order of the conditions. ItemID settles the order of equal names.
    Recordset rs = db.query(
        QStringLiteral("SELECT * FROM Items WHERE DivisionID = 1 AND %1 AND %2 AND %3 AND %4 ORDER BY ItemName COLLATE NOCASE, ItemID")
            .arg(n.sql, s.sql, c.sql, r.sql),
        {n.param, s.param, c.param, r.param});
    std::vector<MedicineRow> out;
    while (rs.next()) out.push_back(readMedicine(rs));
    return out;
}

// One unreadable dose gives nullopt for the whole text, while four blank or zero doses give an
// empty text, so callers can tell the two apart. Zero doses are left out: 1 in the morning and 1
// in the evening give "1 Morning - 1 Evening ". The dash belongs to the later part, so without a
// morning dose the text begins with it.
std::optional<QString> dosageRemarks(const QString& morning, const QString& afternoon, const QString& evening, const QString& night) {
    const auto m = readQuantity(morning), a = readQuantity(afternoon), e = readQuantity(evening), n = readQuantity(night);
    if (!m || !a || !e || !n) return std::nullopt;
    QString text;
    if (*m != 0) text = numberText(*m) + QStringLiteral(" Morning ");
    if (*a != 0) text += QStringLiteral("- ") + numberText(*a) + QStringLiteral(" Noon ");
    if (*e != 0) text += QStringLiteral("- ") + numberText(*e) + QStringLiteral(" Evening ");
    if (*n != 0) text += QStringLiteral("- ") + numberText(*n) + QStringLiteral(" Night");
    return text;
}

qint64 saveTest(Database& db, const HeldRow& row, const QString& name, const QString& orderNo, const QString& cost) {
    const qint64 id = row.id;
    // The cost is read before anything else, so a bad cost is reported ahead of a missing name,
    // which is left to saveMasterRow and the shape.
    const double price = typedAmount(cost, QStringLiteral("Cost"), QStringLiteral("txtCost"));
    // The counterpart of the check in saveMedicine: the save sets DivisionID to 2 and would turn a
    // medicine into a test.
    if (id > 0 && db.scalar(QStringLiteral("SELECT DivisionID FROM Items WHERE ItemID = ?"), {id}).toLongLong() == 1)
        throw MasterRefused(QStringLiteral("Select Test First"), {}, Refused::Information, testShape().nameBox);
    return saveMasterRow(db, testShape(), row, name,
                         {{QStringLiteral("SalePrice"), price},
                          {QStringLiteral("ON1"), Val(orderNo)},
                          {QStringLiteral("DivisionID"), 2},
                          {QStringLiteral("DivisionName"), QStringLiteral("Test")}});
}

void checkTestDeletable(Database& db, qint64 id) { checkMasterDeletable(db, testShape(), id); }
void deleteTest(Database& db, const HeldRow& row) { deleteMasterRow(db, testShape(), row); }

std::vector<TestRow> testList(Database& db) {
    // ON1 holds the order number given to saveTest; tests that share one follow in the order of
    // their keys.
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Items WHERE DivisionID = 2 ORDER BY ON1, ItemID"));
    std::vector<TestRow> out;
    while (rs.next()) out.push_back(readTest(rs));
    return out;
}

// A medicine's key gives nothing here, although it exists in Items.
std::optional<TestRow> loadTest(Database& db, qint64 id) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Items WHERE ItemID = ? AND DivisionID = 2"), {id});
    if (!rs.next()) return std::nullopt;
    return readTest(rs);
}

} // namespace vantrel
