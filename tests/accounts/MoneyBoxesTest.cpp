// Every box and grid cell of the program that takes a typed amount or rate reads it one way
// (typedAmount): "1,500" is never taken as 1, two pasted cells "1500 300" never as 1500300, "5½" never
// as 5; each is refused with "Enter Valid <field>" and the screen writes nothing and adds no line.
#include "../opd/OpdFixture.h"
#include "Books.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/BillSundries.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmOpeningBalances.h"
#include "accounts/frmPayment.h"
#include "accounts/frmQuickPayment.h"
#include "clinic/ServiceHeads.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmDoctorRateSetting.h"
#include "clinic/frmSeries.h"
#include "clinic/frmServicesHead.h"
#include "clinic/frmTest.h"
#include "company/SchemaCatalogue.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmTreatment.h"
#include "opd/frmOPD.h"
#include "opd/frmOPDBilling.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmPatientEntry22.h"
#include "opd/frmShareReports.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmLogBook.h"
#include "reports/frmOutstanding.h"
#include "reports/frmSimpleInterest.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

#include <functional>

using namespace vantrel;

namespace {

// Figures that the leading-number reading would take as another figure: digits grouped by a comma,
// two cells pasted together, a figure typed in groups, a fraction sign.
const QString kMisread[] = {QStringLiteral("1,500"), QStringLiteral("1500 300"), QStringLiteral("250 00"), QStringLiteral("1500\t300"),
                            QStringLiteral("5½")};

// Adds to the OPD fixture what these runs need: an open register database, one service head, one
// other charge, and stored(), which turns the books into one string that can be compared before
// and after a save.
class MoneyBoxesTest : public OpdFixture {
protected:
    // The base class goes first because the lines below already use home and db(). The register is
    // then created and reopened with the same key, since stored() reads its Printing table. Both
    // masters are saved with an empty HeldRow, meaning a new row, and give their account by name,
    // OPD Income, with no ID.
    void SetUp() override {
        OpdFixture::SetUp();
        const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Register);
        RegisterDb = Database::open(path, QStringLiteral("k"));
        saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("100"));
        BillSundryEntry charge;
        charge.name = QStringLiteral("Oxygen");
        charge.account.name = QStringLiteral("OPD Income");
        saveBillSundry(db(), HeldRow(), charge);
    }
    // RegisterDb is not a member of this class, so it is closed and replaced by an empty Database
    // here; otherwise a later test would start with this test's handle. This comes before the base
    // class tears down its own part.
    void TearDown() override {
        RegisterDb.close();
        RegisterDb = Database();
        OpdFixture::TearDown();
    }

    // What the screens write: the rows of every table a save adds to, the accounts' openings, and
    // the rows staged for a print.
    QString stored() {
        // The snapshot has 16 parts joined by "|": 14 row counts, the account openings and the
        // count of staged print rows. A row count alone does not show a row changed in place,
        // which is why the openings are also taken by value.
        QStringList parts;
        // Transaction carries its own quotes because it is an SQL keyword and the name is pasted
        // straight into the SELECT. A screen that writes to a further table needs that table added
        // here, or its writes go unnoticed.
        for (const char* table : {"Voucher", "Ledger", "Inventory", "\"Transaction\"", "BillSundryTransaction", "BillSundry", "Patient",
                                  "SaleType", "ServiceHead", "Items", "PartyRates", "Account", "Ref", "TimeLine"})
            parts << text(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        // IFNULL matters here: joining a NULL with || gives NULL, and group_concat skips NULLs, so
        // an account with no opening or side would drop out of the string. An account 801 with 500
        // on side D reads "801:500.0D".
        parts << text(QStringLiteral("SELECT group_concat(AccountID || ':' || IFNULL(OpBal, '') || IFNULL(DC, ''), ',') FROM Account"));
        // Printing is in the register, not the company database, so this count goes through the
        // other handle.
        parts << RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toString();
        return parts.join(QLatin1Char('|'));
    }
};

