/*
 * Takes the details of a new company, checks them, creates the company and makes it the one in
 * use. The constructor has the build methods make the controls group by group, then proposes a
 * financial year, a data root and a country, and after that connects signals and keys. Keys and
 * focus changes lead to small helpers that complete a state's name, fill in its code and fit
 * captions to the country. The create button copies the controls once into a NewCompany, which
 * then goes through check, creation and closing message. Closing the window brings back the
 * company list unless the application is shutting down.
 */
#include "company/frmCreateCompany.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/EntryBehaviours.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/CompanyFiles.h"
#include "company/CountryLists.h"
#include "company/frmCompanyList.h"
#include "platform/Names.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vantrel {

// The date passed in serves only to propose the financial year. The build methods have to run
// before proposeOpening, which writes into the date pickers, the country box and the captions they
// create.
frmCreateCompany::frmCreateCompany(QWidget* parent, const QDate& today) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCreateCompany"));
    setWindowTitle(QStringLiteral("CREATE COMPANY"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    auto* heading = namedLabel(this, QStringLiteral("lblHeading"), QStringLiteral("Create a New Organization"));
    heading->setStyleSheet(QStringLiteral("background:#1f3a60; color:white; font-size:14pt; font-weight:bold; padding:4px;"));
    root->addWidget(heading);
    lblDataPath = namedLabel(this, QStringLiteral("lblDataPath"), QString());
    root->addWidget(lblDataPath);

    auto* columns = new QHBoxLayout;
    root->addLayout(columns);

    buildBasicDetails(columns);
    auto* right = new QVBoxLayout;
    // The left group is added with a stretch of 3 and this column with 2, so of 1000 pixels to
    // share about 600 go to the basic details.
    columns->addLayout(right, 2);
    buildRegistrationDetails(right);
    buildYearRange(right);
    buildDatabaseOptions(right);
    auto* lower = new QHBoxLayout;
    root->addLayout(lower);
    buildBankDetails(lower);
    buildSuperUser(lower);
    auto* buttons = new QHBoxLayout;
    auto* cmdNew = newScreenButton(QStringLiteral("&Create Company"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    auto* cmdClose = newScreenButton(QStringLiteral("&No thanks, Close it"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);

    // Working values, never shown.
    txtCompanyID = namedBox(this, QStringLiteral("txtCompanyID"));
    txtPath = namedBox(this, QStringLiteral("txtPath"));
    cboDateFormat = new QComboBox(this);
    cboDateFormat->setObjectName(QStringLiteral("cboDateFormat"));
    cboDateFormat->addItems({QStringLiteral("Indian"), QStringLiteral("American"), QStringLiteral("Nepali")});
    // Hidden but still children of the window, so they can be found by name and are deleted with
    // it.
    for (QWidget* w : std::initializer_list<QWidget*>{txtCompanyID, txtPath, cboDateFormat}) w->hide();

    // Opening: the proposed year, the data root, the package's country.
    proposeOpening(today);
    // Connected after the state list has been filled and its text emptied, so completion answers
    // to later changes and not to the building of the window.
    connect(cboState, &QComboBox::editTextChanged, this, &frmCreateCompany::stateTextChanged);
    // The box, not its line, holds the focus: watch both for the focus leaving.
    cboState->installEventFilter(this);
    // An editable combo box and its line are two objects, and target or watched may be either of
    // them; handleKey and eventFilter therefore test for both.
    cboState->lineEdit()->installEventFilter(this);
    cboCountry->installEventFilter(this);
    connect(cmdNew, &FaceButton::clicked, this, [this] { createCompany(); });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this, [this](QObject* t, QKeyEvent* e) { return handleKey(t, e); });
    keys->setEscape([this] { close(); });
    // Object names in the order Enter follows. The state box appears under the name of its line,
    // cboStateText. handleKey has its own answer to Enter for the state, the country and the bank
    // details, so a change of order there has to be made in both places.
    keys->setEnterOrder({QStringLiteral("txtCompanyName"), QStringLiteral("txtAddress"), QStringLiteral("txtAddress2"),
                         QStringLiteral("txtCity"), QStringLiteral("txtPinCode"), QStringLiteral("cboCountry"),
                         QStringLiteral("cboStateText"), QStringLiteral("txtStateCode"), QStringLiteral("txtDistt"),
                         QStringLiteral("txtMobile"), QStringLiteral("txtPhone"), QStringLiteral("txtEmail"),
                         QStringLiteral("txtWebsite"), QStringLiteral("txtGSTNo"), QStringLiteral("txtTinNo"),
                         QStringLiteral("txtITPAN"), QStringLiteral("txtCSTNo"), QStringLiteral("txtDLNo1"),
                         QStringLiteral("txtDLNo2"), QStringLiteral("txtDealsIn"), QStringLiteral("dtpStartDate"),
                         QStringLiteral("dtpEndDate"), QStringLiteral("chkSingleUser"), QStringLiteral("txtStockist"),
                         QStringLiteral("txtUserName"), QStringLiteral("txtPassword"), QStringLiteral("cmdNew")});
}

void frmCreateCompany::buildBasicDetails(QHBoxLayout* columns) {
    auto* basic = new QGroupBox(QStringLiteral(" Basic Details"), this);
    auto* b = new QGridLayout(basic);
    txtCompanyName = namedBox(basic, QStringLiteral("txtCompanyName"));
    txtAddress = namedBox(basic, QStringLiteral("txtAddress"));
    txtAddress2 = namedBox(basic, QStringLiteral("txtAddress2"));
    txtCity = namedBox(basic, QStringLiteral("txtCity"));
    txtPinCode = namedBox(basic, QStringLiteral("txtPinCode"));
    cboCountry = new QComboBox(basic);
    cboCountry->setObjectName(QStringLiteral("cboCountry"));
    fillList(cboCountry, countryEntries());
    cboState = new QComboBox(basic);
    cboState->setObjectName(QStringLiteral("cboState"));
    // The line inside the box exists only once the box is editable, so this has to come before the
    // calls on lineEdit() below.
    cboState->setEditable(true);
    // Text that is no state in the list may be typed and is kept as typed, but Enter does not add
    // it to the list.
    cboState->setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer is switched off because stateTextChanged completes the name itself; the
    // two would both write into the line.
    cboState->setCompleter(nullptr);
    cboState->lineEdit()->setObjectName(QStringLiteral("cboStateText"));
    fillList(cboState, stateNames(), ListStart::None);
    // No state is proposed: the box opens with no entry chosen and an empty line, so a state gets
    // in only by typing or choosing.
    cboState->setCurrentIndex(-1);
    cboState->setEditText(QString());
    txtStateCode = namedBox(basic, QStringLiteral("txtStateCode"));
    txtDistt = namedBox(basic, QStringLiteral("txtDistt"));
    txtMobile = namedBox(basic, QStringLiteral("txtMobile"));
    txtPhone = namedBox(basic, QStringLiteral("txtPhone"));
    txtEmail = namedBox(basic, QStringLiteral("txtEmail"));
    txtWebsite = namedBox(basic, QStringLiteral("txtWebsite"));
    // r is the current grid row. It is raised with the last control of a row, so a caption and its
    // box share one row: City and Pin Code both stand in row 4, and Country follows in row 5.
    int r = 0;
    b->addWidget(new QLabel(QStringLiteral("Enter Name of Company / Firm / Organization "), basic), r++, 0, 1, 4);
    b->addWidget(txtCompanyName, r++, 0, 1, 4);
    b->addWidget(new QLabel(QStringLiteral("Address Line 1"), basic), r, 0);
    b->addWidget(txtAddress, r++, 1, 1, 3);
    b->addWidget(new QLabel(QStringLiteral("Address Line 2"), basic), r, 0);
    b->addWidget(txtAddress2, r++, 1, 1, 3);
    b->addWidget(new QLabel(QStringLiteral("City"), basic), r, 0);
    b->addWidget(txtCity, r, 1);
    b->addWidget(new QLabel(QStringLiteral("Pin Code"), basic), r, 2);
    b->addWidget(txtPinCode, r++, 3);
    b->addWidget(new QLabel(QStringLiteral("Country {ISD}"), basic), r, 0);
    b->addWidget(cboCountry, r++, 1, 1, 3);
    b->addWidget(new QLabel(QStringLiteral("State"), basic), r, 0);
    b->addWidget(cboState, r, 1);
    b->addWidget(new QLabel(QStringLiteral("State Code"), basic), r, 2);
    b->addWidget(txtStateCode, r++, 3);
    b->addWidget(new QLabel(QStringLiteral("Distt"), basic), r, 0);
    b->addWidget(txtDistt, r++, 1);
    b->addWidget(new QLabel(QStringLiteral("Mobile"), basic), r, 0);
    b->addWidget(txtMobile, r, 1);
    b->addWidget(new QLabel(QStringLiteral("Phone"), basic), r, 2);
    b->addWidget(txtPhone, r++, 3);
    b->addWidget(new QLabel(QStringLiteral("Email"), basic), r, 0);
    b->addWidget(txtEmail, r, 1);
    b->addWidget(new QLabel(QStringLiteral("Website"), basic), r, 2);
    b->addWidget(txtWebsite, r++, 3);
    // After Email and Website in row 9, r is 10, an empty row. It takes the spare height, so the
    // rows above stay together at the top.
    b->setRowStretch(r, 1);
    columns->addWidget(basic, 3);
}

void frmCreateCompany::buildRegistrationDetails(QVBoxLayout* right) {
    auto* reg = new QGroupBox(QStringLiteral(" Registration Details"), this);
    auto* g = new QGridLayout(reg);
    // Close rows keep the window within a 768-line desk.
    g->setVerticalSpacing(2);
    txtGSTNo = namedBox(reg, QStringLiteral("txtGSTNo"));
    txtTinNo = namedBox(reg, QStringLiteral("txtTinNo"));
    txtITPAN = namedBox(reg, QStringLiteral("txtITPAN"));
    txtCSTNo = namedBox(reg, QStringLiteral("txtCSTNo"));
    txtDLNo1 = namedBox(reg, QStringLiteral("txtDLNo1"));
    txtDLNo2 = namedBox(reg, QStringLiteral("txtDLNo2"));
    txtDealsIn = namedBox(reg, QStringLiteral("txtDealsIn"));
    // These three captions are members because countryLeft rewrites them. Until it first runs, the
    // texts given here are shown.
    lblVATName = namedLabel(reg, QStringLiteral("lblVATName"), QStringLiteral("VAT No."));
    lblPANNo = namedLabel(reg, QStringLiteral("lblPANNo"), QStringLiteral("PAN No./PIN"));
    lblCSTNo = namedLabel(reg, QStringLiteral("lblCSTNo"), QStringLiteral("CST No."));
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("GST No."), reg), r, 0);
    g->addWidget(txtGSTNo, r++, 1);
    g->addWidget(lblVATName, r, 0);
    g->addWidget(txtTinNo, r++, 1);
    g->addWidget(lblPANNo, r, 0);
    g->addWidget(txtITPAN, r++, 1);
    g->addWidget(lblCSTNo, r, 0);
    g->addWidget(txtCSTNo, r++, 1);
    g->addWidget(new QLabel(QStringLiteral(" Licensing (If Any)"), reg), r++, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("DL No. 1"), reg), r, 0);
    g->addWidget(txtDLNo1, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("DL No. 2"), reg), r, 0);
    g->addWidget(txtDLNo2, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Deals In"), reg), r, 0);
    g->addWidget(txtDealsIn, r++, 1);
    right->addWidget(reg);
}

