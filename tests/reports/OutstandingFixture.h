#pragma once
// Parties on 31 May 2025 in both books. Main book: Apex 400 Dr (opening 500 Dr from OpBal/DC while
// OpBal1 is empty, a line on the date with a time of day, one after it), Bharat (a supplier) 1000
// Dr, Chandra (a sub-group of customers, city O'Neil) 1,23,456.50 Dr, Devi (a patient) 750 Cr,
// Eastern 2000 Cr, Zero 0.00, Rent (no party) 900 Dr. Second book: Apex 1000 Dr, Eastern 300 Dr,
// Bharat 250 Cr.
#include "../accounts/AccountsFixture.h"

#include "platform/Database.h"

class OutstandingFixture : public AccountsFixture {
protected:
    static constexpr qint64 Apex = 700, Bharat = 701, Chandra = 702, Devi = 703, Zero = 704, Rent = 705, Eastern = 706;
    static constexpr qint64 NorthCustomers = 200;
    const QDate asOn{2025, 5, 31};

    void SetUp() override {
        AccountsFixture::SetUp();
        db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID, DC)"
                                 " VALUES (200, 'CUSTOMERS NORTH', 16, 'D')"));
        party(Apex, QStringLiteral("Apex Stores"), 16, 500, QStringLiteral("D"), {}, {}, QStringLiteral("North"),
              QStringLiteral("98765 43210"), QStringLiteral("Ward 1"));
        party(Bharat, QStringLiteral("Bharat Traders"), 17, 1000, QStringLiteral("D"), 1000, -250, {}, {}, {});
        party(Chandra, QStringLiteral("Chandra Medical"), NorthCustomers, 500, QStringLiteral("C"), 0, {}, QStringLiteral("O'Neil"),
              QStringLiteral("9000000002"), QStringLiteral("Ward 2"));
        party(Devi, QStringLiteral("Devi Patient"), 56, 0, QStringLiteral("D"), {}, {}, QString(""), QStringLiteral("9000000003"), {});
        party(Zero, QStringLiteral("Zero Balance"), 16, 100, QStringLiteral("D"), 100, {}, QStringLiteral("North"), {}, {});
        party(Rent, QStringLiteral("Rent Paid"), 27, 900, QStringLiteral("D"), 900, {}, QStringLiteral("North"), {}, {});
        party(Eastern, QStringLiteral("Eastern Supplies"), 17, 0, QStringLiteral("C"), {}, {}, QStringLiteral("East"),
              QStringLiteral("9000000006"), {});
        line(1, Apex, QStringLiteral("2025-05-01"), 200);
        line(2, Apex, QStringLiteral("2025-05-31 17:00:00"), -300);
        line(3, Apex, QStringLiteral("2025-06-10"), -1000);
        line(4, Apex, QStringLiteral("2025-05-05"), 1000, 1);
        line(5, Chandra, QStringLiteral("2025-04-15"), 123956.5, QVariant());
        line(6, Devi, QStringLiteral("2025-05-20"), -750);
        line(7, Zero, QStringLiteral("2025-05-20"), -100);
        line(8, Eastern, QStringLiteral("2025-05-02"), -2000);
        line(9, Eastern, QStringLiteral("2025-05-03"), 300, 1);
    }

    void party(qint64 id, const QString& name, qint64 group, double opBal, const QString& dc, const QVariant& opBal1,
               const QVariant& myOpBal1, const QVariant& city, const QVariant& mobile, const QVariant& area) {
        account(id, name, group, opBal, dc, opBal1, myOpBal1);
        db().exec(QStringLiteral("UPDATE Account SET city = ?, mobile = ?, OT20 = ? WHERE AccountID = ?"), {city, mobile, area, id});
    }
};
