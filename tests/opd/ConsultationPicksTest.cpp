// A consultation's medicine and service lines save the rows picked, by id: two medicines or heads of
// one name each saved as picked, another desk's rename or delete since refused in words.
#include "ConsultationFixture.h"
#include "../clinic/PickFields.h"

#include "common/VoucherColumns.h"
#include "opd/ConsultationPrescription.h"

using namespace vantrel;

class ConsultationPicksTest : public PickFieldsTest<ConsultationFixture> {
protected:
    qint64 consult(std::vector<ServiceLine> services, std::vector<PrescriptionLine> lines) {
        const int n = ++saves;
        Consultation c = consultation(visit(QStringLiteral("Asha"), n), std::move(services));
        c.vchNo = n;
        c.prescription = std::move(lines);
        return saveConsultation(db(), c);
    }
    qint64 head(const QString& name) {
        return db().scalar(QStringLiteral("SELECT ServiceHeadID FROM ServiceHead WHERE ServiceHeadName = ?"), {name}).toLongLong();
    }
    // A consultation of one service of 100 paid as `split` sets; the key `column` of its voucher holds.
    qint64 paid(const std::function<void(PaymentSplit&)>& split, const QString& column) {
        const int n = ++saves;
        PaymentSplit s;
        split(s);
        Consultation c = consultation(visit(QStringLiteral("Asha"), n), {{0, QStringLiteral("Consultation"), 100}}, s);
        c.vchNo = n;
        return stored(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?").arg(column), saveConsultation(db(), c));
    }
};

TEST_F(ConsultationPicksTest, ALineSavesTheMedicineOrServicePicked) {
    expectPicksHold({
        {"prescription's medicine", "Items", "ItemID", "ItemName", "DivisionID = 1",
         [this](const RowPick& p) {
             const qint64 id = consult({}, {prescriptionLine(p.id, p.name, QStringLiteral("1"), {}, {}, {}, QStringLiteral("2"), {}, {})});
             return stored(QStringLiteral("SELECT ItemID FROM Inventory WHERE VoucherID = ?"), id);
         }},
        {"service line", "ServiceHead", "ServiceHeadID", "ServiceHeadName",
         "ON1 = (SELECT AccountID FROM Account WHERE AccountName = 'Consultation Income'), Price = 100",
         [this](const RowPick& p) {
             const qint64 id = consult({{p.id, p.name, 0}}, {});
             return stored(QStringLiteral("SELECT ItemId FROM \"Transaction\" WHERE VoucherID = ?"), id);
         }},
    });
}

// The split's card, e-wallet, bank and credit accounts save the accounts picked, by id.
TEST_F(ConsultationPicksTest, APaymentAccountIsSavedByItsId) {
    namespace col = voucherColumns::consultation;
    const auto field = [this](const char* what, const char* group, double PaymentSplit::*amount, RowPick PaymentSplit::*account,
                              const QString& column) {
        return PickField{what, "Account", "AccountID", "AccountName", group, [=, this](const RowPick& p) {
                             return paid([&](PaymentSplit& s) {
                                 s.*amount = 100;
                                 s.*account = p;
                             }, column);
                         }};
    };
    expectPicksHold({
        field("card account", "AccountsGroupID = 28", &PaymentSplit::card, &PaymentSplit::cardAccount, col::CardAccount),
        field("e-wallet account", "AccountsGroupID = 28", &PaymentSplit::eWallet, &PaymentSplit::eWalletAccount, col::EWalletAccount),
        field("bank account", "AccountsGroupID = 12", &PaymentSplit::cheque, &PaymentSplit::bankAccount, col::BankAccount),
        field("credit account", "AccountsGroupID = 16", &PaymentSplit::credit, &PaymentSplit::creditAccount, QStringLiteral("PartyID")),
    });
}

// Reopened and saved unchanged, a consultation keeps the medicine and service its lines hold though
// the master renamed them since it was saved: the desk changed nothing, so nothing is refused.
TEST_F(ConsultationPicksTest, AReopenedConsultationKeepsItsLinesRowsRenamedSince) {
    const qint64 medicine = db().nextNumber(QStringLiteral("Items"), QStringLiteral("ItemID"));
    db().exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, DivisionID) VALUES (?, 'Paracetamol', 1)"), {medicine});
    const qint64 head = db().nextNumber(QStringLiteral("ServiceHead"), QStringLiteral("ServiceHeadID"));
    db().exec(QStringLiteral("INSERT INTO ServiceHead (ServiceHeadID, ServiceHeadName, ON1, Price) VALUES (?, 'Dressing', ?, 100)"), {head, consultIncome});
    const qint64 id = consult({{head, QStringLiteral("Dressing"), 0}},
                              {prescriptionLine(medicine, QStringLiteral("Paracetamol"), QStringLiteral("1"), {}, {}, {}, QStringLiteral("2"), {}, {})});
    db().exec(QStringLiteral("UPDATE Items SET ItemName = 'Paracetamol 500' WHERE ItemID = ?"), {medicine});
    db().exec(QStringLiteral("UPDATE ServiceHead SET ServiceHeadName = 'Dressing Small' WHERE ServiceHeadID = ?"), {head});
    const auto s = loadConsultation(db(), id);
    ASSERT_TRUE(s);
    EXPECT_EQ(refusal([&] { saveConsultation(db(), s->c, s->held); }), QStringLiteral("saved"));
    EXPECT_EQ(stored(QStringLiteral("SELECT ItemID FROM Inventory WHERE VoucherID = ?"), id), medicine);
    EXPECT_EQ(stored(QStringLiteral("SELECT ItemId FROM \"Transaction\" WHERE VoucherID = ?"), id), head);
    // Gone from the master since: refused in words, never another row's.
    db().exec(QStringLiteral("DELETE FROM ServiceHead WHERE ServiceHeadID = ?"), {head});
    EXPECT_TRUE(refusal([&] { saveConsultation(db(), s->c, loadConsultation(db(), id)->held); }).contains(QStringLiteral("deleted or renamed at another desk")));
}