void frmCreateCompany::buildYearRange(QVBoxLayout* right) {
    auto* year = new QGroupBox(QStringLiteral(" Financial Year Date Range"), this);
    auto* y = new QGridLayout(year);
    // Both pickers are filled by proposeOpening; the user may change either before the company is
    // created.
    dtpStartDate = datePicker(year, QStringLiteral("dtpStartDate"));
    dtpEndDate = datePicker(year, QStringLiteral("dtpEndDate"));
    y->addWidget(new QLabel(QStringLiteral("Financial Year Starting Date"), year), 0, 0);
    y->addWidget(dtpStartDate, 0, 1);
    y->addWidget(new QLabel(QStringLiteral("Financial Year Will Close On"), year), 1, 0);
    y->addWidget(dtpEndDate, 1, 1);
    right->addWidget(year);
}

void frmCreateCompany::buildDatabaseOptions(QVBoxLayout* right) {
    auto* options = new QGroupBox(QStringLiteral(" Database Options"), this);
    auto* o = new QVBoxLayout(options);
    auto* chkSingleUser = new QCheckBox(QStringLiteral("MS Access Database   (Recomended)"), options);
    chkSingleUser->setObjectName(QStringLiteral("chkSingleUser"));
    chkSingleUser->setChecked(true);
    auto* chkSQL = new QCheckBox(QStringLiteral("SQL Server Database"), options);
    chkSQL->setObjectName(QStringLiteral("chkSQL"));
    // Every company is a database file of this program: a database server cannot be chosen.
    chkSQL->setEnabled(false);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(chkSingleUser);
    boxes->addWidget(chkSQL);
    o->addLayout(boxes);
    chkCopyMasters = new QCheckBox(QStringLiteral("Copy Masters From An &Existing Company"), options);
    chkCopyMasters->setObjectName(QStringLiteral("chkCopyMasters"));
    // Creation reads neither the box nor the company picker beside it, which stays hidden.
    cboCopyFrom = new QComboBox(options);
    cboCopyFrom->setObjectName(QStringLiteral("cboCopyFrom"));
    cboCopyFrom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboCopyFrom->setMinimumContentsLength(20);
    cboCopyFrom->hide();
    auto* copy = new QHBoxLayout;
    copy->addWidget(chkCopyMasters);
    copy->addWidget(cboCopyFrom, 1);
    o->addLayout(copy);
    right->addWidget(options);
}

