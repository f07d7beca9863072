/*
 * Builds and runs the queries behind the OPD lists and copies the records into plain rows.
 * opdVisits and searchPatients start from a fixed condition and let addPrefix append one more for
 * each search text, pushing its parameter at the same moment, so the placeholders and the
 * parameters stay in the same order. Column names are pasted into the SQL as text, so they come
 * from constants here or are checked against a fixed list first. The two recall functions share
 * patientOf and differ in which record they pick.
 */
#include "opd/OpdVisitLists.h"

#include "common/SharedRoutines.h"
#include "common/VoucherColumns.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"

#include <algorithm>

namespace vantrel {

namespace visitCol = voucherColumns::opdVisit;
namespace patientCol = voucherColumns::patient;

namespace {

// The typed text followed by "*" as a pattern on `column`: an empty text is the bare "*", which
// takes every value and no row without one.
void addPrefix(QString& sql, Params& params, const QString& column, const QString& typed) {
    // The bare "*" needs no pattern: IS NOT NULL takes the same rows. This text has no
    // placeholder, so nothing may be pushed to params here.
    if (typed.isEmpty()) {
        sql += QStringLiteral(" AND %1 IS NOT NULL").arg(column);
        return;
    }
    // Typed "ram" becomes "ram*" and finds texts that begin so; typed "*ram" becomes "*ram*" and
    // finds it anywhere.
    const LikeCondition c = likeCondition(column, typed + QLatin1Char('*'));
    sql += QStringLiteral(" AND ") + c.sql;
    params.push_back(c.param);
}
// No value and an empty value differ: nullopt adds no condition, while an empty text goes on to
// the overload above and drops the rows whose column is NULL.
void addPrefix(QString& sql, Params& params, const QString& column, const std::optional<QString>& typed) {
    if (typed) addPrefix(sql, params, column, *typed);
}

// The register's search columns and the visit columns they compare.
const std::vector<std::pair<QString, QString>>& registerColumns() {
    // The first text is the name a search is asked by, the second the column pasted into the SQL.
    // The order here is the order opdRegisterSearchColumns hands out.
    static const std::vector<std::pair<QString, QString>> columns = {
        {QStringLiteral("PatientName"), QStringLiteral("PatientName")}, {QStringLiteral("Address"), QStringLiteral("address")},
        {QStringLiteral("City"), QStringLiteral("city")},               {QStringLiteral("ContactNo"), QStringLiteral("ContactNo1")},
        {QStringLiteral("AccountName"), QStringLiteral("AccountName")}, {QStringLiteral("VchNo"), QStringLiteral("VchNo")},
        {QStringLiteral("DoctorName"), QStringLiteral("DoctorName")},   {QStringLiteral("Series"), QStringLiteral("SaleTypeName")}};
    return columns;
}

} // namespace

// The inner cast drops the fraction, so 7.0 reads "7"; cast straight to text it would read "7.0",
// and a typed "*0" would find it. A NULL stays NULL through both casts, so the empty box still
// leaves such rows out.
QString opdNoAsShown(const QString& column) { return QStringLiteral("CAST(CAST(%1 AS INTEGER) AS TEXT)").arg(column); }

// Taken from the table opdVisits looks names up in, so a name offered here is one it accepts.
const QStringList& opdRegisterSearchColumns() {
    static const QStringList names = [] {
        QStringList n;
        for (const auto& [name, column] : registerColumns()) n << name;
        return n;
    }();
    return names;
}

// Both dates are included, which is why opdDayVisits can pass the same day twice. All conditions
// are joined by AND, so two searches on one column must both match.
OpdVisitList opdVisits(Database& db, const QDate& from, const QDate& to, const OpdListFilter& f) {
    QString where = QStringLiteral(" FROM Voucher WHERE TransactionType = ? AND EntryDate BETWEEN ? AND ?");
    // These three values answer the three placeholders above, in that order; addPrefix appends
    // behind them.
    Params params{kOpdKind, from, to};
    addPrefix(where, params, QStringLiteral("PatientName"), f.patientName);
    addPrefix(where, params, opdNoAsShown(visitCol::OpdNo), f.opdNo);
    addPrefix(where, params, QStringLiteral("DoctorName"), f.doctor);
    addPrefix(where, params, QStringLiteral("SaleTypeName"), f.series);
    for (const auto& [name, typed] : f.searches) {
        const auto column = std::find_if(registerColumns().begin(), registerColumns().end(), [&](const auto& c) { return c.first == name; });
        // The name must match exactly, letter case included. An unknown one ends the call before
        // any query is run, so no foreign text reaches the SQL as a column.
        if (column == registerColumns().end()) throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
        addPrefix(where, params, column->second, typed);
    }
    // The loop below reads these columns by position: 0 to 21 are named here, and the ten
    // additional fields follow as 22 to 31. A column put in the middle shifts every index after
    // it.
    QString select = QStringLiteral("SELECT VoucherID, EntryDate, VchNo, %1, SaleTypeName, %2, %3, PatientName,"
                                    " FatherName, address, ContactNo1, DoctorName, AccountName, BasicAmount, MarginDiscount,"
                                    " TotalAmount, %4, city, Gender, Age, %5, %6")
                         .arg(visitCol::OpdNo, patientCol::Id, patientCol::IdText, visitCol::Consultation, visitCol::RefBy, visitCol::Remarks);
    for (int i = 0; i < 10; ++i) select += QStringLiteral(", ") + voucherColumns::additional(i);
    // VoucherID settles the order of visits that share both date and slip number.
    Recordset rs = db.query(select +
                                where + QStringLiteral(" ORDER BY EntryDate, VchNo, VoucherID"),
                            params);
    OpdVisitList out;
    // The rows hold views, so each text must be stored in this list's own pool; a row is good only
    // as long as that pool is.
    TextPool& texts = out.texts();
    while (rs.next()) {
        OpdVisitRow& r = out.add();
        r.voucherId = rs.integer(0);
        r.date = rs.date(1);
        r.vchNo = rs.integer(2);
        r.opdNo = rs.integer(3);
        r.series = rs.text(4, texts);
        r.patientId = rs.text(6, texts);
        // The number's text is put in the pool as well, because a view of the temporary string
        // would dangle after this statement.
        if (r.patientId.isEmpty()) r.patientId = texts.add(QString::number(rs.integer(5)));
        r.patientName = rs.text(7, texts);
        r.guardianName = rs.text(8, texts);
        r.address = rs.text(9, texts);
        r.mobile = rs.text(10, texts);
        r.doctor = rs.text(11, texts);
        r.paymentMode = rs.text(12, texts);
        r.fee = rs.amount(13);
        r.discount = rs.amount(14);
        r.amount = rs.amount(15);
        r.stockId = rs.integer(16);
        r.city = rs.text(17, texts);
        r.gender = rs.text(18, texts);
        r.age = rs.text(19, texts);
        r.refBy = rs.text(20, texts);
        r.remarks = rs.text(21, texts);
        for (int i = 0; i < 10; ++i) r.additional[size_t(i)] = rs.text(22 + i, texts);
    }
    return out;
}

// Adds the stored net amounts rather than working out fee less discount again, and turns the
// running total into an Amount once, at the end: 300 and 450 give 750.
money::Amount totalCollection(const OpdVisitList& rows) {
    money::Total total;
    for (const OpdVisitRow& r : rows) total += r.amount;
    return total.amount();
}

// The five texts are plain strings, so all five conditions are always added: a patient whose
// Mobile is NULL is not listed even when every box is empty.
std::vector<PatientRow> searchPatients(Database& db, const PatientSearch& f) {
    QString sql = QStringLiteral("SELECT PatientID, PatientID1, EntryDate, PatientName, Address, Age, Mobile FROM Patient"
                                 " WHERE TransactionType = ?");
    Params params{kOpdKind};
    addPrefix(sql, params, QStringLiteral("PatientName"), f.name);
    addPrefix(sql, params, QStringLiteral("FName"), f.guardian);
    addPrefix(sql, params, QStringLiteral("Address"), f.address);
    addPrefix(sql, params, QStringLiteral("Mobile"), f.mobile);
    addPrefix(sql, params, QStringLiteral("PatientID1"), f.patientId1);
    sql += QStringLiteral(" ORDER BY PatientName COLLATE NOCASE, PatientID");
    Recordset rs = db.query(sql, params);
    std::vector<PatientRow> out;
    // The values stand in the member order of PatientRow. Several neighbours are texts, so
    // swapping two would still compile and show them under the wrong heading.
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("PatientID")), rs.text(QStringLiteral("PatientID1")), rs.date(QStringLiteral("EntryDate")),
                       rs.text(QStringLiteral("PatientName")), rs.text(QStringLiteral("Address")), rs.text(QStringLiteral("Age")),
                       rs.text(QStringLiteral("Mobile"))});
    return out;
}

