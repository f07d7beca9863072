// The front desk's other entries typed key by key on the real platform, each along its screen's Enter
// order, the program's own message boxes answered by keys: an OPD visit through all its steps, a quick
// receipt into the bank with the cheque's details, a cheque issued from the bank entry, and a new
// service head, ward and bed. Then the books hold together.
#include "OnScreenFixture.h"
#include "QuickReceiptWindow.h"

#include "accounts/BankEntry.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmQuickPayment.h"
#include "clinic/AdditionalFields.h"
#include "clinic/frmNameMasters.h"
#include "clinic/frmServicesHead.h"
#include "opd/frmOPD.h"

#include "common/LoginUser.h"
#include "platform/Dates.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

using namespace vantrel;

namespace {

// Each test follows one pattern. The rows an entry depends on go into the database first, then the
// window is opened and wrapped in a RealWindow, a table of steps is keyed through to the save
// button, and Enter there saves. What was saved is read back by SQL, not from the screen. The walk
// must end with the focus on the save button, because the saving key goes to whatever control has
// it.
class KeyedDeskEntriesTest : public OnScreenFixture {
protected:
    // The day and month as a desk types them where the date box takes no day alone.
    static QByteArray dayAndMonth(int day) { return QStringLiteral("%1-%2").arg(day).arg(QDate::currentDate().month()).toLatin1(); }