void frmCreateCompany::buildBankDetails(QHBoxLayout* lower) {
    auto* bank = new QGroupBox(QStringLiteral(" Bank Account Details"), this);
    auto* bk = new QVBoxLayout(bank);
    bk->addWidget(new QLabel(QStringLiteral("Our Bank Account Details"), bank));
    // Holds the bank details in spite of its name: typed() copies its text to bankDetails. It is a
    // text box of several lines, so handleKey has to tell Enter as "go on" from Enter as "new
    // line".
    txtStockist = new QPlainTextEdit(bank);
    txtStockist->setObjectName(QStringLiteral("txtStockist"));
    txtStockist->setMaximumHeight(70);
    bk->addWidget(txtStockist);
    bk->addWidget(new QLabel(QStringLiteral("Press Ctrl + Enter for Next Line"), bank));
    lower->addWidget(bank, 3);
}

void frmCreateCompany::buildSuperUser(QHBoxLayout* lower) {
    auto* user = new QGroupBox(QStringLiteral(" Make a Super User for this company"), this);
    auto* u = new QGridLayout(user);
    txtUserName = namedBox(user, QStringLiteral("txtUserName"));
    txtPassword = namedBox(user, QStringLiteral("txtPassword"));
    // A proposal like the password below: typed() reads what the two boxes hold when the create
    // button is pressed.
    txtUserName->setText(QStringLiteral("1"));
    // The proposed password is a setting, so an installation can change it; its default is the old "1".
    txtPassword->setText(Settings::get(QStringLiteral("Company/FirstUserPassword"), QStringLiteral("1")).toString());
    // Hides the characters on the screen only; text() still gives typed() the password as entered.
    txtPassword->setEchoMode(QLineEdit::Password);
    u->addWidget(new QLabel(QStringLiteral("User Name:"), user), 0, 0);
    u->addWidget(txtUserName, 0, 1);
    u->addWidget(new QLabel(QStringLiteral("Password:"), user), 1, 0);
    u->addWidget(txtPassword, 1, 1);
    u->addWidget(new QLabel(QStringLiteral("By Default Username = 1 and Password = 1 is given"), user), 2, 0, 1, 2);
    lower->addWidget(user, 2);
}