// The period limits the next-visit date, but the order follows the visit date: a visit of the 3rd
// due on the 20th comes before one of the 5th due on the 10th.
std::vector<DueVisitRow> visitsDue(Database& db, const QDate& from, const QDate& to) {
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, DueDate, EntryDate, VchNo, PatientName, address, city, ContactNo1, Age, Gender,"
                                           " DoctorName FROM Voucher WHERE TransactionType = 'Patient Entry' AND DueDate BETWEEN ? AND ?"
                                           " ORDER BY EntryDate, VchNo"),
                            {from, to});
    std::vector<DueVisitRow> out;
    while (rs.next()) {
        DueVisitRow r;
        r.voucherId = rs.integer(QStringLiteral("VoucherID"));
        r.dueDate = rs.date(QStringLiteral("DueDate"));
        r.date = rs.date(QStringLiteral("EntryDate"));
        r.vchNo = rs.integer(QStringLiteral("VchNo"));
        r.patientName = rs.text(QStringLiteral("PatientName"));
        r.address = rs.text(QStringLiteral("address"));
        r.city = rs.text(QStringLiteral("city"));
        r.mobile = rs.text(QStringLiteral("ContactNo1"));
        // Gives "45/Male"; the slash stays when either part is empty.
        r.ageSex = rs.text(QStringLiteral("Age")) + QLatin1Char('/') + rs.text(QStringLiteral("Gender"));
        r.doctor = rs.text(QStringLiteral("DoctorName"));
        out.push_back(std::move(r));
    }
    return out;
}