// A head deleted in its master (which releases its key on the lines, their names kept), a namesake
// made since or not, the consultation reopened and updated: a line left as loaded keeps its name and
// no head, posting where its stored line posted, never the namesake; that account gone too, refused
// in words. A medicine typed with no item likewise keeps no item though one of its name is made
// since. A line the desk picks instead is the row picked.
TEST_F(ConsultationPicksTest, AReopenedConsultationKeepsAServiceHeadDeletedSinceAsStored) {
    struct Made {
        QString head, medicine;
        qint64 income = 0, namesake = 0, namesakeMedicine = 0;
    };
    enum class Then { Kept, Live, Namesake, Unchanged };
    const struct {
        const char* what;
        bool namesakes;   // a head and a medicine of the lines' names made since
        bool incomeGone;  // the account the line posted to removed as well (by hand: its lines hold it from a delete)
        std::function<void(Consultation&, const Made&)> desk;
        const char* refused;  // %1 the head's name
        Then then;
    } cases[] = {
        {"deleted, updated unchanged", false, false, {}, "saved", Then::Kept},
        {"deleted, namesakes made since", true, false, {}, "saved", Then::Kept},
        {"namesakes made since, the medicine's days changed", true, false,
         [](Consultation& c, const Made&) { c.prescription.front().days = 5; }, "saved", Then::Kept},
        {"its income account gone too", false, true, {}, "Service %1 has no income account", Then::Unchanged},
        {"changed by the desk to a live head", true, false,
         [this](Consultation& c, const Made&) { c.charges.services.front() = {head(QStringLiteral("Dressing")), QStringLiteral("Dressing"), 80}; },
         "saved", Then::Live},
        {"changed by the desk to the namesakes", true, false,
         [](Consultation& c, const Made& m) {
             c.charges.services.front().serviceId = m.namesake;
             c.prescription.front().itemId = m.namesakeMedicine;
         },
         "saved", Then::Namesake},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        Made m{QStringLiteral("Suture %1").arg(n), QStringLiteral("Herbal Syrup %1").arg(n)};
        m.income = incomeAccount(QStringLiteral("Procedure Income %1").arg(n));
        const qint64 suture = saveServiceHead(db(), HeldRow(), m.head, RowPick{m.income, QStringLiteral("Procedure Income %1").arg(n)}, QStringLiteral("80"));
        PaymentSplit cash;
        cash.cash = 180;
        Consultation made = consultation(visit(QStringLiteral("Asha"), 100 + n),
                                         {{suture, m.head, 80}, {head(QStringLiteral("Consultation")), QStringLiteral("Consultation"), 100}}, cash);
        made.vchNo = 100 + n;
        made.prescription = {prescriptionLine(0, m.medicine, QStringLiteral("1"), {}, {}, {}, QStringLiteral("2"), {}, {})};
        const qint64 id = saveConsultation(db(), made);
        EXPECT_EQ(refusal([&] { deleteServiceHead(db(), heldRow(db(), stamped(serviceHeadShape()), suture)); }), QStringLiteral("saved"));
        if (c.namesakes) {
            m.namesake = saveServiceHead(db(), HeldRow(), m.head, RowPick{labIncome, QStringLiteral("Lab Income")}, QStringLiteral("80"));
            MedicineEntry e;
            e.name = m.medicine;
            e.company = RowPick{0, QStringLiteral("Acme Pharma")};
            m.namesakeMedicine = saveMedicine(db(), HeldRow(), e);
        }
        if (c.incomeGone) db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {m.income});

        // The lines as stored (item or head, name, account) and the income the voucher credits.
        const auto held = [&] {
            return text(QStringLiteral("SELECT (SELECT GROUP_CONCAT(IFNULL(ItemId, '-') || ' ' || ItemName || ' ' || TransactionAccountID, ', ')"
                                       " FROM \"Transaction\" WHERE VoucherID = ?1) || '|' || (SELECT GROUP_CONCAT(IFNULL(ItemID, '-') || ' ' ||"
                                       " ItemName, ', ') FROM Inventory WHERE VoucherID = ?1) || '|' || (SELECT GROUP_CONCAT(AccountID || ' ' ||"
                                       " CAST(Amount AS INTEGER), ', ') FROM Ledger WHERE VoucherID = ?1 AND DC = 'C')"),
                        {id});
        };
        const auto lines = [&](const QString& first, qint64 account, qint64 medicine) {
            const QString credits = account < consultIncome ? QStringLiteral("%1 80, %2 100") : QStringLiteral("%2 100, %1 80");
            return QStringLiteral("%1 %2, %3 Consultation %4|%5 %6|%7")
                .arg(first)
                .arg(account)
                .arg(head(QStringLiteral("Consultation")))
                .arg(consultIncome)
                .arg(medicine ? QString::number(medicine) : QStringLiteral("0"), m.medicine, credits.arg(account).arg(consultIncome));
        };
        const QString before = held();
        EXPECT_EQ(before, lines(QStringLiteral("- ") + m.head, m.income, 0));
        Consultation open = loadConsultation(db(), id)->c;
        open.remarks = QStringLiteral("reopened");
        if (c.desk) c.desk(open, m);
        const QString refused = QString::fromUtf8(c.refused);
        EXPECT_EQ(refusal([&] { saveConsultation(db(), open, loadConsultation(db(), id)->held); }),
                  refused.contains(QLatin1String("%1")) ? refused.arg(m.head) : refused);
        switch (c.then) {
        case Then::Kept: EXPECT_EQ(held(), before); break;
        case Then::Live:
            EXPECT_EQ(held(), QStringLiteral("%1 Dressing %2, %3 Consultation %2|0 %4|%2 180")
                                  .arg(head(QStringLiteral("Dressing")))
                                  .arg(consultIncome)
                                  .arg(head(QStringLiteral("Consultation")))
                                  .arg(m.medicine));
            break;
        case Then::Namesake: EXPECT_EQ(held(), lines(QStringLiteral("%1 %2").arg(m.namesake).arg(m.head), labIncome, m.namesakeMedicine)); break;
        case Then::Unchanged: EXPECT_EQ(held(), before); break;
        }
        if (c.incomeGone) account(m.income, QStringLiteral("Procedure Income %1").arg(n), 25, 0, QStringLiteral("C"), 0);
    }
    expectBooksBalanced(db());
}