    // Enter on the save button, the boxes that follow answered by keys.
    static void saveAndAnswer(RealWindow& win, QWidget* screen, const QStringList& expected, std::initializer_list<Qt::Key> answers) {
        // The screen is not asked to save by name: Return is pressed where the focus stands, so
        // the caller must have brought it to the button. The answers pair with the expected
        // messages in order, as in the OPD test, where Return closes the saved notice and N
        // answers the print question.
        pressAndAnswerBoxes(win, screen, Qt::Key_Return, Qt::NoModifier, expected, answers);
    }
    // Reads line edits only. A combo box has to be fetched as a QComboBox, and the prefix of its
    // name is no guide: txtChequeNo of the bank entry is a combo box.
    QString shown(QWidget* screen, const char* box) { return child<QLineEdit>(screen, box)->text(); }
};

// Goes from an empty OPD entry to a saved voucher. Most steps type nothing and only prove that
// Enter leads on to the right box; the typed ones are looked up again in the voucher row at the
// end.
TEST_F(KeyedDeskEntriesTest, AnOpdVisitThroughEveryStepOfItsEnterOrder) {
    ASSERT_REAL_PLATFORM();
    // Earlier visits give the department, blood group and remarks lists their entries.
    for (const auto& [patient, group, department, remarks] :
         {std::tuple{"Asha Verma", "B+", "Cardiology", "Review in a week"}, std::tuple{"Mohan Das", "O-", "Medicine", "Fasting sample"}}) {
        // The visit helper takes no blood group, department or remarks, so they are written into
        // its voucher afterwards, the department in OT8 and the remarks in OM2. The walk leans on
        // these values: "b" typed for the blood group finds B+ from the first visit, and
        // "medicine" finds Medicine from the second.
        const qint64 id = visit(QLatin1String(patient), 7, QStringLiteral("P-7"));
        db().exec(QStringLiteral("UPDATE Voucher SET BloodGroup = ?, OT8 = ?, OM2 = ? WHERE VoucherID = ?"),
                  {QLatin1String(group), QLatin1String(department), QLatin1String(remarks), id});
    }
    // Two additional fields: the blood group leads through them to the marital status.
    AdditionalDefinition extra;
    // The count decides how many extra boxes the walk meets: two give cboVA(0) and cboVA(1)
    // between the blood group and the marital status. A change here needs the same change in the
    // rows below.
    extra.count = 2;
    extra.captions[0] = QStringLiteral("Referred From");
    extra.captions[1] = QStringLiteral("Insurance");
    // Saved under the name OPD before the window is fetched, so the definition is already there
    // when the screen opens.
    saveAdditionalFields(db(), QStringLiteral("OPD"), extra);
    auto* w = Screens::get<frmOPD>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    // The window itself must put the focus in the date box. The test waits for it and does not set
    // it, so a wrong starting box fails here and not somewhere in the walk.
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    // A row names the box, the text typed into it (nullptr types nothing) and the box where Enter
    // must arrive. The walk returns its mismatches, so an empty list means that every step landed.
    // A bare "5" is enough for this date box, and it is checked below as the fifth of the current
    // month.
    EXPECT_EQ(walkEnterRows(win, w,
                            {{"txtDate", "5", "cboSaleTypeName"},
                             {"cboSaleTypeName", nullptr, "txtVchNo", true},
                             {"txtVchNo", nullptr, "txtOPDNo"},
                             {"txtOPDNo", nullptr, "cboPatientType"},
                             {"cboPatientType", nullptr, "txtPatientID1"},
                             {"txtPatientID1", nullptr, "cboTitle"},
                             {"cboTitle", nullptr, "txtPatientName"},
                             {"txtPatientName", "ravi kumar", "cboGurdianTitle"},
                             {"cboGurdianTitle", nullptr, "txtFatherName"},
                             {"txtFatherName", "mohan lal", "txtAddress"},
                             {"txtAddress", "mg road", "txtCity"},
                             {"txtCity", "pune", "txtMobile"},
                             {"txtMobile", "9822012345", "dtpDOB"},
                             {"dtpDOB", nullptr, "cboGender"},
                             {"cboGender", nullptr, "txtAge"},
                             {"txtAge", "41", "cboAgetype"},
                             {"cboAgetype", nullptr, "txtBloodPressure"},
                             {"txtBloodPressure", "120/80", "txtPulse"},
                             {"txtPulse", "72", "cboDepartment"},
                             {"cboDepartment", "medicine", "cboBloodGroup", true},
                             {"cboBloodGroup", "b", "cboVA(0)", true},
                             {"cboVA(0)", "city clinic", "cboVA(1)"},
                             {"cboVA(1)", nullptr, "cboMarital"},
                             {"cboMarital", nullptr, "txtRefBy"},
                             {"txtRefBy", nullptr, "cboDoctorName"},
                             {"cboDoctorName", nullptr, "txtAmount", true},
                             {"txtAmount", nullptr, "txtDiscount"},
                             {"txtDiscount", nullptr, "cboPartyName"},
                             {"cboPartyName", nullptr, "cboRemarks"},
                             {"cboRemarks", "first visit", "txtTemprature", true},
                             {"txtTemprature", "98.6", "txtWeight"},
                             {"txtWeight", "70", "txtOxygen"},
                             {"txtOxygen", "98", "dtpNextVisitDate"},
                             {"dtpNextVisitDate", nullptr, "cmdSave"}}),
              QStringList());
    // EXPECT_EQ lets the test run on after a mismatch. Without this return, Enter would be pressed
    // on whatever box the broken walk stopped at, and the message boxes awaited next might not
    // come.
    if (HasFailure()) return;
    EXPECT_EQ(shown(w, "txtPatientName"), QStringLiteral("Ravi Kumar"));  // Enter puts the name in proper case
    // Taken before the save, since the window then goes back to its date box for the next entry.
    // The fee was never typed, so the ledger is compared with what the screen showed.
    const QString fee = shown(w, "txtAmount");
    saveAndAnswer(win, w, {QStringLiteral("O.P.D Entry Saved"), QStringLiteral("Do you want to Print")}, {Qt::Key_Return, Qt::Key_N});
    EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    // The two earlier visits are vouchers as well, so the highest id picks out the one just saved.
    const qint64 id = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'OPD Entry'"));
    // One joined string checks nine columns at once, and a NULL in any of them would make the
    // whole result NULL and fail the comparison. Only the patient's name changes case: "mohan lal"
    // and "pune" stay as typed. OT11 holds the text of the first additional field, and Dr. Rao
    // comes from a doctor box passed without typing.
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || PatientName || '|' || FatherName || '|' || city || '|' || Age || '|' ||"
                                  " BloodGroup || '|' || OT8 || '|' || OT11 || '|' || DoctorName FROM Voucher WHERE VoucherID = ?"),
                   {id}),
              // The department typed in small letters is taken from its list as the list writes it.
              isoDate(thisMonths(5)) + QStringLiteral("|Ravi Kumar|mohan lal|pune|41|B+|Medicine|city clinic|Dr. Rao"));
    EXPECT_FALSE(child(w, "fraVoucherAdditional")->isVisible());  // hidden again once the flow has left it
    // Debits stand as positive amounts and credits as negative ones, so a balanced voucher sums to
    // zero. Adding up only the positive lines gives the amount charged.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND Amount1 > 0"), {id}), Val(fee));
    expectBooksBalanced(db());
}

