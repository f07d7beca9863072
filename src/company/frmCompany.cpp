/*
 * Builds the company details form, fills it from the company database and writes it back on Apply.
 * The constructor creates all the widgets first and then calls GetCompanyInfo, which copies the
 * loaded record into them; apply gathers the same fields into a new record and hands it to
 * saveCompanyInfo. Both run their database work inside runGuarded, so a thrown error ends the load
 * or save there. The held row links the two: the load sets it, the save receives it and returns
 * its replacement. Values the user does not see travel through hidden widgets, so they reach the
 * save as they were loaded.
 */
#include "company/frmCompany.h"

#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/CompanyFiles.h"
#include "company/CompanyInformation.h"
#include "company/CountryLists.h"
#include "platform/Desktop.h"
#include "platform/Numbers.h"
#include "platform/Settings.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// The object name matters beyond styling: the Enter order at the end of the constructor lists the
// boxes by these names, so a renamed box must be renamed there too. A maxLength of 0 or less sets
// no limit here.
QLineEdit* box(QWidget* parent, const QString& name, int maxLength = 255) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) limitLength(e, maxLength);
    return e;
}
} // namespace

frmCompany::frmCompany(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(QStringLiteral("COMPANY INFO."));
    // Closing destroys the window, so it must be created with new, and a caller's pointer to it is
    // no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox, QPlainTextEdit { background: white; color: #006400; font-weight: bold; }"));
    auto* root = new QVBoxLayout(this);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("picHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#picHeader { background:#1f3a60; }"));
    auto* h = new QHBoxLayout(header);
    auto* title = new QLabel(QStringLiteral("COMPANY INFORMATION"), header);
    title->setStyleSheet(QStringLiteral("color:white; font-size:14pt; font-weight:bold;"));
    h->addWidget(title);
    h->addStretch(1);
    auto* cmdApply = newScreenButton(QStringLiteral("&Apply"), header);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    auto* cmdClose = newScreenButton(QStringLiteral("X"), header);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    h->addWidget(cmdApply);
    h->addWidget(cmdClose);
    root->addWidget(header);

    auto* panels = new QHBoxLayout;
    root->addLayout(panels);
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("picLeft"));
    left->setAttribute(Qt::WA_StyledBackground);
    left->setStyleSheet(QStringLiteral("#picLeft { background:#e6ebf0; }"));
    auto* g = new QGridLayout(left);
    txtCompanyName = box(left, QStringLiteral("txtCompanyName"), 50);
    txtAddress = box(left, QStringLiteral("txtAddress"), 50);
    txtAddress2 = box(left, QStringLiteral("txtAddress2"), 50);
    txtCity = box(left, QStringLiteral("txtCity"));
    txtPincode = box(left, QStringLiteral("txtPincode"));
    cboState = new QComboBox(left);
    cboState->setObjectName(QStringLiteral("cboState"));
    cboState->setEditable(true);
    // Without this, pressing Enter in the box would add the typed text to the list of suggestions.
    cboState->setInsertPolicy(QComboBox::NoInsert);
    cboState->setCompleter(nullptr);  // a suggestion list: any text may be typed, none is completed
    fillList(cboState, stateNames().mid(0, companyInfoStateCount));
    cboState->lineEdit()->setObjectName(QStringLiteral("cboStateText"));
    txtSubName = box(left, QStringLiteral("txtSubName"));
    cboCountry = new QComboBox(left);
    cboCountry->setObjectName(QStringLiteral("cboCountry"));
    // The company's country is loaded and saved as a position in this list, so changing the order
    // of the entries would change which country a stored number means.
    fillList(cboCountry, countryEntries());
    // No country until the company's is loaded: a load that stops before it leaves none chosen.
    cboCountry->setCurrentIndex(-1);
    txtMobile = box(left, QStringLiteral("txtMobile"));
    txtPhone = box(left, QStringLiteral("txtPhone"));
    txtEmail = box(left, QStringLiteral("txtEmail"));
    txtEmailPassword = box(left, QStringLiteral("txtEmailPassword"));
    txtEmailPassword->setEchoMode(QLineEdit::Password);
    txtWebsite = box(left, QStringLiteral("txtWebsite"));
    txtGSTNo = box(left, QStringLiteral("txtGSTNo"));
    txtITPAN = box(left, QStringLiteral("txtITPAN"));
    txtTinNo = box(left, QStringLiteral("txtTinNo"));
    txtCSTNo = box(left, QStringLiteral("txtCSTNo"));
    txtDLNo1 = box(left, QStringLiteral("txtDLNo1"));
    txtDLNo2 = box(left, QStringLiteral("txtDLNo2"));
    auto* cmdShow = new QToolButton(left);
    cmdShow->setObjectName(QStringLiteral("cmdShow(0)"));
    cmdShow->setText(QStringLiteral("\u25C9"));
    cmdShow->setToolTip(QStringLiteral("Show or hide the password"));
    auto* cmdSetting = new QToolButton(left);
    cmdSetting->setObjectName(QStringLiteral("cmdSetting"));
    cmdSetting->setText(QStringLiteral("?"));

    int r = 0;
    // Places a caption and its widget on the current grid row, and moves to the next row once the
    // widget reaches the fourth column. A full-width entry gives 0 + 1 + 3 = 4 and moves on; City
    // gives 0 + 1 + 1 = 2 and stays, so that Pin Code, at 2 + 1 + 1 = 4, shares its row and then
    // ends it.
    auto row = [&](const QString& caption, QWidget* w, int col = 0, int span = 3) {
        g->addWidget(new QLabel(caption, left), r, col);
        g->addWidget(w, r, col + 1, 1, span);
        if (col + 1 + span >= 4) ++r;
    };
    row(QStringLiteral("Company Name"), txtCompanyName);
    row(QStringLiteral("Address"), txtAddress);
    row(QStringLiteral("Address 2"), txtAddress2);
    row(QStringLiteral("City"), txtCity, 0, 1);
    row(QStringLiteral("Pin Code"), txtPincode, 2, 1);
    row(QStringLiteral("State / Province"), cboState, 0, 1);
    row(QStringLiteral("State Code"), txtSubName, 2, 1);
    row(QStringLiteral("Country {ISD}"), cboCountry);
    row(QStringLiteral("Mobile"), txtMobile);
    row(QStringLiteral("Phone"), txtPhone);
    row(QStringLiteral("Email ID"), txtEmail);
    // Laid out by hand because the row helper takes one widget, while this line also holds a
    // layout of buttons. The r++ below does the step to the next row that the helper would have
    // done.
    g->addWidget(new QLabel(QStringLiteral("Email Password"), left), r, 0);
    g->addWidget(txtEmailPassword, r, 1, 1, 1);
    // The two small buttons stand side by side right of the password box.
    auto* passwordButtons = new QHBoxLayout;
    passwordButtons->addWidget(cmdShow);
    passwordButtons->addWidget(cmdSetting);
    passwordButtons->addStretch(1);
    g->addLayout(passwordButtons, r++, 2, 1, 2);
    row(QStringLiteral("Website"), txtWebsite);
    row(QStringLiteral("GST No."), txtGSTNo);
    row(QStringLiteral("PAN No. / PIN"), txtITPAN);
    row(QStringLiteral("VAT No."), txtTinNo);
    row(QStringLiteral("Tan No"), txtCSTNo);
    row(QStringLiteral("DL No. 1"), txtDLNo1, 0, 1);
    row(QStringLiteral("DL No. 2"), txtDLNo2, 2, 1);
    panels->addWidget(left, 3);

    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("picRight"));
    right->setAttribute(Qt::WA_StyledBackground);
    right->setStyleSheet(QStringLiteral("#picRight { background:#e6ebf0; }"));
    auto* rv = new QVBoxLayout(right);
    txtDealsIn = box(right, QStringLiteral("txtDealsIn"), 0);
    txtStockist = new QPlainTextEdit(right);
    txtStockist->setObjectName(QStringLiteral("txtStockist"));
    txtStockist->setMaximumHeight(80);
    rv->addWidget(new QLabel(QStringLiteral("Deals In"), right));
    rv->addWidget(txtDealsIn);
    rv->addWidget(new QLabel(QStringLiteral("Our Bank"), right));
    rv->addWidget(txtStockist);
    rv->addStretch(1);
    panels->addWidget(right, 2);
    // Integer division: 800 by 533 pixels.
    resize(12000 / 15, 8000 / 15);

    // Loaded and written back unchanged, never shown.
    txtPreviousYearPath = box(this, QStringLiteral("txtPreviousYearPath"), 0);
    txtHiddenID = box(this, QStringLiteral("txtHiddenID"), 0);
    cboTaxSystem = new QComboBox(this);
    cboTaxSystem->setObjectName(QStringLiteral("cboTaxSystem"));
    // These entries are also the only tax systems a load accepts; a company stored with another
    // one stops the load.
    cboTaxSystem->addItems({QStringLiteral("GST"), QStringLiteral("VAT")});
    for (QWidget* w : std::initializer_list<QWidget*>{txtPreviousYearPath, txtHiddenID, cboTaxSystem}) w->hide();

    connect(cmdApply, &FaceButton::clicked, this, [this] { apply(); });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdShow, &QToolButton::clicked, this, [this] {
        txtEmailPassword->setEchoMode(txtEmailPassword->echoMode() == QLineEdit::Password ? QLineEdit::Normal
                                                                                            : QLineEdit::Password);
    });
    // The mail provider's page where the account lets this program sign in; a setting, so another
    // provider's page can be named.
    connect(cmdSetting, &QToolButton::clicked, this, [] {
        openExternal(Settings::get(QStringLiteral("Mail/AccountPage"), QStringLiteral("https://myaccount.google.com/lesssecureapps"))
                         .toString());
    });
    // Escape closes the window without saving, just as the X button does.
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    // The state is named by the list itself: its keys arrive there, not in its inner line box.
    keys->setEnterOrder({QStringLiteral("txtCompanyName"), QStringLiteral("txtAddress"), QStringLiteral("txtAddress2"),
                         QStringLiteral("txtCity"), QStringLiteral("txtPincode"), QStringLiteral("cboState"),
                         QStringLiteral("txtSubName"), QStringLiteral("cboCountry"), QStringLiteral("txtMobile"),
                         QStringLiteral("txtPhone"), QStringLiteral("txtEmail"), QStringLiteral("txtEmailPassword"),
                         QStringLiteral("txtWebsite"), QStringLiteral("txtGSTNo"), QStringLiteral("txtITPAN"),
                         QStringLiteral("txtTinNo"), QStringLiteral("txtCSTNo"), QStringLiteral("txtDLNo1"),
                         QStringLiteral("txtDLNo2"), QStringLiteral("txtDealsIn"), QStringLiteral("txtStockist"),
                         QStringLiteral("cmdApply")});
    // Must stay last: the load writes into nearly every widget created above, the hidden ones
    // included.
    GetCompanyInfo();
}