// Two stored lines of one name whose heads were both deleted since, each having posted to its own
// account (the first head deleted and a namesake made before the second line was added): an update
// left as loaded posts each where its own stored line posted, the books unchanged to the paisa.
TEST_F(ConsultationPicksTest, TwoStoredLinesOfOneDeletedNameKeepEachItsOwnAccount) {
    const qint64 first = incomeAccount(QStringLiteral("Imaging Income")), second = incomeAccount(QStringLiteral("Radiology Income"));
    const qint64 xray = saveServiceHead(db(), HeldRow(), QStringLiteral("X-Ray"), RowPick{first, QStringLiteral("Imaging Income")}, QStringLiteral("300"));
    PaymentSplit cash;
    cash.cash = 300;
    Consultation made = consultation(visit(QStringLiteral("Asha"), 1), {{xray, QStringLiteral("X-Ray"), 300}}, cash);
    made.vchNo = 1;
    const qint64 id = saveConsultation(db(), made);
    const auto remove = [&](qint64 head) {
        EXPECT_EQ(refusal([&] { deleteServiceHead(db(), heldRow(db(), stamped(serviceHeadShape()), head)); }), QStringLiteral("saved"));
    };
    remove(xray);
    const qint64 namesake = saveServiceHead(db(), HeldRow(), QStringLiteral("X-Ray"), RowPick{second, QStringLiteral("Radiology Income")}, QStringLiteral("450"));
    Consultation open = loadConsultation(db(), id)->c;
    open.charges.services.push_back({namesake, QStringLiteral("X-Ray"), 450});
    open.charges.split.cash = 750;
    EXPECT_EQ(refusal([&] { saveConsultation(db(), open, loadConsultation(db(), id)->held); }), QStringLiteral("saved"));
    remove(namesake);

    const auto held = [&] {
        return text(QStringLiteral("SELECT (SELECT GROUP_CONCAT(IFNULL(ItemId, '-') || ' ' || CAST(Price AS INTEGER) || ' ' || TransactionAccountID, ', ')"
                                   " FROM \"Transaction\" WHERE VoucherID = ?1) || '|' || (SELECT GROUP_CONCAT(AccountID || ' ' || DC || ' ' ||"
                                   " Amount, ', ') FROM (SELECT * FROM Ledger WHERE VoucherID = ?1 ORDER BY AccountID, DC))"),
                    {id});
    };
    const QString before = held();
    ASSERT_TRUE(before.startsWith(QStringLiteral("- 300 %1, - 450 %2|").arg(first).arg(second))) << qPrintable(before);
    open = loadConsultation(db(), id)->c;
    open.remarks = QStringLiteral("reopened");
    EXPECT_EQ(refusal([&] { saveConsultation(db(), open, loadConsultation(db(), id)->held); }), QStringLiteral("saved"));
    EXPECT_EQ(held(), before);
    // The desk removes the first: the one left is still the line that posted 450 to its own account.
    open = loadConsultation(db(), id)->c;
    open.charges.services.erase(open.charges.services.begin());
    open.charges.split.cash = 450;
    EXPECT_EQ(refusal([&] { saveConsultation(db(), open, loadConsultation(db(), id)->held); }), QStringLiteral("saved"));
    EXPECT_EQ(held(), QStringLiteral("- 450 %1|1 D 450.0, %1 C 450.0").arg(second));
    expectBooksBalanced(db());
}

