/*
 * Takes a company into a new financial year. The company list passes the company's name, its
 * folder and the proposed dates to fill(); the button then runs changeFinancialYear(), which gives
 * the folder and the two dates, as they then stand in the window, to rollOverFinancialYear and
 * shows the progress it reports. Success and failure both end with no company open. After success
 * the window closes and an open company list is loaded again; after a failure the window stays,
 * with its button back in place.
 */
#include "company/frmChangeFinancialYear.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/CompanyFiles.h"
#include "company/FinancialYearRollover.h"
#include "company/frmCompanyList.h"
#include "ui/FaceButton.h"
#include "ui/InputHold.h"
#include "ui/KeyPreview.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace vantrel {

frmChangeFinancialYear::frmChangeFinancialYear(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmChangeFinancialYear"));
    setWindowTitle(QStringLiteral("Change Financial Year"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    auto* band = new QLabel(QStringLiteral("Change Financial Year"), this);
    band->setObjectName(QStringLiteral("lblTitle"));
    band->setStyleSheet(QStringLiteral("background:#1f3a60; color:white; font-size:14pt; font-weight:bold; padding:4px;"));
    root->addWidget(band);

    root->addWidget(new QLabel(QStringLiteral("Current Company Details"), this));
    auto* current = new QFormLayout;
    txtCompanyName = readOnlyBox(this, QStringLiteral("txtCompanyName"));
    txtFY = readOnlyBox(this, QStringLiteral("txtFY"));
    txtCompany = readOnlyBox(this, QStringLiteral("txtCompany"));
    // Room for a whole year from the start, whatever the window is filled with later.
    txtFY->setText(QStringLiteral("From : 00-00-0000 To 00-00-0000"));
    for (QLineEdit* box : {txtCompanyName, txtFY, txtCompany}) fitToText(box);
    // The sample year served only for the measuring above; the real one comes with fill().
    txtFY->clear();
    current->addRow(QStringLiteral("Company Name"), txtCompanyName);
    current->addRow(QStringLiteral("Financial Year Info:"), txtFY);
    current->addRow(QStringLiteral("Database Located at"), txtCompany);
    root->addLayout(current);

    root->addWidget(new QLabel(QStringLiteral("New Financial Year Date Range"), this));
    auto* range = new QFormLayout;
    dtpStartDate = datePicker(this, QStringLiteral("dtpStartDate"));
    dtpEndDate = datePicker(this, QStringLiteral("dtpEndDate"));
    range->addRow(QStringLiteral("Start From"), dtpStartDate);
    range->addRow(QStringLiteral("End On"), dtpEndDate);
    root->addLayout(range);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    root->addWidget(lblMessage);
    auto* buttons = new QHBoxLayout;
    cmdCreateCompany = newScreenButton(QStringLiteral("C&hange Financial Year"), this);
    cmdCreateCompany->setObjectName(QStringLiteral("cmdCreateCompany"));
    // The progress of the carried balances stands in the button's place while they are carried.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Stays hidden until the roll-over reports a step that has a total; see the progress callback
    // in changeFinancialYear().
    ProgressBar1->hide();
    auto* cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // The stretch of 1 gives the bar the spare width of the row while it is shown.
    buttons->addWidget(ProgressBar1, 1);
    buttons->addWidget(cmdCreateCompany);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);

    // Working fields, never shown.
    auto* fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fra"));
    auto* hidden = new QFormLayout(fra);
    // GetPathLoad() fills this box, a finished roll-over writes the new company's number to
    // txtCompanyID, and fill() sets dtpLastDate.
    txtPath = new QLineEdit(fra);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtCompanyID = new QLineEdit(fra);
    txtCompanyID->setObjectName(QStringLiteral("txtCompanyID"));
    dtpLastDate = datePicker(fra, QStringLiteral("dtpLastDate"));
    hidden->addRow(QStringLiteral("Select Company of Which You wish to Change Financial Year"), txtCompanyID);
    hidden->addRow(QStringLiteral("Database Path"), txtPath);
    hidden->addRow(QString(), dtpLastDate);
    // Working fields the roll-over does not use.
    for (const char* name : {"txtVoucherID", "txtRefID", "txtSourceCompanyID"}) {
        // No member points to these boxes; they can be reached only by object name, as children of
        // the frame.
        auto* box = new QLineEdit(fra);
        box->setObjectName(QString::fromLatin1(name));
        hidden->addRow(QString(), box);
    }
    auto* picGrdClr = new QLabel(fra);
    picGrdClr->setObjectName(QStringLiteral("picGrdClr"));
    hidden->addRow(QString(), picGrdClr);
    fra->setEnabled(false);
    fra->hide();
    root->addWidget(fra);

    connect(cmdCreateCompany, &FaceButton::clicked, this, [this] { changeFinancialYear(); });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    (new KeyPreview(this))->setEscape([this] { close(); });
    GetPathLoad();
}

frmChangeFinancialYear::~frmChangeFinancialYear() = default;

// A database error here is logged and goes no further, so the window still opens, with the path
// box left empty. Exceptions of other types pass through to the caller.
void frmChangeFinancialYear::GetPathLoad() {
    try {
        txtPath->setText(storedDataRoot(RegisterDb));
    } catch (const DbError&) {
        logCaught(QStringLiteral("new financial year: the data root"));
    }
}

// The dates are a proposal: the user can change start and end before pressing the button, and the
// roll-over reads the pickers, not `p`.
void frmChangeFinancialYear::fill(const QString& companyName, const QString& folder, const NewYearProposal& p) {
    txtCompanyName->setText(companyName);
    txtCompany->setText(folder);
    txtFY->setText(p.financialYear);
    dtpStartDate->setDate(p.start);
    dtpLastDate->setDate(p.lastDate);
    dtpEndDate->setDate(p.end);
    // The boxes were sized for empty or sample text, so they are fitted again to the real values
    // before the window is resized around them.
    for (QLineEdit* box : {txtCompanyName, txtFY, txtCompany}) fitToText(box);
    adjustSize();
    // The window takes its new size first, then the widget that holds it, if there is one, so that
    // the outer one fits the grown contents.
    if (parentWidget()) parentWidget()->adjustSize();
}

// Undoes the swap made by the progress callback. It does no harm when no step had a total and the
// bar was never shown.
void frmChangeFinancialYear::hideProgress() {
    ProgressBar1->hide();
    cmdCreateCompany->show();
}

// The roll-over ended the session: no company stays open after it, whatever its outcome.
void frmChangeFinancialYear::leaveCompany() {
    // The database and the folder are given up together, so that no code finds the folder of a
    // company whose database is gone.
    CompanyDb = Database();
    CompanyFolder.clear();
}

// The first function does the work and the second handles its failure; the result tells which way
// it went. On an exception the input hold is released as the stack unwinds, so the failure box can
// be answered.
bool frmChangeFinancialYear::changeFinancialYear() {
    return runGuarded([&] {
        // The new year is made on this thread: the windows paint between its steps, taking no key or
        // click until it stands.
        std::optional<InputHold> hold(std::in_place);
        const RolledYear made = rollOverFinancialYear(
            RegisterDb, PackageDb, txtCompany->text(), dtpStartDate->date(), dtpEndDate->date(),
            [this](const QString& message, int done, int total) {
                lblMessage->setText(message);
                // A step without a count reports total 0 and changes only the message. Passing
                // that 0 on would turn the bar into Qt's endless busy display.
                if (total > 0) {
                    // The maximum goes in before the value because QProgressBar ignores a value
                    // above its maximum: with the default of 100, step 150 of 200 would be lost.
                    ProgressBar1->setMaximum(total);
                    ProgressBar1->setValue(done);
                    cmdCreateCompany->hide();
                    ProgressBar1->show();
                }
                // The roll-over keeps this thread busy, so without this call the message and bar
                // set above would not be painted until it ended.
                InputHold::pulse();
            });
        // Keys and clicks must work again before the message box below opens, or it could not be
        // answered.
        hold.reset();
        leaveCompany();
        txtCompanyID->setText(QString::number(made.companyId));
        hideProgress();
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Financial Year Changed Sucessfully"));
        // The window is deleted later, from the event loop, so the lines after this still run on a
        // live object.
        close();
        if (frmCompanyList* list = Screens::find<frmCompanyList>()) {
            list->GetLoadAllCompany();
            list->list()->setFocus();
        }
    }, [this](const Failure& f) {
        // The company is left and the button restored before the failure is shown. The window
        // keeps its folder and dates, so the roll-over can be started again from it.
        leaveCompany();
        hideProgress();
        showFailure(f, {.text = ErrorBoxStyle::Text::ContactVendor, .title = applicationTitle()});
    });
}

} // namespace vantrel
