#include "ipd/AdmissionPrint.h"

#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"

namespace vantrel {

QVariantMap admissionSlipRow(const AdmissionEntry& e, const QVariantMap& companyHeader) {
    QVariantMap r = companyHeader;
    r.insert(QStringLiteral("T1"), admissionAccountName(e.regdNoText, e.name));
    r.insert(QStringLiteral("T2"), isoDate(e.date));
    r.insert(QStringLiteral("T3"), e.time);
    r.insert(QStringLiteral("T4"), QString::number(static_cast<qint64>(Val(e.regdNoText))));
    r.insert(QStringLiteral("T5"), e.name);
    r.insert(QStringLiteral("T6"), e.address);
    r.insert(QStringLiteral("T7"), e.father);
    r.insert(QStringLiteral("T8"), e.mother);
    r.insert(QStringLiteral("T9"), e.city);
    r.insert(QStringLiteral("T10"), e.state);
    r.insert(QStringLiteral("T11"), e.mobile);
    r.insert(QStringLiteral("T12"), e.marital);
    r.insert(QStringLiteral("T13"), e.refBy);
    r.insert(QStringLiteral("T14"), e.doctor);
    r.insert(QStringLiteral("T15"), e.bloodGroup);
    r.insert(QStringLiteral("OT3"), e.bp);
    r.insert(QStringLiteral("OT4"), e.adharCardNo);
    r.insert(QStringLiteral("OT5"), e.cardNo);
    r.insert(QStringLiteral("OT6"), e.gender);
    r.insert(QStringLiteral("OT7"), e.age);
    r.insert(QStringLiteral("OT8"), e.ward);
    r.insert(QStringLiteral("OT9"), e.bed);
    r.insert(QStringLiteral("OT10"), e.treatmentBy);
    r.insert(QStringLiteral("OT11"), e.package);
    r.insert(QStringLiteral("OT12"), e.weight);
    r.insert(QStringLiteral("ON1"), e.amount);
    r.insert(QStringLiteral("ON2"), e.discountPercent);
    r.insert(QStringLiteral("ON3"), e.discountAmount);
    r.insert(QStringLiteral("ON4"), e.net);
    r.insert(QStringLiteral("ON5"), e.advance);
    r.insert(QStringLiteral("ON6"), e.balance);
    r.insert(QStringLiteral("ON7"), static_cast<double>(e.voucherId));
    r.insert(QStringLiteral("OM1"), e.notes);
    return r;
}

void stageAdmissionSlip(Database& registerDb, Database& companyDb, const AdmissionEntry& e) {
    stagePrintingRows(registerDb, {admissionSlipRow(e, companyHeader(readCompanyRow(companyDb)))});
}

QString admissionSlipFile() { return reportsFile(QStringLiteral("Admission.rpt")); }

std::vector<AdmissionListRow> admissionRegister(Database& db, const QDate& from, const QDate& to) {
    std::vector<AdmissionListRow> out;
    Recordset rs = db.query(QStringLiteral("SELECT AccountID, OD1, RegdNo, PrintName, city, mobile, ServiceName, WardName, BedName,"
                                           " Status, ON4, ON5, ON6 FROM Account WHERE AccountsGroupID = ? AND OD1 >= ? AND OD1 <= ?"
                                           " ORDER BY OD1, RegdNo, AccountID"),
                            {kPatientGroup, isoDate(from), isoDate(to) + QStringLiteral(" 99")});
    while (rs.next()) {
        AdmissionListRow r;
        r.accountId = rs.integer(QStringLiteral("AccountID"));
        r.date = rs.date(QStringLiteral("OD1"));
        r.regdNo = rs.number(QStringLiteral("RegdNo"));
        r.name = rs.text(QStringLiteral("PrintName"));
        r.city = rs.text(QStringLiteral("city"));
        r.mobile = rs.text(QStringLiteral("mobile"));
        r.package = rs.text(QStringLiteral("ServiceName"));
        r.ward = rs.text(QStringLiteral("WardName"));
        r.bed = rs.text(QStringLiteral("BedName"));
        r.status = rs.text(QStringLiteral("Status"));
        r.net = rs.number(QStringLiteral("ON4"));
        r.advance = rs.number(QStringLiteral("ON5"));
        r.balance = rs.number(QStringLiteral("ON6"));
        out.push_back(r);
    }
    return out;
}

std::vector<QVariantMap> admissionRegisterRows(const std::vector<AdmissionListRow>& rows, const QDate& from, const QDate& to,
                                               const QVariantMap& companyHeader) {
    std::vector<QVariantMap> out;
    int n = 0;
    for (const AdmissionListRow& r : rows) {
        QVariantMap m = companyHeader;
        m.insert(QStringLiteral("T1"), r.date.toString(QStringLiteral("dd-MM-yy")));
        m.insert(QStringLiteral("T2"), QString::number(static_cast<qint64>(r.regdNo)));
        m.insert(QStringLiteral("T3"), r.name);
        m.insert(QStringLiteral("T4"), r.city);
        m.insert(QStringLiteral("T5"), r.mobile);
        m.insert(QStringLiteral("T6"), r.package);
        m.insert(QStringLiteral("T7"), r.ward);
        m.insert(QStringLiteral("T8"), r.bed);
        m.insert(QStringLiteral("T9"), QString::number(r.net, 'f', 2));
        m.insert(QStringLiteral("T10"), QString::number(r.advance, 'f', 2));
        m.insert(QStringLiteral("T11"), QString::number(r.balance, 'f', 2));
        m.insert(QStringLiteral("T16"), QStringLiteral("RESERVATION LIST"));
        m.insert(QStringLiteral("T17"), QStringLiteral("FROM ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to));
        m.insert(QStringLiteral("N1"), ++n);
        out.push_back(m);
    }
    return out;
}

QString admissionRegisterFile() { return reportsFile(QStringLiteral("WalkInList.rpt")); }

} // namespace vantrel