void frmCompany::GetCompanyInfo() {
    // The tax system and the held row are reset before the load, so a load that fails at once does
    // not leave the row of an earlier one behind. The text boxes are not reset and keep what they
    // had.
    cboTaxSystem->setCurrentIndex(0);
    held_ = {};
    runGuarded([&] {
        const CompanyInfo c = loadCompanyInfo(CompanyDb);
        // Taken before the checks further down, so a load stopped by the tax system or the country
        // still leaves the held row set.
        held_ = c.held;
        txtCompanyName->setText(c.name);
        txtDealsIn->setText(c.dealsIn);
        txtAddress->setText(c.address);
        txtAddress2->setText(c.address2);
        txtCity->setText(c.city);
        txtPhone->setText(c.phone);
        txtMobile->setText(c.mobile);
        txtEmail->setText(c.email);
        txtWebsite->setText(c.website);
        txtTinNo->setText(c.tinNo);
        txtCSTNo->setText(c.cstNo);
        txtITPAN->setText(c.itPan);
        txtDLNo1->setText(c.dlNo1);
        txtDLNo2->setText(c.dlNo2);
        txtSubName->setText(c.stateCode);
        // Sets the text rather than an index, because the stored state may be one that the list
        // does not offer.
        cboState->setEditText(c.state);
        txtGSTNo->setText(c.gstNo);
        txtStockist->setPlainText(c.bank);
        // The stored password is never shown back: an empty box keeps it.
        txtEmailPassword->clear();
        txtPreviousYearPath->setText(c.previousYearFolder);
        txtPincode->setText(c.pinCode);
        // The match is exact and case-sensitive, and -1 means not found. Throwing here leaves the
        // boxes above filled but skips the country and the hidden number.
        const int tax = cboTaxSystem->findText(c.taxSystem);
        if (tax < 0) throw DbError(380, QStringLiteral("Invalid property value"));
        cboTaxSystem->setCurrentIndex(tax);
        // Valid positions run from 0 to count() - 1. Without the check, a position outside them
        // would leave no country chosen and raise no error.
        if (c.countryPosition < 0 || c.countryPosition >= cboCountry->count())
            throw DbError(380, QStringLiteral("Invalid property value"));
        cboCountry->setCurrentIndex(c.countryPosition);
        // Kept as text in a hidden box; apply turns it back into a number with Val.
        txtHiddenID->setText(QString::number(c.hiddenNumber));
    });
}