// A stored line of a head deleted since beside what the desk does around it: its account renamed
// (kept by id, shown by its name now), a namesake head added by the desk as a line of its own (the
// stored line kept, the new one that head), the stored line removed (only the namesake left).
TEST_F(ConsultationPicksTest, AStoredLineOfADeletedHeadBesideTheDesksChanges) {
    const struct {
        const char* what;
        std::function<void(Consultation&, qint64 namesake)> desk;
        const char* lines;  // %1 the namesake head, %2 the stored account, %3 labIncome
    } cases[] = {
        {"its account renamed", {}, "- X-Ray %2 Scans Income"},
        {"a namesake added as a line of its own",
         [](Consultation& c, qint64 namesake) { c.charges.services.push_back({namesake, QStringLiteral("X-Ray"), 450}); },
         "- X-Ray %2 Scans Income, %1 X-Ray %3 Lab Income"},
        {"a namesake typed as a line of its own",
         [](Consultation& c, qint64) { c.charges.services.push_back({0, QStringLiteral("X-Ray"), 450}); },
         "- X-Ray %2 Scans Income, %1 X-Ray %3 Lab Income"},
        {"the stored line removed for the namesake",
         [](Consultation& c, qint64 namesake) { c.charges.services = {{namesake, QStringLiteral("X-Ray"), 450}}; },
         "%1 X-Ray %3 Lab Income"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        const qint64 income = incomeAccount(QStringLiteral("Imaging Income %1").arg(n));
        const qint64 xray = saveServiceHead(db(), HeldRow(), QStringLiteral("X-Ray"), RowPick{income, QStringLiteral("Imaging Income %1").arg(n)},
                                            QStringLiteral("300"));
        PaymentSplit cash;
        cash.cash = 300;
        Consultation made = consultation(visit(QStringLiteral("Asha"), 200 + n), {{xray, QStringLiteral("X-Ray"), 300}}, cash);
        made.vchNo = 200 + n;
        const qint64 id = saveConsultation(db(), made);
        EXPECT_EQ(refusal([&] { deleteServiceHead(db(), heldRow(db(), stamped(serviceHeadShape()), xray)); }), QStringLiteral("saved"));
        const qint64 namesake = saveServiceHead(db(), HeldRow(), QStringLiteral("X-Ray"), RowPick{labIncome, QStringLiteral("Lab Income")}, QStringLiteral("450"));
        db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Scans Income' WHERE AccountID = ?"), {income});
        Consultation open = loadConsultation(db(), id)->c;
        if (c.desk) c.desk(open, namesake);
        double total = 0;
        for (const ServiceLine& s : open.charges.services) total += s.amount;
        open.charges.split.cash = total;
        EXPECT_EQ(refusal([&] { saveConsultation(db(), open, loadConsultation(db(), id)->held); }), QStringLiteral("saved"));
        EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(IFNULL(ItemId, '-') || ' ' || ItemName || ' ' || TransactionAccountID || ' ' ||"
                                      " TransactionAccountName, ', ') FROM (SELECT * FROM \"Transaction\" WHERE VoucherID = ? ORDER BY rowid)"),
                       {id}),
                  QString::fromUtf8(c.lines)
                      .replace(QLatin1String("%1"), QString::number(namesake))
                      .replace(QLatin1String("%2"), QString::number(income))
                      .replace(QLatin1String("%3"), QString::number(labIncome)));
        db().exec(QStringLiteral("DELETE FROM ServiceHead WHERE ServiceHeadID = ?"), {namesake});
        db().exec(QStringLiteral("UPDATE Account SET AccountName = ? WHERE AccountID = ?"), {QStringLiteral("Imaging Income %1").arg(n), income});
    }
    expectBooksBalanced(db());
}