QStringList opdEarlierValues(Database& db, const QString& column, bool sorted) {
    // The column is pasted into the query below, so only these six names pass.
    static const QStringList allowed = {QStringLiteral("BloodGroup"), visitCol::Department, visitCol::Remarks, voucherColumns::additional(0),
                                        voucherColumns::additional(1), voucherColumns::additional(2)};
    if (!allowed.contains(column)) throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
    // IFNULL turns a missing value into an empty text before DISTINCT, so missing and empty values
    // fall into one entry. ORDER BY 1 sorts by the one result column without repeating its
    // expression.
    Recordset rs = db.query(QStringLiteral("SELECT DISTINCT %1 FROM Voucher WHERE TransactionType = ?%2")
                                .arg(caseBlindText(QStringLiteral("IFNULL(%1, '')").arg(column)), sorted ? QStringLiteral(" ORDER BY 1") : QString()),
                            {kOpdKind});
    QStringList out;
    while (rs.next()) out << rs.text(0);
    return out;
}

namespace {

// Expects a record set already standing on a row. Fields are read by name because the callers
// select every column; whatever is not set here keeps the default of OpdVisit.
OpdVisit patientOf(const Recordset& rs) {
    OpdVisit p;
    p.patientName = rs.text(QStringLiteral("PatientName"));
    p.fatherName = rs.text(QStringLiteral("FName"));
    p.address = rs.text(QStringLiteral("Address"));
    p.city = rs.text(QStringLiteral("City"));
    p.mobile = rs.text(QStringLiteral("Mobile"));
    p.age = rs.text(QStringLiteral("Age"));
    p.gender = rs.text(QStringLiteral("Gender"));
    p.marital = rs.text(QStringLiteral("Marital"));
    p.patientId = rs.integer(QStringLiteral("PatientID"));
    p.patientId1 = rs.text(QStringLiteral("PatientID1"));
    return p;
}

} // namespace

// When several records share the ID, the lowest rowid wins: of rowids 4 and 9, this takes 4.
std::optional<OpdVisit> recallPatient(Database& db, const QString& patientId1) {
    // The whole ID, letter case aside as its column compares: a part of an ID finds nothing.
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Patient WHERE PatientID1 = ? ORDER BY rowid LIMIT 1"),
                            {patientId1});
    if (!rs.next()) return std::nullopt;
    return patientOf(rs);
}

// Takes the highest rowid instead: of 4 and 9, this takes 9.
std::optional<OpdVisit> recallPatientById(Database& db, qint64 patientId) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Patient WHERE PatientID = ? ORDER BY rowid DESC LIMIT 1"), {patientId});
    if (!rs.next()) return std::nullopt;
    return patientOf(rs);
}

} // namespace vantrel