// Sets what needs no database first, then tries the data root and the country each in its own
// block. If one of them fails it is logged, the other is still tried, and the window opens in
// either case.
void frmCreateCompany::proposeOpening(const QDate& today) {
    QDate start, end;
    proposedFinancialYear(today, start, end);
    dtpStartDate->setDate(start);
    dtpEndDate->setDate(end);
    // India is the starting choice and stays unless the package names Pakistan below. No signal is
    // tied to this change, so the captions do not follow it by themselves.
    cboCountry->setCurrentIndex(IndiaCountryPosition);
    try {
        const QString stored = storedDataRoot(RegisterDb);
        lblDataPath->setText(QStringLiteral("Current Database Path = ") + stored);
        // The hidden box gets the bare path, while the label above shows it with its leading
        // words.
        txtPath->setText(stored);
    } catch (const DbError&) {
        logCaught(QStringLiteral("create company: the data root"));
    }
    try {
        // The open test comes first, so a closed package database is not queried. IFNULL turns a
        // null into an empty text, and the comparison is exact: "Pakistan" in small letters would
        // leave India chosen.
        if (PackageDb.isOpen() &&
            PackageDb.scalar(QStringLiteral("SELECT IFNULL(OT2, '') FROM Develop")).toString() == QLatin1String("PAKISTAN")) {
            cboCountry->setCurrentIndex(PakistanCountryPosition);
            // Captions normally change when the focus leaves the country box. Here the choice is
            // made in code and no focus moves, so the call has to be made directly.
            countryLeft();
        }
    } catch (const DbError&) {
        logCaught(QStringLiteral("create company: the package's country"));
    }
}

