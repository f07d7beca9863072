// The menu bar of the main window: every entry with its stored caption, key and the screen it shows.
#include "app/MDIForm1.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Refused.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "users/Rights.h"

#include <QHash>
#include <QSet>

namespace vantrel {

// The list is built on the first call and the same vector is handed out from then on, so callers
// may keep the reference. An entry's parent field has to match one of these names letter for
// letter. "Reportmenu" is also compared literally when the screens' rights are worked out: renamed
// here and in the entries alone, its screens would no longer ask the display right.
const std::vector<TopMenu>& mainMenus() {
    static const std::vector<TopMenu> menus = {
        {"File", "&Company"},         {"mnuAdministration", "M&asters"}, {"mnuTransaction", "&Entries"},
        {"Reportmenu", "&Display"},   {"mnuUtilities", "&Utilities"},    {"mnuhelp", "&Help"},
    };
    return menus;
}

// A row's parent is either a top menu or another row: mnuSep78232 and mnuAccountBooks are entries
// themselves and hold further entries. Names must be unique, since the rights table looks up
// parents by name and a second row with the same name would replace the first one's parent. Rows
// with five values leave the three kind fields at their empty defaults. Several rows may share a
// screen and differ only in kind: Payment, Receipt, Contra and Journal all show frmPayment.
const std::vector<MenuEntry>& mainMenuEntries() {
    static const std::vector<MenuEntry> entries = {
        // Company
        {"File", "mnucomanybar", "{SIDEBAR:TEXT|CAPTION:Company|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:155|Gradient}", "", ""},
        {"File", "Open", "{IMG:2}&Open", "", "frmCompanyList"},
        {"File", "backup", "{IMG:3}&Backup", "", "frmBackup"},
        {"File", "mnudelcompany", "Delete Company", "", "frmDeleteCompany"},
        {"File", "Exit", "{IMG:6}E&xit", "", "frmCompanyList"},
        // Masters
        {"mnuAdministration", "mnumastervar", "{SIDEBAR:TEXT|CAPTION:Masters|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:255|Gradient}", "", ""},
        {"mnuAdministration", "Account", "{IMG:6}&Account", "", "frmAddressBook"},
        {"mnuAdministration", "mnuaccountgroup", "{IMG:7}Account Group", "", "frmAccountsGroup"},
        {"mnuAdministration", "mnuline12", "-", "", ""},
        {"mnuAdministration", "mnuMedicine", "Medicine", "Ctrl+M", "frmItems"},
        {"mnuAdministration", "mnuItemCompany", "Medicine Company", "", "frmItemCompany"},
        {"mnuAdministration", "mnuDoctor", "Doctor", "Ctrl+D", "frmDoctorList"},
        {"mnuAdministration", "mnuTest", "{IMG:8}Test", "", "frmTest"},
        {"mnuAdministration", "mnuWard", "Ward Master", "", "frmWard"},
        {"mnuAdministration", "mnuBedMaster", "Bed Master", "", "frmBed"},
        {"mnuAdministration", "mnuBillSundry", "Other Charges", "", "frmBillSundry"},
        {"mnuAdministration", "mnuServices", "Services", "", "frmServicesHead"},
        {"mnuAdministration", "mnuSeries", "Series", "", "frmSeries"},
        {"mnuAdministration", "mnuShortCodes", "Short Codes", "", "frmShortCodes"},
        {"mnuAdministration", "mnuSep12", "-", "", ""},
        {"mnuAdministration", "mnuuser", "User", "", "frmUsers"},
        {"mnuAdministration", "mnuPosition", "User Profile", "", "frmPosition"},
        {"mnuAdministration", "mnucommpanyinfo", "Company Info.", "", "frmCompany"},
        {"mnuAdministration", "mnuCloseCompany", "Close Company", "", ""},
        {"mnuAdministration", "mnumun", "-", "", ""},
        // Entries
        {"mnuTransaction", "mnuentrybar", "{SIDEBAR:TEXT|CAPTION:Transactions|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", ""},
        {"mnuTransaction", "mnuSepMultiVat", "-Clinic Management", "", ""},
        {"mnuTransaction", "mnuOPD", "{IMG:50}&O.P.D ", "Ctrl+O", "frmOPD"},
        {"mnuTransaction", "mnuOPDBilling", "O.P.D Billing", "", "frmOPDBilling"},
        {"mnuTransaction", "mnuPatientEntry", "Patient Entry", "Ctrl+P", "frmPatientEntry"},
        {"mnuTransaction", "mnuSep16", "-IPD Record", "", ""},
        {"mnuTransaction", "mnuPatientAdmit", "Patient Admission", "Ctrl+A", "frmAdmissionList"},
        {"mnuTransaction", "mnuDailyCharges", "Route Treatment", "Ctrl+T", "frmTreatmentRegister"},
        {"mnuTransaction", "mnuDischarge", "Discharge Summary", "Ctrl+S", "frmDischargeList"},
        {"mnuTransaction", "mnuAppointment", "Appointment", "", "frmAppointment"},
        {"mnuTransaction", "mnuSep15", "-", "", ""},
        {"mnuTransaction", "mnuQuickPayment", "{IMG:28}&Quick Payment", "F5", "frmQuickPayment", "QUICK PAYMENT", "QUICK PAYMENT", "Quick Payment"},
        {"mnuTransaction", "mnuQuickReceipt", "{IMG:26}Q&uick Receipt", "F6", "frmQuickPayment", "QUICK RECEIPT", "QUICK RECEIPT", "Quick Receipt"},
        {"mnuTransaction", "mnuJournal", "&Journal", "F7", "frmPayment", "JOURNAL", "JOURNAL", "Journal"},
        {"mnuTransaction", "mnubankentry", "&Bank Entry", "Ctrl+N", "frmBankEntry"},
        {"mnuTransaction", "mnuSep78232", "Finanacial &Accounting", "", ""},
        {"mnuSep78232", "mnuFinAcc", "{SIDEBAR:TEXT|CAPTION:Financial|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", ""},
        {"mnuSep78232", "mnuPayment", "Payment", "", "frmPayment", "PAYMENT", "PAYMENT", "Payment"},
        {"mnuSep78232", "mnuReceipt", "Receipt", "", "frmPayment", "RECEIPT", "RECEIPT", "Receipt"},
        {"mnuSep78232", "mnuContra", "&Contra", "", "frmPayment", "CONTRA", "CONTRA", "Contra"},
        {"mnuTransaction", "mins", "-", "", ""},
        // Display
        {"Reportmenu", "mnurebar", "{SIDEBAR:TEXT|CAPTION:Reports|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:255|Gradient}", "", ""},
        {"Reportmenu", "mnufinalreoport", "-Final Accounts", "", ""},
        {"Reportmenu", "mnuFinal(0)", "&Balance Sheet", "", "frmBalanceSheet"},
        {"Reportmenu", "mnuFinal(1)", "&Profit && Loss", "", "frmProfitLoss"},
        {"Reportmenu", "mnuFinal(2)", "&Trading Account", "", "frmTradingAccount"},
        {"Reportmenu", "mnuFinal(4)", "Depriciation Chart", "", "frmDepriciation"},
        {"Reportmenu", "mnuTrial", "Trial Balance", "", "frmTrial"},
        {"Reportmenu", "mnuoutstadinh", "Outstanding Analysis", "Ctrl+Y", "frmOutstanding"},
        {"Reportmenu", "Mnu12", "-Entry Registers-", "", ""},
        {"Reportmenu", "mnuOPDRegister", "O.P.D Register", "", "frmTransactionRegister"},
        {"Reportmenu", "mnuOPDBillRegister", "O.P.D Billing Register", "", "frmOPDBillRegister"},
        {"Reportmenu", "mnuPatientEntryRegister", "Patient Entry Register", "", "frmPatientEntryRegister"},
        {"Reportmenu", "mnuProfitReport", "Doctor Commission % Report", "", "frmProfitReport"},
        {"Reportmenu", "mnuCommissionReport", "Doctor Sharing Report", "", "frmCommissionReport"},
        {"Reportmenu", "mnuDoctorShareSummary", "Doctor Sharing Summary", "", "frmDoctorCommissionSummary"},
        {"Reportmenu", "mmmmm", "-Financial Accounting-", "", ""},
        {"Reportmenu", "mnudaybook", "Day Book", "Ctrl+E", "frmDayBook"},
        {"Reportmenu", "mnudaybookcashbook", "Day Book Cum Cash Book", "Ctrl+B", "frmDayBookDetailed"},
        {"Reportmenu", "mnuLogBook", "L&og Book", "Ctrl+L", "frmLogBook"},
        {"Reportmenu", "mnuCashBankBook", "Cash/Bank &Book", "Ctrl+K", "frmCashBankBook"},
        {"Reportmenu", "mnucashbooksummary", "Cash Book Summary", "", "frmCashBookSummary"},
        {"Reportmenu", "mnuMonthlySummary", "&Monthly Summary", "", "frmMonthlySummary"},
        {"Reportmenu", "mnuAccountBooks", "&Account Books", "", ""},
        {"mnuAccountBooks", "mnuAB(0)", "{SIDEBAR:TEXT|CAPTION:Account Books|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", ""},
        {"mnuAccountBooks", "mnuAB(1)", "Quick Payment Register", "", "frmQuickPaymentRegister", "QUICK PAYMENT", "QUICK PAYMENT REGISTER", ""},
        {"mnuAccountBooks", "mnuAB(2)", "Quick Receipt Register", "", "frmQuickPaymentRegister", "QUICK RECEIPT", "QUICK RECEIPT REGISTER", ""},
        {"mnuAccountBooks", "mnuAB(4)", "-", "", ""},
        {"mnuAccountBooks", "mnuAB(5)", "Payment Register", "", "frmPaymentRegister", "PAYMENT REGISTER", "PAYMENT REGISTER", ""},
        {"mnuAccountBooks", "mnuAB(6)", "Receipt Register", "", "frmPaymentRegister", "RECEIPT REGISTER", "RECEIPT REGISTER", ""},
        {"mnuAccountBooks", "mnuAB(7)", "Journal Register", "", "frmPaymentRegister", "JOURNAL REGISTER", "JOURNAL REGISTER", ""},
        {"mnuAccountBooks", "mnuAB(8)", "Contra Register", "", "frmPaymentRegister", "CONTRA REGISTER", "CONTRA REGISTER", ""},
        {"mnuAccountBooks", "mnuAB(11)", "-", "", ""},
        {"mnuAccountBooks", "mnuAB(12)", "Continuous Ledger", "", "frmContinueLedger"},
        {"mnuAccountBooks", "mnuAB(13)", "Bank Entry Register", "", "frmBankEntryRegister"},
        {"mnuAccountBooks", "mnuAB(18)", "&Group Ledger", "", "frmGroupLedger"},
        {"Reportmenu", "mnuVisitRegister", "Visit Register", "", "frmVisitRegister1"},
        {"Reportmenu", "mnuWardReport", "Ward Report", "", "frmWardReport"},
        {"Reportmenu", "mnuPatientBook", "Patient Book", "", "frmPatientBook"},
        // Utilities
        {"mnuUtilities", "mnuSBar6", "{SIDEBAR:TEXT|CAPTION:Tool|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}", "", ""},
        {"mnuUtilities", "mnuReportBuilderTool", "Report Builder Tool", "", "frmDesign"},
        {"mnuUtilities", "mnuReminders", "Reminders", "Ctrl+Shift+F8", "frmAppts"},
        {"mnuUtilities", "mnuSchedular", "Schedular", "Ctrl+F8", "frmCalMnth"},
        {"mnuUtilities", "mnuAdditionalFields", "Additional Fields", "", "frmAdditional"},
        {"mnuUtilities", "mnuDoctorRateSetting", "Doctor Wise OPD Rate Setting", "", "frmDoctorRateSetting"},
        {"mnuUtilities", "mnuOptions", "{IMG:61}&Options", "", "frmOptions"},
        {"mnuUtilities", "mnuVoucherNumbering", "Voucher Numbering", "", "frmVoucherNumbering"},
        {"mnuUtilities", "mnuResetFinancialYear", "Reset Financial Year", "", "frmResetFinancialYear"},
        {"mnuUtilities", "mnuCalculator", "{IMG:8}&Calculator", "F11", "frmCalculator"},
        // Help
        {"mnuhelp", "mnuheoc", "{SIDEBAR:TEXT|CAPTION:Help|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:255|Gradient}", "", ""},
        {"mnuhelp", "mnuTimeline", "Timeline - (User Activity Report)", "", "frmTimeline"},
        {"mnuhelp", "mnusmstemplate", "SMS Templates", "", "frmSMSTemplate"},
        {"mnuhelp", "mnuremive", "{IMG:21}Remove Null", "", "frmRemoveNull"},
        {"mnuhelp", "mnuabout", "{IMG:22}&About", "", ""},
    };
    return entries;
}

namespace {

// None means the screen opens without asking anything. The other two values each lead to a check
// of the logged-in position, made at the moment a screen is asked for.
enum class MenuRight { None, DisplayReports, SuperUser };

// The right each screen's menu stands for; a screen that some entry of another menu also shows
// stands for none.
const QHash<QString, MenuRight>& screenRights() {
    // The lambda runs once, on the first call, and later calls only read the finished hash. The
    // table therefore follows the menu rows by itself: a new row under the Display menu puts its
    // screen behind the display right with no further change here.
    static const QHash<QString, MenuRight> rights = [] {
        // Maps each entry to its holder. The top menus are not entries, so they are values here
        // but not keys, and that is what ends the climb in topOf.
        QHash<QString, QString> parentOf;
        for (const MenuEntry& e : mainMenuEntries()) parentOf.insert(QString::fromLatin1(e.name), QString::fromLatin1(e.parent));
        // Climbs from a menu name to the top menu above it. For Journal Register the climb starts
        // at its parent mnuAccountBooks, finds Reportmenu, and stops there because Reportmenu has
        // no parent of its own. A row that named itself or one of its own descendants as parent
        // would make this loop run forever.
        auto topOf = [&](QString name) {
            while (parentOf.contains(name)) name = parentOf.value(name);
            return name;
        };
        QHash<QString, MenuRight> out;
        // Screens that at least one row shows without a right. They are gathered apart from the
        // result because a later row can open a screen that an earlier row has already put in it.
        QSet<QString> open;
        for (const MenuEntry& e : mainMenuEntries()) {
            // Bars, separators, sub-menus and entries such as Close Company show no screen and
            // have no right to work out. The test reads the first character, so a row must hold an
            // empty string here and not a null pointer.
            if (!*e.screen) continue;
            const QString screen = QString::fromLatin1(e.screen);
            MenuRight r = MenuRight::None;
            // Tested by entry name and ahead of the menu, because User Profile sits under Masters:
            // by its menu alone it would come out as None and frmPosition would open for everyone.
            if (qstrcmp(e.name, "mnuPosition") == 0) r = MenuRight::SuperUser;
            else if (topOf(QString::fromLatin1(e.parent)) == QLatin1String("Reportmenu")) r = MenuRight::DisplayReports;
            // A screen shown by several rows of the Display menu, as frmPaymentRegister is by
            // four, is simply inserted again with the same right. The check against the open set
            // covers the case where the unrestricted row came first.
            if (r == MenuRight::None) open.insert(screen);
            else if (!open.contains(screen)) out.insert(screen, r);
        }
        // Covers the opposite order. If a Display row put a screen into the result and a later
        // Utilities row showed it too, the screen would be in both collections, and this pass
        // takes it out. With both steps the order of the rows does not change which screens end up
        // open.
        for (const QString& screen : open) out.remove(screen);
        return out;
    }();
    return rights;
}

} // namespace

// Installs a function that gets a screen's name and answers whether it may open.
// Session.LoginUserPosition and CompanyDb are read inside it on each call and not captured here,
// so a different login is judged by its own position without setting the gate again.
void guardScreensByTheirMenus() {
    Screens::setGate([](const QString& name) {
        // A name outside the table counts as None. This matters for screens that no menu row
        // shows, such as frmLogin, frmSplash and the dashboard frmCalender, and for
        // frmCompanyList, which has to open before anyone has logged in: they pass without a look
        // at the session or the database.
        const MenuRight right = screenRights().value(name, MenuRight::None);
        if (right == MenuRight::None) return true;
        // Starts as refused and turns true only when a check says so. If reading the right itself
        // throws, the assignment does not happen and the screen stays shut. It is declared outside
        // the guarded block so that the answer outlives it.
        bool allowed = false;
        runGuarded([&] {
            if (right == MenuRight::SuperUser) {
                allowed = isSuperUser(Session.LoginUserPosition);
                // The exception carries the words of the refusal out of the guarded block; the
                // answer is already false at this point. A plain return would keep the screen shut
                // but leave the user without a reason.
                if (!allowed) throw Refused(QStringLiteral("You are not Allowed"));
            } else {
                // This right is looked up in the company's database for the position, while the
                // super user check needs the position alone. Opening the Journal Register comes
                // this way: frmPaymentRegister stands in the table as DisplayReports.
                allowed = mayDisplayReports(CompanyDb, Session.LoginUserPosition);
                if (!allowed) throw Refused(QStringLiteral("You have no right to display reports"));
            }
        });
        return allowed;
    });
}

} // namespace vantrel
