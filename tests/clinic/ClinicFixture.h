#pragma once
// The account masters' fixture (a real company database as CompanyDb) with the rows clinic tests
// need: an income account, doctors' group names as the template has them.
#include "../accounts/AccountsFixture.h"

class ClinicFixture : public AccountsFixture {
protected:
    // An income account of group 25 the series and service heads can credit.
    qint64 incomeAccount(const QString& name = QStringLiteral("OPD Income")) {
        const qint64 id = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(id, name, 25, 0, QStringLiteral("C"), 0);
        return id;
    }
    void admit(qint64 id, const QString& name, qint64 ward, qint64 bed, qint64 service, const QString& status, double regdNo = 0) {
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, WardID, WardName, BedID, BedName,"
                                 " ServiceID, ServiceName, Status, RegdNo, OD1) VALUES (?, ?, 56, ?, (SELECT WardName FROM Ward WHERE WardID = ?),"
                                 " ?, (SELECT BedName FROM Bed WHERE BedID = ?), ?, (SELECT ServiceHeadName FROM ServiceHead"
                                 " WHERE ServiceHeadID = ?), ?, ?, '2025-06-01')"),
                  {id, name, ward, ward, bed, bed, service, service, status, regdNo});
    }
};
