/*
 * Shows the open company's financial year in two date pickers and writes back the dates the user
 * leaves there. The constructor builds the pickers and then loads the stored year into them;
 * change() asks first, stores under a guard and reports success. The window stays open afterwards.
 */
#include "company/frmResetFinancialYear.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/CompanyFiles.h"
#include "company/FinancialYearReset.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

namespace vantrel {

frmResetFinancialYear::frmResetFinancialYear(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmResetFinancialYear"));
    setWindowTitle(QStringLiteral("Reset Financial Year"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* g = new QGridLayout(this);
    auto* Label4 = new QLabel(QStringLiteral("Reset Financial Year of Current Company"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("font-weight:bold;"));
    g->addWidget(Label4, 0, 0, 1, 2);
    auto* Label2 = new QLabel(QStringLiteral("From"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* Label3 = new QLabel(QStringLiteral("To"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    dtpStartDate = datePicker(this, QStringLiteral("dtpStartDate"));
    dtpEndDate = datePicker(this, QStringLiteral("dtpEndDate"));
    g->addWidget(Label2, 1, 0);
    g->addWidget(dtpStartDate, 1, 1);
    g->addWidget(Label3, 2, 0);
    g->addWidget(dtpEndDate, 2, 1);
    auto* cmdCreateCompany = newScreenButton(QStringLiteral("C&hange"), this);
    cmdCreateCompany->setObjectName(QStringLiteral("cmdCreateCompany"));
    auto* cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    g->addWidget(cmdCreateCompany, 3, 0);
    g->addWidget(cmdClose, 3, 1);
    connect(cmdCreateCompany, &FaceButton::clicked, this, [this] { change(); });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    // The Enter order refers to controls by object name, so these strings must stay equal to the
    // names set above.
    keys->setEnterOrder({QStringLiteral("dtpStartDate"), QStringLiteral("dtpEndDate"), QStringLiteral("cmdCreateCompany")});
    // Comes last because it reads and sets both pickers, which must exist by then.
    datepickaa();
}

// The pickers' present dates are passed in as starting values. When no year can be read, the
// function leaves both pickers showing what they had.
void frmResetFinancialYear::datepickaa() {
    QDate start = dtpStartDate->date(), end = dtpEndDate->date();
    if (readFinancialYear(CompanyDb, start, end)) {
        dtpStartDate->setDate(start);
        dtpEndDate->setDate(end);
    }
}

// False covers both a declined question and a failed write, so a caller cannot tell them apart by
// the result.
bool frmResetFinancialYear::change() {
    if (!askYesNo(QString(), QStringLiteral("Do you sure to reset financial year of current company?"))) return false;
    const bool ran = runGuarded([&] {
        // The dates are taken from the pickers after the question has been answered, and both go
        // into one call.
        resetFinancialYear(CompanyDb, dtpStartDate->date(), dtpEndDate->date());
    });
    if (!ran) return false;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Financial Year has been reset successfully"));
    return true;
}

} // namespace vantrel