// Returns true for a key it has dealt with and false for one that should take its usual course.
// For the state box it also decides, before the text changes, whether the change may be completed.
bool frmCreateCompany::handleKey(QObject* target, QKeyEvent* e) {
    if (target == cboState->lineEdit() || target == cboState) {
        switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Swallowed, as the combo box would otherwise step to the neighbouring state and
            // replace the text typed.
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Backspace:
            // These keys leave completionLock_ as it is. After a completion it is still set, so
            // Backspace can remove the selected rest of the name; with the lock cleared, the
            // shorter text would be completed again at once.
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Fills in the code before the focus moves, so the user arrives in the state code box
            // with the value already there.
            stateLeft();
            txtStateCode->setFocus();
            return true;
        default:
            // Any other key may bring new text, so the next change is open to completion again.
            completionLock_ = false;
        }
    }
    if (target == cboCountry && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // Captions first, then on to the state, in step with the Enter order set in the
        // constructor.
        countryLeft();
        cboState->setFocus();
        return true;
    }
    // Enter in the bank details moves on; Ctrl + Enter makes a new line.
    if (target == txtStockist && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & Qt::ControlModifier)) {
        txtUserName->setFocus();
        return true;
    }
    // Enter without Ctrl has returned above, Shift + Enter included, so what arrives here is Enter
    // with Ctrl. The line break goes in at the cursor.
    if (target == txtStockist && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        txtStockist->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    return false;
}

bool frmCreateCompany::eventFilter(QObject* watched, QEvent* event) {
    // A list dropping or open is no leaving of its box.
    if (leavesField(watched, event)) {
        // The event is only watched: it still goes to the base class, so the box loses the focus
        // in the usual way.
        if (watched == cboState || watched == cboState->lineEdit()) stateLeft();
        if (watched == cboCountry) countryLeft();
    }
    return QWidget::eventFilter(watched, event);
}

// Completes what has been typed to the first state in list order that begins with it. An empty
// text is left alone, since it would be the beginning of any name, and the box could not be
// cleared.
void frmCreateCompany::stateTextChanged(const QString& text) {
    if (completionLock_ || text.isEmpty()) return;
    for (const QString& name : stateNames()) {
        // covered is how many characters of the name the typed text accounts for; a negative value
        // means no match.
        if (const int covered = static_cast<int>(nameBeginning(name, text)); covered >= 0) {
            // Has to be set before setText, which changes the text and so calls this method again.
            // The inner call sees the lock and returns. It stays set until handleKey meets a key
            // that may bring new text.
            completionLock_ = true;
            QLineEdit* edit = cboState->lineEdit();
            edit->setText(name);
            // Selects the part that was added, so the next character typed replaces it. With "Pun"
            // completed to "Punjab" and covered at 3, the selection starts at 3 and is 6 - 3 = 3
            // long: "jab".
            edit->setSelection(covered, static_cast<int>(name.size()) - covered);
            return;
        }
    }
}

void frmCreateCompany::stateLeft() {
    const QString code = gstStateCode(cboState->currentText());
    // A state without a known code leaves the code box as it is, so a code typed by hand for such
    // a state is kept.
    if (!code.isEmpty()) txtStateCode->setText(code);
}