// Two boxes are filled from a few letters or small letters, the bank and the party. The money is
// then checked on both sides of the ledger, each by its account id.
TEST_F(KeyedDeskEntriesTest, AQuickReceiptIntoTheBankWithTheChequesDetails) {
    ASSERT_REAL_PLATFORM();
    auto* w = quickReceiptWindow();
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    // Here the test sets the starting box itself, so the walk does not depend on where the window
    // first puts its focus.
    child(w, "txtDate")->setFocus(Qt::OtherFocusReason);
    // "ci" is enough to find City Bank in its list, while "state bank" is the name on the cheque
    // and is kept just as typed. The discount is passed empty, so the whole 2500 has to reach the
    // party's account.
    EXPECT_EQ(walkEnterRows(win, w,
                            {{"txtDate", "5", "cboAccountName1"},
                             {"cboAccountName1", "ci", "txtVchNo", true},
                             {"txtVchNo", nullptr, "txtAccountName"},
                             {"txtAccountName", "ravi traders", "txtChequeNo"},
                             {"txtChequeNo", "445566", "txtChequeDt"},
                             {"txtChequeDt", "04-12-2025", "cboBankName"},
                             {"cboBankName", "state bank", "txtAmount"},
                             {"txtAmount", "2500", "txtDiscountAmount"},
                             {"txtDiscountAmount", nullptr, "cboShortNarration"},
                             {"cboShortNarration", nullptr, "cmdSave", true}}),
              QStringList());
    if (HasFailure()) return;
    EXPECT_EQ(child<QComboBox>(w, "cboAccountName1")->currentText(), QStringLiteral("City Bank"));
    EXPECT_EQ(shown(w, "txtAccountName"), QStringLiteral("Ravi Traders"));  // written back as stored
    saveAndAnswer(win, w, {QStringLiteral("Quick Receipt Entry Saved")}, {Qt::Key_Return});
    EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtVchNo")));  // a new company's setting sends it there, not to the date
    // The query names no voucher id, so it relies on this being the only quick receipt in the
    // database. The amount reads 2500.0 because a real number is turned into text by the joining.
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || ChequeNo || '|' || BankName || '|' || TotalAmount FROM Voucher"
                                  " WHERE TransactionType = 'Quick Receipt'")),
              isoDate(thisMonths(5)) + QStringLiteral("|445566|state bank|2500.0"));
    // The same receipt seen from its two accounts: the bank is debited with +2500, and the party
    // is credited with -2500 in the next check.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND TranType = 'Quick Receipt'"), {bank}), 2500);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND TranType = 'Quick Receipt'"), {debtor}), -2500);
    expectBooksBalanced(db());
}

