// The admission record column by column: every box of a filled-in admission lands in its column of
// the patient's account and of the "Admission" voucher, and every ledger row carries the voucher's
// kind, date, the patient's account name and its own account's groups.
#include "Books.h"
#include "IpdFixture.h"

#include <QStringList>

using namespace vantrel;

namespace admissionRecordTest {

// Saves one admission with its fields filled in, then reads the database back in three passes: the
// patient's account row, the voucher row and the voucher's ledger rows. The two ids returned by
// the save are the keys for those reads, so the save has to come first. The account and voucher
// passes walk tables of column and expected text through one shared formatter, while the ledger
// pass compares rows with the voucher's values and with the accounts they post to.
class AdmissionRecordTest : public IpdFixture {};

TEST_F(AdmissionRecordTest, EveryBoxLandsInItsColumnOfTheAccountAndTheVoucher) {
    AdmissionEntry e = entry(13500, 5000);
    // The money boxes agree with each other: 10 per cent of 15000 is 1500, which leaves 13500, and
    // 5000 paid leaves 8500. The six figures all differ, so two swapped columns among ON1 to ON6
    // would show.
    e.amount = 15000;
    e.discountPercent = 10;
    e.discountAmount = 1500;
    e.balance = 8500;
    e.father = QStringLiteral("Ram Lal");
    e.mother = QStringLiteral("Sita");
    e.address = QStringLiteral("12 Lane");
    e.city = QStringLiteral("Pune");
    e.state = QStringLiteral("Maharashtra");
    e.mobile = QStringLiteral("9876543210");
    e.marital = QStringLiteral("Unmarried");
    e.refBy = QStringLiteral("Self");
    e.bloodGroup = QStringLiteral("O+");
    e.bp = QStringLiteral("120/80");
    e.adharCardNo = QStringLiteral("1111 2222");
    e.cardNo = QStringLiteral("C-9");
    e.gender = QStringLiteral("Male");
    e.age = QStringLiteral("30 Y");
    e.weight = QStringLiteral("61 kg");
    e.notes = QStringLiteral("Fall at home");
    e.photo = QStringLiteral("/photos/asha.jpg");
    // Ten distinct values, so a shift in position shows: the voucher table expects f1 in OT11 and
    // f10 in OT20, the two ends of the run.
    for (int i = 1; i <= 10; ++i) e.additional << QStringLiteral("f%1").arg(i);
    const AdmissionIds ids = saveAdmission(db(), e, user());

    // Registration number 7 is padded to three digits in front of the name. The account keeps the
    // plain name in PrintName and the bare 7 in RegdNo.
    const QString name = QStringLiteral("007 - Asha Devi");
    const QString v = QString::number(ids.voucherId);
    // Several column names do not tell what they hold: the father goes to CSTNo, the mother to
    // Address2 and the marital status to email. ON7 points back to the voucher.
    const std::pair<const char*, QString> account[] = {
        {"AccountName", name},       {"PrintName", "Asha Devi"},   {"RegdNo", "7"},          {"OD1", "2025-06-05"},
        {"OD2", "10:15:00"},         {"address", "12 Lane"},       {"Address2", "Sita"},     {"CSTNo", "Ram Lal"},
        {"city", "Pune"},            {"State", "Maharashtra"},     {"mobile", "9876543210"}, {"email", "Unmarried"},
        {"OT1", "Self"},             {"OT2", "O+"},                {"OT3", "120/80"},        {"OT4", "1111 2222"},
        {"OT5", "C-9"},              {"OT6", "Male"},              {"OT7", "30 Y"},          {"OT8", "61 kg"},
        {"AccountsGroupID", "56"},   {"DoctorName", "Dr Rao"},     {"WardName", "General"},  {"BedName", "B-1"},
        {"PayeeName", "Nurse Mary"}, {"ServiceName", "Delivery"},  {"ON1", "15000"},         {"ON2", "10"},
        {"ON3", "1500"},             {"ON4", "13500"},             {"ON5", "5000"},          {"ON6", "8500"},
        {"ON7", v},                  {"OM1", "Fall at home"},      {"Status", "Active"},
        {"DoctorID", QString::number(doctorId)},
        {"PayeeID", QString::number(staffId)},
    };
    // Text columns must skip the number formatting, or a stored "007" would come back as "7".
    // Fifteen significant digits keep a large id out of exponent form, and a stored 15000.0 reads
    // as "15000".
    const auto shown = [this](const QString& sql, const QVariant& key) {
        // A whole number as it is typed, whatever the column's type.
        const QVariant value = db().scalar(sql, {key});
        bool isNumber = false;
        const double n = value.toDouble(&isNumber);
        return isNumber && value.typeId() != QMetaType::QString ? QString::number(n, 'g', 15) : value.toString();
    };
    // A column name cannot be a bound parameter, so it is spliced into the SQL from the fixed
    // table above; only the key is bound. EXPECT lets the loop go on, so one run reports every
    // wrong column.
    for (const auto& [column, expected] : account)
        EXPECT_EQ(shown(QStringLiteral("SELECT %1 FROM Account WHERE AccountID = ?").arg(QLatin1String(column)), ids.accountId), expected)
            << column;
    EXPECT_EQ(text(QStringLiteral("SELECT AccountsGroupName FROM Account WHERE AccountID = ?"), {ids.accountId}),
              text(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 56")));

    // TotalAmount is the figure after discount, 13500, not the 15000 in ON1. ItemId is looked up
    // by the service's name, so the test does not depend on a particular id.
    const std::pair<const char*, QString> voucher[] = {
        {"TransactionType", "Admission"}, {"SubType", "Target"},      {"EntryDate", "2025-06-05"},
        {"UserName", "admin"},            {"VchNo", "7"},              {"PurchaseBillNo", "007"},
        {"LongNarration", "Fall at home"}, {"TotalAmount", "13500"},   {"PartyName", name},
        {"AccountName", name},            {"ItemName", "Delivery"},    {"Qty", "1"},
        {"ON1", "15000"},                 {"ON2", "10"},               {"ON3", "1500"},
        {"ON4", "13500"},                 {"ON5", "5000"},             {"ON6", "8500"},
        {"OT11", "f1"},                   {"OT20", "f10"},             {"OM3", "/photos/asha.jpg"},
        {"PartyID", QString::number(ids.accountId)},
        {"AccountID", QString::number(ids.accountId)},
        {"ItemId", text(QStringLiteral("SELECT ServiceHeadID FROM ServiceHead WHERE ServiceHeadName = 'Delivery'"))},
    };
    for (const auto& [column, expected] : voucher)
        EXPECT_EQ(shown(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?").arg(QLatin1String(column)), ids.voucherId), expected)
            << column;

    // Each ledger row: the voucher's kind and date, the patient's name in OT5, its narration twice,
    // and the groups of its own account as they stand.
    Recordset l = db().query(QStringLiteral("SELECT l.*, a.AccountsGroupID AS G, a.UnderGroupID AS U FROM Ledger l"
                                            " JOIN Account a ON a.AccountID = l.AccountID WHERE l.VoucherID = ? ORDER BY l.rowid"),
                             {ids.voucherId});
    int rows = 0;
    // An empty result would skip these checks without failing, which is why rows are counted and
    // compared after the loop.
    while (l.next()) {
        ++rows;
        SCOPED_TRACE(rows);
        EXPECT_EQ(l.text(QStringLiteral("TranType")), QStringLiteral("Admission"));
        // The first ten characters are the date, so a time stored after it does not matter.
        EXPECT_EQ(l.text(QStringLiteral("EntryDate")).left(10), QStringLiteral("2025-06-05"));
        EXPECT_EQ(l.text(QStringLiteral("OT5")), name);
        EXPECT_EQ(l.text(QStringLiteral("OM6")), l.text(QStringLiteral("ShortNarration")));
        // G and U are read from the account through the join, so the ledger's own copies are
        // compared with the account's present groups.
        EXPECT_EQ(l.number(QStringLiteral("AccountsGroupID")), l.number(QStringLiteral("G")));
        EXPECT_EQ(l.number(QStringLiteral("UnderGroupID")), l.number(QStringLiteral("U")));
        EXPECT_TRUE(l.isNull(QStringLiteral("ON5")) || l.number(QStringLiteral("ON5")) == 0);
    }
    // The inner join drops a ledger row whose account does not exist, so such a row would also
    // show here as a short count.
    EXPECT_EQ(rows, 4);
    expectBooksBalanced(db());
}

} // namespace admissionRecordTest