// Changes captions only; the boxes and the fields they feed stay the same. With Pakistan chosen,
// the number under "NTN No." still goes into itPan and the one under "CNIC No." into cstNo. Any
// other country gets the Indian captions.
void frmCreateCompany::countryLeft() {
    const bool pakistan = cboCountry->currentIndex() == PakistanCountryPosition;
    lblPANNo->setText(pakistan ? QStringLiteral("          NTN No.") : QStringLiteral("          PAN No."));
    lblCSTNo->setText(pakistan ? QStringLiteral("CNIC No.") : QStringLiteral("CST No."));
    lblVATName->setText(pakistan ? QStringLiteral("GSTN No.") : QStringLiteral("VAT No."));
}

// Copies the controls as they stand, without trimming or testing; judging the values is left to
// checkNewCompany. The country goes in twice, as text and as list position. A new field needs its
// line here, or the check and the creation will not see it.
NewCompany frmCreateCompany::typed() const {
    NewCompany c;
    c.companyName = txtCompanyName->text();
    c.address = txtAddress->text();
    c.address2 = txtAddress2->text();
    c.city = txtCity->text();
    c.pinCode = txtPinCode->text();
    c.countryText = cboCountry->currentText();
    c.countryPosition = cboCountry->currentIndex();
    c.state = cboState->currentText();
    c.stateCode = txtStateCode->text();
    c.district = txtDistt->text();
    c.mobile = txtMobile->text();
    c.phone = txtPhone->text();
    c.email = txtEmail->text();
    c.website = txtWebsite->text();
    c.gstNo = txtGSTNo->text();
    c.tinNo = txtTinNo->text();
    c.itPan = txtITPAN->text();
    c.cstNo = txtCSTNo->text();
    c.dlNo1 = txtDLNo1->text();
    c.dlNo2 = txtDLNo2->text();
    c.dealsIn = txtDealsIn->text();
    c.startDate = dtpStartDate->date();
    c.endDate = dtpEndDate->date();
    c.bankDetails = txtStockist->toPlainText();
    c.userName = txtUserName->text();
    c.password = txtPassword->text();
    return c;
}

// Returns true only when the company exists and the window has been told to close. After a failed
// check or creation the window stays open with everything typed, so the user can correct it and
// press again.
bool frmCreateCompany::createCompany() {
    // Every press brings the template's company columns up to date first, before the checks; one that
    // cannot be prepared here is refused by the creation itself.
    try {
        prepareTemplate();
    } catch (const DbError&) {
        logCaught(QStringLiteral("create company: preparing the template"));
    }
    // Read once, so the check, the creation and the closing message all work on the same values.
    const NewCompany c = typed();
    const CreationCheck check = checkNewCompany(c);
    // An empty message means that the check has passed.
    if (!check.message.isEmpty()) {
        showMessageBox(QMessageBox::Information, QStringLiteral("Don't Create Company"), check.message);
        // The check names the control at fault by its object name. A name that is not found moves
        // no focus, but the creation is stopped all the same.
        if (auto* w = findChild<QWidget*>(check.focus)) w->setFocus();
        return false;
    }
    const bool ran = runGuarded([&] {
        // The namespace is needed: inside the class, plain createCompany means this method, which
        // takes no arguments, and hides the function that does the work.
        const CreatedCompany made = vantrel::createCompany(RegisterDb, c);
        // The company in use changes only after the creation has returned. If it throws, these
        // lines are skipped and the earlier company stays in use.
        CompanyDb = made.db;
        CompanyFolder = made.folder;
        txtCompanyID->setText(QString::number(made.companyId));
    }, {.text = ErrorBoxStyle::Text::ContactVendor, .title = applicationTitle()});
    if (!ran) return false;
    showMessageBox(QMessageBox::Information, QStringLiteral("Company Created Sucessfully"), creationMessage(c));
    // Closing runs closeEvent, so the company list appears once the message has been answered.
    close();
    return true;
}

// Runs for a finished creation as well as for the close button and Esc. While the application is
// being taken down no new list is opened, as that would build a window and start a scan during
// shutdown.
void frmCreateCompany::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // The company list comes back and lists a company just made.
    if (!QCoreApplication::closingDown()) Screens::get<frmCompanyList>();
}

} // namespace vantrel