// Reads the form into a record, then saves it. Returns false when the save was stopped, after the
// reason has been shown; the window stays open either way, so the typed values are still there for
// another try.
bool frmCompany::apply() {
    CompanyInfo c;
    c.name = txtCompanyName->text();
    c.dealsIn = txtDealsIn->text();
    c.address = txtAddress->text();
    c.address2 = txtAddress2->text();
    c.city = txtCity->text();
    c.phone = txtPhone->text();
    c.mobile = txtMobile->text();
    c.email = txtEmail->text();
    c.website = txtWebsite->text();
    c.cstNo = txtCSTNo->text();
    c.itPan = txtITPAN->text();
    c.tinNo = txtTinNo->text();
    c.gstNo = txtGSTNo->text();
    c.stateCode = txtSubName->text();
    c.dlNo1 = txtDLNo1->text();
    c.dlNo2 = txtDLNo2->text();
    c.state = cboState->currentText();
    c.bank = txtStockist->toPlainText();
    // Empty unless a password was typed, since the load clears this box.
    c.mailPassword = txtEmailPassword->text();
    c.previousYearFolder = txtPreviousYearPath->text();
    c.pinCode = txtPincode->text();
    c.countryPosition = cboCountry->currentIndex();
    c.taxSystem = cboTaxSystem->currentText();
    c.hiddenNumber = Val(txtHiddenID->text());
    c.held = held_;
    const bool ran = runGuarded([&] {
        // With no country chosen the index is -1. Thrown inside the guarded block, before the
        // save, so nothing is written and the user gets the same kind of message as for a failed
        // save.
        if (c.countryPosition < 0) throw DbError(5, QStringLiteral("Invalid procedure call or argument"));
        // The returned row replaces the held one, so a second Apply in the same window starts from
        // what this save left. If the save throws, the assignment does not happen and the earlier
        // row stays.
        held_ = saveCompanyInfo(CompanyDb, InfoDb, Session, c, cboCountry->currentText());
    }, [this](const Failure& f) {
        // A failure that carries a refusal has its own display; any other shows its plain
        // description.
        if (f.refusal) showRefusal(*f.refusal, this);
        else showMessageBox(QMessageBox::Information, QString(), f.description + QStringLiteral(" \r\n"));
    });
    if (!ran) return false;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Company Update"));
    return true;
}

} // namespace vantrel