// Finds a child control by objectName at any depth. It uses EXPECT, not ASSERT, because a function
// that returns a value cannot use ASSERT; a missing control is recorded as a failure and null
// comes back.
template <class T>
T* the(QWidget* w, const char* name) {
    auto* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// setText changes the text without moving focus or sending a key, so what a screen does on Enter
// or on leaving the box is not set off here. That is left to the row's take step.
void set(QWidget* w, const char* box, const QString& text) {
    if (auto* b = the<QLineEdit>(w, box)) b->setText(text);
}

// The label is tried first with a plain findChild, since the() would record a failure for a name
// that belongs to a label. This lets one table column name either kind, such as cmdSave or
// lblPost.
void press(QWidget* w, const char* button) {
    // A label that posts is clicked through its link.
    if (auto* l = w->findChild<QLabel*>(QLatin1String(button))) {
        // The signal is raised directly, so the label's handler runs without a mouse position
        // having to fall on the link text.
        emit l->linkActivated(QStringLiteral("#"));
        return;
    }
    auto* b = the<QAbstractButton>(w, button);
    // click() does nothing on a disabled button, so the check reports the button by name instead
    // of leaving only a missing message to explain.
    ASSERT_TRUE(b && b->isEnabled()) << button;
    b->click();
}

// Enter in the named control, as a desk presses it.
void enter(ScreenDriver& d, const char* control) {
    // The key press below names no control, so focus has to be on the right one first. A failed
    // ASSERT leaves only this helper; the caller carries on with the failure recorded.
    ASSERT_TRUE(d.focus(QLatin1String(control))) << control;
    d.press(Qt::Key_Return);
}

// An editable list takes the entry as typed text, whether or not it is listed. A fixed list needs
// a match: findText gives -1 for an unknown entry, and setCurrentIndex(-1) then leaves nothing
// selected.
void choose(QWidget* w, const char* list, const QString& entry) {
    auto* c = the<QComboBox>(w, list);
    if (!c) return;
    if (c->isEditable()) c->setCurrentText(entry);
    else c->setCurrentIndex(c->findText(entry));
}

// Counts the lines of a tree or, failing that, of an EditGrid. With neither, -1 comes back both
// before and after the save and would compare equal, so ADD_FAILURE is what fails the test.
int listRows(QWidget* w, const char* name) {
    if (auto* t = w->findChild<QTreeView*>(QLatin1String(name))) return t->model()->rowCount();
    if (auto* g = w->findChild<EditGrid*>(QLatin1String(name))) return g->Rows();
    ADD_FAILURE() << "no list " << name;
    return -1;
}

// One row of the table below. The last two members have defaults, so a plain box stops after take;
// a row that gives type must also write lines, as nullptr if it has none.
struct MoneyBox {
    const char* screen;
    // Looked up as a control only when type is empty. With type set, as for the grid cells, it is
    // just a label in the failure trace.
    const char* box;      // the box's objectName ("Grid" with the column for a grid cell)
    const char* message;  // what the refusal says
    // Called afresh for each figure, so it must cope with running repeatedly on the same database.
    std::function<QWidget*()> open;                      // the screen, filled but for the box
    std::function<void(QWidget*, ScreenDriver&)> take;   // what takes the typed figure in
    const char* lines = nullptr;                         // a list the figure would have added a line to
    std::function<void(QWidget*, const QString&)> type = {};  // how the figure gets into the box; default: setText
};

TEST_F(MoneyBoxesTest, EveryTypedAmountRefusesAFigureReadAsAnotherAndWritesNothing) {
    // Builds a take step that presses one button. Only the pointer is captured, which is sound
    // because the names passed in are string literals. The button is whichever one reads the
    // figure, so it may be cmdAdd, cmdNew or cmdOK.
    const auto save = [](const char* button) { return [button](QWidget* w, ScreenDriver&) { press(w, button); }; };
    // The control that gets Enter need not be the box under test: a wrong txtQty, for example, is
    // refused on Enter in txtPrice.
    const auto enterIn = [](const char* control) { return [control](QWidget*, ScreenDriver& d) { enter(d, control); }; };
    const auto seriesScreen = [] {
        auto* w = Screens::get<frmSeries>();
        // The same button is pressed twice in a run: here before the name is typed, and again by
        // save("cmdAdd") once the bad figure is in. The second press is the one that must be
        // refused.
        press(w, "cmdAdd");
        set(w, "txtSeriesName", QStringLiteral("Review"));
        return static_cast<QWidget*>(w);
    };
    // Name and order number are filled in so that the cost is the figure left to object to.
    const auto testScreen = [] {
        auto* w = Screens::get<frmTest>();
        press(w, "cmdAdd");
        set(w, "txtTestName", QStringLiteral("CBC"));
        set(w, "txtOrderNo", QStringLiteral("1"));
        return static_cast<QWidget*>(w);
    };
    // Serves two rows, the default value and the percentage; in each run the other box stays as
    // the screen opened it.
    const auto sundryScreen = [] {
        auto* w = Screens::get<frmBillSundry>();
        press(w, "cmdNew");
        set(w, "txtBillSundryName", QStringLiteral("Service Tax"));
        return static_cast<QWidget*>(w);
    };
    // Returns an opener for a given amount. The row that tests txtAmount passes "" because the
    // loop overwrites it; the expenses row passes "100", so the amount is good and the refusal has
    // to come from txtDiscountAmount.
    const auto bankEntry = [](const char* amount) {
        return [amount] {
            auto* w = Screens::get<frmBankEntry>();
            set(w, "txtAmount", QLatin1String(amount));
            // A kind that posts expenses, a party chosen: the expenses are read after the party and the bank.
            w->findChild<QComboBox*>(QStringLiteral("cboEntryType"))->setCurrentText(QStringLiteral("Online Transfer"));
            w->LoadAllAccount();
            return static_cast<QWidget*>(w);
        };
    };
    // Works like bankEntry: "" when the amount itself is tested, "100" when the discount is, so
    // that only one of the two figures is bad.
    const auto quickEntry = [](const char* amount) {
        return [amount] {
            auto* w = Screens::get<frmQuickPayment>();
            set(w, "txtAmount", QLatin1String(amount));
            return static_cast<QWidget*>(w);
        };
    };
    // The fee is "" for the row that overwrites it and "200" for the discount row, which needs a
    // readable fee beside the bad discount.
    const auto opdVisit = [](const char* fee) {
        return [fee] {
            auto* w = Screens::get<frmOPD>();
            set(w, "txtPatientName", QStringLiteral("Asha"));
            set(w, "txtAmount", QLatin1String(fee));
            return static_cast<QWidget*>(w);
        };
    };
    const auto opdSave = [](QWidget* w, ScreenDriver& d) {
        // Focus is moved through the three number boxes in turn before the save, so what the
        // screen does on entering or leaving them has happened by then.
        for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) ASSERT_TRUE(d.focus(QLatin1String(box)));
        // The handler is called by name and, on the same thread, runs before this returns, so its
        // message is there to check. The compiler does not check the name: after a rename no
        // refusal would appear and the message check would fail.
        QMetaObject::invokeMethod(w, "cmdSave_Click");
    };
    // Nothing is filled in, so the rows that use it expect the bad figure's message as the last
    // one shown even though the rest of the consultation is as it opened.
    const auto consultation = [] { return static_cast<QWidget*>(Screens::get<frmPatientEntry>()); };
    const auto consultation22 = [] {
        auto* w = Screens::get<frmPatientEntry22>();
        press(w, "cmdNew");
        // The brackets are part of the control's objectName; findChild compares the whole text.
        press(w, "cmdVisit(2)");
        return static_cast<QWidget*>(w);
    };
    // A bill line typed whole, but for the box under test.
    const auto billLine = [](std::function<QWidget*()> screen) {
        // The opener is captured by copy because the returned function outlives the argument. It
        // opens the screen and then fills in the line.
        return [screen] {
            QWidget* w = screen();
            // The figures agree with each other: 1 at 100 is 100, less 0 discount, leaving 100.
            // The loop then overwrites one of them, so that box alone is at fault.
            const std::pair<const char*, const char*> typed[] = {{"txtQty", "1"},          {"txtPrice", "100"},       {"txtBasicAmount", "100"},
                                                                 {"txtDiscountRate", "0"}, {"txtDiscountAmt", "0"}, {"txtSubTotal", "100"}};
            for (const auto& [box, text] : typed) set(w, box, QLatin1String(text));
            return w;
        };
    };
    // Used bare for the charge amount and wrapped in billLine for the boxes of a bill line.
    const auto opdBill = [] { return static_cast<QWidget*>(Screens::get<frmOPDBilling>()); };
    const auto treatment = [] {
        auto* w = Screens::get<frmTreatment>();
        press(w, "cmdNew");
        return static_cast<QWidget*>(w);
    };
    // Two Enters, on the charge name and then on the amount. The bad figure is already in
    // txtAmount before the first, and the second is expected to refuse it and leave Lv2 as it was.
    const auto charge = [](QWidget*, ScreenDriver& d) {
        enter(d, "cboBillSundryName");
        enter(d, "txtAmount");
    };
    const auto admission = [] { return static_cast<QWidget*>(Screens::get<frmAdmission>()); };
    // A patient and a slip number named and a bank account offered to the payments, which the save
    // checks before it reads an amount.
    const auto discharge = [this] {
        // This opener runs 35 times, 7 boxes by 5 figures, on one database, so the account is
        // added only when group 28 has none. It is added before the snapshot is taken, so the
        // Account count does not see it as a write by the screen.
        if (count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 28")) == 0)
            account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Card Bank"), 28, 0,
                    QStringLiteral("D"), 0);
        auto* w = Screens::get<frmDischarge>();
        press(w, "cmdNew");
        // Puts the text in the box as if typed; no entry is picked from the list.
        w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setEditText(QStringLiteral("7 - Asha"));
        set(w, "txtPurchaseBillNo", QStringLiteral("1"));
        return static_cast<QWidget*>(w);
    };
    const auto outstanding = [] {
        auto* w = Screens::get<frmOutstanding>();
        press(w, "cmdReceivable");
        return static_cast<QWidget*>(w);
    };
    const auto interest = [] {
        auto* w = Screens::get<frmSimpleInterest>();
        choose(w, "cboAccountName", QStringLiteral("Cash"));
        return static_cast<QWidget*>(w);
    };
    const auto cumulative = [] {
        auto* w = Screens::get<frmIntrestCalculation>();
        choose(w, "cboAccountName", QStringLiteral("Cash"));
        return static_cast<QWidget*>(w);
    };
    const auto logBook = [] {
        auto* w = Screens::get<frmLogBook>();
        choose(w, "cboAccountName", QStringLiteral("Cash"));
        // setChecked sets the state without a click, so the button ends up on whatever it was
        // before; the two rate boxes are then tested with it on.
        the<QAbstractButton>(w, "cmdInterest")->setChecked(true);
        return static_cast<QWidget*>(w);
    };
    // The rate of 10 is for the txtV2 row, which needs a readable share rate. The
    // txtCommissionRate row overwrites it with the bad figure.
    const auto shares = [] {
        auto* w = Screens::get<frmProfitReport>();
        set(w, "txtCommissionRate", QStringLiteral("10"));
        return static_cast<QWidget*>(w);
    };
    // Makes the type step for a grid cell, since set() only reaches line edits. Columns 5 and 6
    // are used below for the debit and credit balances.
    const auto openingCell = [](int column) {
        return [column](QWidget* w, const QString& typed) {
            auto* grid = the<EditGrid>(w, "Grid");
            // Row 0 is written next, so the grid must have listed at least one account.
            ASSERT_GT(grid->Rows(), 0);
            grid->setCellText(0, column, typed);
        };
    };

    // One row for each box, so a screen with several boxes appears several times and the message
    // tells them apart, as with "Card Amt. 1" and "Card Amt. 2" on frmDischarge. Messages are
    // compared letter for letter, spelling included, so rewording one on a screen means changing
    // it here too. A new box that takes an amount or rate needs its own row.
    const std::vector<MoneyBox> boxes = {
        // Clinic masters: the figure each visit, bill line and treatment line proposes.
        {"frmSeries", "txtCharges", "Enter Valid Charges", seriesScreen, save("cmdAdd")},
        {"frmServicesHead", "txtCharges", "Enter Valid Charges",
         [] {
             auto* w = Screens::get<frmServicesHead>();
             set(w, "txtServiceName", QStringLiteral("Plaster"));
             return static_cast<QWidget*>(w);
         },
         save("cmdSave")},
        {"frmTest", "txtCost", "Enter Valid Cost", testScreen, save("cmdAdd")},
        {"frmDoctorRateSetting", "txtCost", "Enter Valid Charges", [] { return static_cast<QWidget*>(Screens::get<frmDoctorRateSetting>()); },
         save("cmdSave")},
        {"frmDoctorRateSetting", "txtShareAmt", "Enter Valid Share Amt",
         [] { return static_cast<QWidget*>(Screens::get<frmDoctorRateSetting>()); }, save("cmdSave")},
        {"frmDoctor", "txtCommissionRate", "Enter Valid Comm. %",
         [] {
             auto* w = Screens::get<frmDoctor>();
             set(w, "txtDoctorName", QStringLiteral("Dr. Sen"));
             return static_cast<QWidget*>(w);
         },
         save("cmdSave")},
        // Accounting masters and vouchers.
        {"frmBillSundry", "txtPercentage", "Enter Valid Default Value", sundryScreen, save("cmdNew")},
        {"frmBillSundry", "txtApplyOnPercentage", "Enter Valid Percentage", sundryScreen, save("cmdNew")},
        {"frmAccounts", "txtOPBal", "Enter Valid Opening Balance",
         [] {
             auto* w = Screens::get<frmAccounts>();
             press(w, "cmdAdd");
             set(w, "txtAccountName", QStringLiteral("Ramesh"));
             return static_cast<QWidget*>(w);
         },
         save("cmdAdd")},
        {"frmOpeningBalances", "Grid (Dr. Balance)", "Enter Valid Dr. Balance",
         [] { return static_cast<QWidget*>(Screens::get<frmOpeningBalances>()); }, save("cmdSave"), nullptr, openingCell(5)},
        {"frmOpeningBalances", "Grid (Cr. Balance)", "Enter Valid Cr. Balance",
         [] { return static_cast<QWidget*>(Screens::get<frmOpeningBalances>()); }, save("cmdSave"), nullptr, openingCell(6)},
        {"frmBankEntry", "txtAmount", "Enter Valid Amount", bankEntry(""), save("cmdSave")},
        {"frmBankEntry", "txtDiscountAmount", "Enter Valid Expenses", bankEntry("100"), save("cmdSave")},
        {"frmPayment", "txtAmount", "Enter Valid Amount", [] { return static_cast<QWidget*>(Screens::get<frmPayment>()); },
         enterIn("cboShortNarration"), "Lvw1"},
        {"frmQuickPayment", "txtAmount", "Enter Valid Amount", quickEntry(""), save("cmdSave")},
        {"frmQuickPayment", "txtDiscountAmount", "Enter Valid Discount Amount", quickEntry("100"), save("cmdSave")},
        // OPD: the visit, the consultation's services and payment, the bill's lines and charges.
        {"frmOPD", "txtAmount", "Enter Valid Charges", opdVisit(""), opdSave},
        {"frmOPD", "txtDiscount", "Enter Valid Discount", opdVisit("200"), opdSave},
        {"frmPatientEntry", "txtAmount", "Enter Valid Amount", consultation, enterIn("txtAmount"), "LvTransaction"},
        {"frmPatientEntry", "txtDiscountPercentage", "Enter Valid Discount Percentage", consultation, save("cmdSave")},
        {"frmPatientEntry", "txtDiscountAmt", "Enter Valid Discount Amount", consultation, save("cmdSave")},
        {"frmPatientEntry", "txtCashAmt", "Enter Valid Cash Amt.", consultation, save("cmdSave")},
        {"frmPatientEntry", "txtCardAmt", "Enter Valid Card Amt. 1", consultation, save("cmdSave")},
        {"frmPatientEntry", "txteWalletAmt", "Enter Valid eWallet Amt", consultation, save("cmdSave")},
        {"frmPatientEntry", "txtChequeAmt", "Enter Valid Cheque Amt", consultation, save("cmdSave")},
        {"frmPatientEntry", "txtCreditAmt", "Enter Valid Credit Amt", consultation, save("cmdSave")},
        {"frmPatientEntry22", "txtAmount", "Enter Valid Amount", consultation22, enterIn("txtAmount"), "LvTransaction"},
        {"frmPatientEntry22", "txtCashAmt", "Enter Valid Cash Amt.", consultation22, save("cmdNew")},
        {"frmPatientEntry22", "txtDiscountAmt", "Enter Valid Discount Amount", consultation22, save("cmdNew")},
        {"frmOPDBilling", "txtQty", "Enter Valid Qty", billLine(opdBill), enterIn("txtPrice"), "Lv1"},
        {"frmOPDBilling", "txtPrice", "Enter Valid Rate", billLine(opdBill), enterIn("txtPrice"), "Lv1"},
        {"frmOPDBilling", "txtBasicAmount", "Enter Valid Basic Amt.", billLine(opdBill), enterIn("txtDiscountRate"), "Lv1"},
        {"frmOPDBilling", "txtDiscountRate", "Enter Valid Dis. %", billLine(opdBill), enterIn("txtDiscountRate"), "Lv1"},
        {"frmOPDBilling", "txtDiscountAmt", "Enter Valid Dis. Amt.", billLine(opdBill), enterIn("txtSubTotal"), "Lv1"},
        {"frmOPDBilling", "txtSubTotal", "Enter Valid Net Amt", billLine(opdBill), enterIn("txtSubTotal"), "Lv1"},
        {"frmOPDBilling", "txtAmount", "Enter Valid Amount", opdBill, charge, "Lv2"},
        {"frmProfitReport", "txtCommissionRate", "Enter Valid P Share (%)", shares, save("cmdOK"), "LV1"},
        {"frmProfitReport", "txtV2", "Enter Valid Total Share", shares, save("lblPost")},
        // IPD: the admission's package, the treatment bill, the discharge's settlement.
        {"frmAdmission", "txtAmount", "Enter Valid Package Amt", admission, save("cmdSave")},
        {"frmAdmission", "txtDsicountPercentage", "Enter Valid Discount (%)", admission, save("cmdSave")},
        {"frmAdmission", "txtDicsountAmt", "Enter Valid Dis. Amt", admission, save("cmdSave")},
        {"frmAdmission", "txtNetAmt", "Enter Valid Net Amount", admission, save("cmdSave")},
        {"frmAdmission", "txtAdvance", "Enter Valid Advance", admission, save("cmdSave")},
        {"frmAdmission", "txtBalAmt", "Enter Valid Balance Amt", admission, save("cmdSave")},
        {"frmTreatment", "txtPrice", "Enter Valid Rate", billLine(treatment), enterIn("txtPrice"), "Lv1"},
        {"frmTreatment", "txtSubTotal", "Enter Valid Net Amt", billLine(treatment), enterIn("txtSubTotal"), "Lv1"},
        {"frmTreatment", "txtAmount", "Enter Valid Amount", treatment, charge, "Lv2"},
        {"frmDischarge", "txtDiscount", "Enter Valid Discount Amt", discharge, save("cmdNew")},
        {"frmDischarge", "txtCashAmt", "Enter Valid Cash Amt.", discharge, save("cmdNew")},
        {"frmDischarge", "txtCardAmt", "Enter Valid Card Amt. 1", discharge, save("cmdNew")},
        {"frmDischarge", "txtCardAmt2", "Enter Valid Card Amt. 2", discharge, save("cmdNew")},
        {"frmDischarge", "txteWalletAmt", "Enter Valid eWallet Amt", discharge, save("cmdNew")},
        {"frmDischarge", "txtChequeAmt", "Enter Valid Cheque Amt", discharge, save("cmdNew")},
        {"frmDischarge", "txtBalanceAmt1", "Enter Valid Final Balance Amount", discharge, save("cmdNew")},
        // Reports that take an amount or a rate typed.
        {"frmOutstanding", "txtMin", "Enter Valid Show Amount Less than", outstanding, save("cmdOK")},
        {"frmOutstanding", "txtMax", "Enter Valid Show Amount Grater than", outstanding, save("cmdOK")},
        {"frmSimpleInterest", "txtInterestRate", "Enter Valid Dr. Interest %", interest, save("cmdOK"), "lv1"},
        {"frmSimpleInterest", "txtInterestRate1", "Enter Valid Cr. Interest %", interest, save("cmdOK"), "lv1"},
        {"frmIntrestCalculation", "txtInterestRate", "Enter Valid Dr. Interest %", cumulative, save("cmdOK"), "lv1"},
        {"frmIntrestCalculation", "txtInterestRate1", "Enter Valid Cr. Interest %", cumulative, save("cmdOK"), "lv1"},
        {"frmLogBook", "txtInterestRate", "Enter Valid Dr. Interest %", logBook, save("cmdOK")},
        {"frmLogBook", "txtInterestRate1", "Enter Valid Cr. Interest %", logBook, save("cmdOK")},
        {"frmCapitalLedger", "txtGrossProfit", "Enter Valid Gross Profit",
         [] { return static_cast<QWidget*>(Screens::get<frmCapitalLedger>()); }, save("cmdOK"), "Lv1"},
    };
    // 5 figures by 63 rows makes 315 runs, each with a newly opened screen and its own dialog
    // record, on a database they share. A write let through in one run would therefore still be
    // there for the next.
    for (const QString& typed : kMisread) {
        for (const MoneyBox& b : boxes) {
            SCOPED_TRACE(std::string(b.screen) + " " + b.box + " \"" + typed.toStdString() + "\"");
            // Created before the screen opens, so messages raised by the opener land in it as
            // well.
            DialogScript shown;
            QWidget* w = b.open();
            ASSERT_NE(w, nullptr);
            ScreenDriver d(w);
            // Qt gives keyboard focus only within the active window, and the steps that press
            // Enter depend on it.
            ASSERT_TRUE(d.active());
            // An empty std::function tests false, so rows without a type step fall back to
            // setText.
            if (b.type) b.type(w, typed);
            else set(w, b.box, typed);
            // Taken after opening and typing, so rows the opener adds are part of the starting
            // point and only what the take step writes can make a difference.
            const QString before = stored();
            const int lines = b.lines ? listRows(w, b.lines) : 0;
            // Drops messages from opening and typing, so the text checked below can only come from
            // the take step.
            shown.shown.clear();
            b.take(w, d);
            // Only the last message is compared; the full list is printed on failure, which shows
            // whether another check spoke instead. A figure that was accepted fails here for want
            // of the refusal.
            EXPECT_EQ(shown.lastText(), QLatin1String(b.message)) << shown.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(stored(), before);
            if (b.lines) {
                // Catches a line added on screen but not yet saved, which the database snapshot
                // cannot show.
                EXPECT_EQ(listRows(w, b.lines), lines);
            }
            // Closed within the run so that the next row for the same screen starts from its own
            // opener and not from this bad figure.
            Screens::close(w);
        }
    }
    // A last check over the whole set of runs: the ledger must still balance after the refused
    // saves.
    expectBooksBalanced(db());
}

} // namespace
