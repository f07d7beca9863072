// A print reads its party by the account the document posted to: another desk renames the party and
// adds a new account under the old name (another address, mobile and balance) after the document was
// saved and shown; every print still carries the party's own particulars, the copied name only where
// the layout prints it as the document saved it.
#include "EveryDocumentFixture.h"
#include "IpdScreenFixture.h"

#include "accounts/QuickEntry.h"
#include "ipd/DischargePrint.h"
#include "ipd/TreatmentPrint.h"
#include "opd/ConsultationPrint.h"
#include "opd/ConsultationVisits.h"
#include "printing/Staging.h"

#include <functional>

using namespace vantrel;

namespace {

class PartyPrintsTest : public IpdScreenFixture<EveryDocumentFixture> {
protected:
    // The party's own particulars, as its master keeps them.
    void particulars(qint64 account) {
        db().exec(QStringLiteral("UPDATE Account SET address = '12 MG Road', mobile = '98100 11111', OM1 = 'MBBS, MD' WHERE AccountID = ?"),
                  {account});
    }
    // Another desk: the party renamed, and a new account of its group under the old name.
    void renamedWithANamesake(qint64 account) {
        Database other = Database::open(db().path(), QStringLiteral("k"));
        Recordset a = other.query(QStringLiteral("SELECT AccountName, AccountsGroupID FROM Account WHERE AccountID = ?"), {account});
        ASSERT_TRUE(a.next());
        const QString name = a.text(0);
        const qint64 group = a.integer(1);
        other.exec(QStringLiteral("UPDATE Account SET AccountName = ? WHERE AccountID = ?"), {name + QStringLiteral(" Sharma"), account});
        const qint64 namesake = other.nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        other.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, address, mobile, OM1, OpBal, DC, OpBal1)"
                                  " VALUES (?, ?, ?, '7 Station Road', '90000 99999', 'BAMS', 25000, 'C', -25000)"),
                   {namesake, name, group});
        other.close();
    }
    static QString printed(const char* column) {
        return RegisterDb.scalar(QStringLiteral("SELECT %1 FROM Printing LIMIT 1").arg(QLatin1String(column))).toString();
    }
};

TEST_F(PartyPrintsTest, EveryPrintReadsThePartyItPostedToAfterARenameAndANewNamesake) {
    struct Case {
        const char* label;
        std::function<qint64()> party;                 // the party's account, its particulars set
        std::function<std::function<void()>()> shown;  // the document saved and shown: its print
        std::vector<std::pair<const char*, const char*>> cells;
        const char* offered = nullptr;  // the mobile the preview offers for WhatsApp
    };
    QString mobileOffered;
    const Case cases[] = {
        {"quick receipt",
         [&] {
             const qint64 id = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
             account(id, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
             return id;
         },
         [&]() -> std::function<void()> {
             saveQuickEntry(db(), quickReceipt(QStringLiteral("Ramesh")), user());
             const std::vector<QuickDayRow> listed = quickDayList(db(), QuickReceiptKind, QDate(2025, 6, 6), QStringLiteral("Cash"));
             return [&, listed] {
                 const QuickPrintStaged s = stageQuickPrint(db(), RegisterDb, listed, std::vector<bool>(listed.size(), true), QStringLiteral("admin"));
                 mobileOffered = s.partyMobile.value_or(QString());
             };
         },
         {{"T1", "Ramesh Sharma"}, {"T15", "Ramesh"}, {"T27", "12 MG Road"}, {"T30", "98100 11111"}, {"M15", "Balance : 500.00 Cr."}},
         "98100 11111"},
        {"discharge slip of the patient the screen shows", [&] { return ids.accountId; },
         [&]() -> std::function<void()> {
             const DischargeInput shown = discharge(0, 10000);
             return [&, shown] { stageDischargeSlip(RegisterDb, db(), shown, 4); };
         },
         {{"T1", "007 - Asha Devi"}, {"T3", "12 MG Road"}, {"T7", "98100 11111"}}},
        {"treatment bill as the screen holds it",
         [&] { return count(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = ?"), {admitted(9, QStringLiteral("Kiran Rao"))}); },
         [&]() -> std::function<void()> {
             TreatmentBillInput b = bill({line(QStringLiteral("Dressing"), 1, 200)});
             b.patientName = QStringLiteral("9 - Kiran Rao");
             b.patientId = 0;  // typed: no pick
             const qint64 id = saveTreatmentBill(db(), b, user()).voucherId;
             const TreatmentBillInput held = *loadTreatmentBill(db(), id);
             return [&, held] { stagePrintingRows(RegisterDb, treatmentBillRows(db(), held, QStringLiteral("admin"))); };
         },
         {{"T2", "12 MG Road"}, {"OT22", "98100 11111"}, {"OT34", "9 - Kiran Rao Sharma"}}},
        {"consultation receipt of the visit the screen took", [&] { return doctorId; },
         [&]() -> std::function<void()> {
             ConsultationReceipt r;
             r.c.date = QDate(2025, 6, 6);
             r.c.vchNo = 1;
             r.c.visitId = saveOpdVisit(db(), opdVisit(), user()).voucherId;
             r.doctorId = visitDetails(db(), r.c.visitId)->doctorId;
             return [&, r] { stageConsultationReceipt(db(), RegisterDb, r); };
         },
         {{"T14", "Dr Rao"}, {"T34", "MBBS, MD"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const qint64 party = c.party();
        particulars(party);
        const std::function<void()> print = c.shown();
        renamedWithANamesake(party);
        mobileOffered.clear();
        print();
        for (const auto& [column, value] : c.cells) EXPECT_EQ(printed(column), QLatin1String(value)) << column;
        if (c.offered) EXPECT_EQ(mobileOffered, QLatin1String(c.offered));
    }
}

} // namespace