// The cheque number is never typed. It has to come from the cheque book set up below, and the
// saved voucher must point to the very leaf it used.
TEST_F(KeyedDeskEntriesTest, AChequeIssuedFromTheBankEntry) {
    ASSERT_REAL_PLATFORM();
    saveNarration(db(), HeldRow(), QStringLiteral("Rent for the month"), QStringLiteral("Cheque Issued"));
    saveNarration(db(), HeldRow(), QStringLiteral("Cheque to supplier"), QStringLiteral("Cheque Issued"));
    // The book takes its account name and id from the City Bank row. If no account had that name,
    // the INSERT would add nothing and raise no error, and the leaves below, which select from
    // this book, would be missing too.
    db().exec(QStringLiteral("INSERT INTO ChequeBook (ChequeBookID, BookName, AccountName, AccountID)"
                             " SELECT 1, 'Book A', AccountName, AccountID FROM Account WHERE AccountName = 'City Bank'"));
    // The leaf's id is its number less 100200, so 100201 gets id 1 and 100202 gets id 2. The final
    // check on the voucher counts on that 1.
    for (int leaf : {100201, 100202})
        db().exec(QStringLiteral("INSERT INTO ChequeStatus (ChequeStatusID, BookName, AccountName, ChequeNumber, AccountID, ChequeBookID)"
                                 " SELECT ?, 'Book A', AccountName, ?, AccountID, 1 FROM ChequeBook WHERE ChequeBookID = 1"),
                  {leaf - 100200, leaf});
    // Kept in a local because the rows hold only the pointer from constData(); a temporary's text
    // would be gone before the walk types it. In June it reads "5-6".
    const QByteArray fifth = dayAndMonth(5);
    auto* w = Screens::get<frmBankEntry>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    // The bank and the entry type are accepted as the window offers them. "rent" finds the account
    // to be paid and "b" finds Book A, after which the cheque number is passed untouched to show
    // which leaf the window proposes.
    EXPECT_EQ(walkEnterRows(win, w,
                            {{"txtDate", fifth.constData(), "cboAccountName1"},
                             {"cboAccountName1", nullptr, "cboEntryType", true},
                             {"cboEntryType", nullptr, "cboAccountName", true},
                             {"cboAccountName", "rent", "txtAmount", true},
                             {"txtAmount", "3000", "cboChqBookName"},
                             {"cboChqBookName", "b", "txtChequeNo", true},
                             {"txtChequeNo", nullptr, "txtChequeDt"},
                             {"txtChequeDt", fifth.constData(), "cboShortNarration"},
                             {"cboShortNarration", nullptr, "cmdSave", true}}),
              QStringList());
    if (HasFailure()) return;
    EXPECT_EQ(child<QComboBox>(w, "txtChequeNo")->currentText(), QStringLiteral("100201"));  // the book's first free leaf

    saveAndAnswer(win, w, {QStringLiteral("Chq Issd Entry Saved")}, {Qt::Key_Return});
    EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    // AccountName holds the bank and PartyName the account paid. The closing 1 is the
    // ChequeStatusID of leaf 100201, which ties the voucher to the leaf as well as to its printed
    // number.
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || AccountName || '|' || PartyName || '|' || ChequeNo || '|' || ChequeStatusID"
                                  " FROM Voucher WHERE TransactionType = 'Chq Issd'")),
              isoDate(thisMonths(5)) + QStringLiteral("|City Bank|Rent|100201|1"));
    // Money leaves the bank here, so its line is a credit and the sum is negative, the opposite
    // sign to the receipt's.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND TranType = 'Chq Issd'"), {bank}), -3000);
    expectBooksBalanced(db());
}

// Each master from its name box to its save button; Enter there saves.
TEST_F(KeyedDeskEntriesTest, AServiceHeadAWardAndABed) {
    ASSERT_REAL_PLATFORM();
    // The last row of each walk must end on that screen's own save button, cmdSave for the service
    // head but cmdNew for the ward and the bed, because the saving Enter is pressed there. The
    // ward and bed queries name no row, so they count on the new one being what the table gives.
    // Consultation Income is the account the service head gets when its box is passed without
    // typing.
    const struct {
        const char* label;
        std::function<QWidget*()> open;
        std::vector<EnterRow> rows;
        const char* saved;
        const char* row;  // the row written
        const char* sql;
    } masters[] = {
        {"service head", [] { return Screens::get<frmServicesHead>(false); },
         {{"txtServiceName", "x-ray chest", "cboAccountName"}, {"cboAccountName", nullptr, "txtCharges"}, {"txtCharges", "450", "cmdSave"}},
         "New Service has been Added", "x-ray chest|450.0|Consultation Income",
         "SELECT ServiceHeadName || '|' || Price || '|' || OT1 FROM ServiceHead WHERE ServiceHeadName = 'x-ray chest'"},
        {"ward", [] { return Screens::get<frmWard>(false); }, {{"txtWardName", "icu", "cmdNew"}}, "New Ward has been Added", "icu",
         "SELECT WardName FROM Ward"},
        {"bed", [] { return Screens::get<frmBed>(false); }, {{"txtBedName", "b-12", "cmdNew"}}, "New Bed has been Added", "b-12",
         "SELECT BedName FROM Bed"},
    };
    for (const auto& m : masters) {
        SCOPED_TRACE(m.label);
        QWidget* w = m.open();
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        // The starting box comes from the first row, so the table alone says where a walk begins
        // and where the focus must be again after the save.
        child(w, m.rows.front().field)->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(walkEnterRows(win, w, m.rows), QStringList());
        if (HasFailure()) return;
        saveAndAnswer(win, w, {QLatin1String(m.saved)}, {Qt::Key_Return});
        EXPECT_EQ(text(QLatin1String(m.sql)), QLatin1String(m.row));
        EXPECT_TRUE(waitForFocusIn(w, QLatin1String(m.rows.front().field)));  // ready for the following one
        Screens::close(w);
    }
}

// Another desk renames the party of a saved bank payment and makes a new account of his old name.
// Reopened, the entry's party box shows him by his id, under "Ravi Kumar (Delhi)". Enter through its
// dropped list keeps the entry on his account; picking "Ravi Kumar" by the arrows moves it to the new account, and Enter on
// Update saves it there.
TEST_F(KeyedDeskEntriesTest, ABankEntryReopenedAndGivenTheNamesakePickedFromItsList) {
    ASSERT_REAL_PLATFORM();
    // The id is asked for just before the account is made with it, and again for the namesake
    // further down. Asking for both together would give the same number twice, as the first would
    // not yet be stored.
    const qint64 ravi = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(ravi, QStringLiteral("Ravi Kumar"), 16, 0, QStringLiteral("D"), 0);
    // The entries are saved by the same input type but without the window. They are tied to the
    // party by the name Ravi Kumar, which only one account bears at this moment.
    BankEntryInput in;
    in.caption = QStringLiteral("Online Transfer");
    in.date = thisMonths(5);
    in.bankName = QStringLiteral("City Bank");
    in.partyName = QStringLiteral("Ravi Kumar");
    in.amount = QStringLiteral("500");
    // One entry for each case below, as each case saves its entry again; the second must start
    // from a voucher the first has not touched.
    const qint64 entries[] = {saveBankEntry(db(), in, loggedInUser()), saveBankEntry(db(), in, loggedInUser())};
    // The order matters. The rename comes after the saves, so the entries already hold this
    // account's id, and before the namesake is made, so the two accounts never share a name.
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Ravi Kumar (Delhi)' WHERE AccountID = ?"), {ravi});
    const qint64 namesake = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(namesake, QStringLiteral("Ravi Kumar"), 16, 0, QStringLiteral("D"), 0);

    auto* w = Screens::get<frmBankEntry>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    auto* party = child<QComboBox>(w, "cboAccountName");
    // The reopened entry shows Ravi by his id under his name now; the namesake stands just above him.
    const KeyedStep pick[] = {{nullptr, Qt::Key_Up, Qt::NoModifier, "cboAccountName"},
                              {nullptr, Qt::Key_Return, Qt::NoModifier, "txtAmount"}};
    // The first case presses only Enter and must stay with the old account. The second presses Up
    // once, from "Ravi Kumar (Delhi)" to "Ravi Kumar" just above it, then Enter, and must move to
    // the new one.
    const struct {
        const char* label;
        qint64 entry;
        std::vector<KeyedStep> keys;
        qint64 postsTo;
    } desks[] = {{"passed through", entries[0], {pick[1]}, ravi}, {"picked", entries[1], {std::begin(pick), std::end(pick)}, namesake}};
    for (const auto& d : desks) {
        SCOPED_TRACE(d.label);
        w->LoadBankEntryForEdit(d.entry);
        // Fatal on purpose: the single Up key is right only when the list starts from this name.
        ASSERT_EQ(party->currentText(), QStringLiteral("Ravi Kumar (Delhi)"));
        party->setFocus(Qt::OtherFocusReason);
        // The keys are meant for the dropped list, so none is sent until it is open, with up to
        // 3000 ms allowed for that.
        ASSERT_TRUE(QTest::qWaitFor([party] { return listOpen(party); }, 3000));
        EXPECT_EQ(walkKeys(win, w, d.keys), QStringList());
        if (HasFailure()) return;
        EXPECT_EQ(party->currentText(), d.postsTo == ravi ? QStringLiteral("Ravi Kumar (Delhi)") : QStringLiteral("Ravi Kumar"));
        // Goes straight to the button without walking the boxes after the amount, so the party is
        // the only thing the keys have touched in the reopened entry.
        child(w, "cmdSave")->setFocus(Qt::OtherFocusReason);
        saveAndAnswer(win, w, {QStringLiteral("Online Trf Entry Saved")}, {Qt::Key_Return});
        // The id is what tells the two accounts apart for certain, since a voucher could show the
        // right name and still belong to the other one.
        EXPECT_EQ(number(QStringLiteral("SELECT PartyID FROM Voucher WHERE VoucherID = ?"), {d.entry}), d.postsTo);
        // Exactly one line is expected on the chosen account. None would mean the posting stayed
        // elsewhere, and two would mean that saving again had added to the old lines instead of
        // replacing them.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {d.entry, d.postsTo}), 1);
    }
    expectBooksBalanced(db());
}

} // namespace
