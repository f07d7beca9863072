/*
 * Builds a small window whose Apply button has the stored account balances worked out again. The
 * click handler takes a closing date from FinancialYear, passes it to UpdateAllAccountBalances and
 * shows the count that comes back. The constructor only lays out the widgets and wires them.
 */
#include "accounts/frmUpdateMasterBalance.h"

#include "books/BalanceService.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vantrel {

frmUpdateMasterBalance::frmUpdateMasterBalance(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUpdateMasterBalance"));
    setWindowTitle(QStringLiteral("UPDATE MASTER"));
    // Closing destroys the window, so it must be created with new and its pointer not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Integer division gives 416 by 278.
    resize(6240 / 15, 4170 / 15);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* lblHeader = new QLabel(QStringLiteral("Re-Indexing Master Balance"), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setStyleSheet(QStringLiteral("font-size:13pt; font-weight:bold;"));
    auto* cmdclose = newScreenButton(QStringLiteral("X"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    top->addWidget(lblHeader, 1);
    top->addWidget(cmdclose);
    v->addLayout(top);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* f = new QVBoxLayout(frame);
    auto* Label3 = new QLabel(QStringLiteral("Click Apply Button Start Process of Balance Updation"), frame);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto* ProgressBar1 = new QProgressBar(frame);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    auto* lblPercentage = new QLabel(frame);
    lblPercentage->setObjectName(QStringLiteral("lblPercentage"));
    f->addWidget(Label3);
    f->addWidget(ProgressBar1);
    f->addWidget(lblPercentage);
    v->addWidget(frame);
    auto* Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(Label1);
    auto* cmdUpdate = newScreenButton(QStringLiteral("&Apply"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    v->addWidget(cmdUpdate);
    // The two widgets are locals of the constructor, so their pointers are captured by value;
    // references would dangle once it returns. Their Qt parents keep the widgets alive as long as
    // the window.
    connect(cmdUpdate, &FaceButton::clicked, this, [ProgressBar1, lblPercentage] {
        try {
            // Stored balances as of the open year's last day (today when the year is unknown).
            QDate asOf = CompanyDb.scalar(QStringLiteral("SELECT MAX(EndDate) FROM FinancialYear")).toDate();
            // MAX over an empty table is NULL, which converts to an invalid date.
            if (!asOf.isValid()) asOf = QDate::currentDate();
            // The handler waits here for the whole run, so the bar shows no steps in between and
            // then jumps to its maximum.
            const int n = UpdateAllAccountBalances(CompanyDb, asOf);
            ProgressBar1->setValue(ProgressBar1->maximum());
            // With n = 12 and 31 March 2024 this reads "12 Accounts as on 31-03-2024".
            lblPercentage->setText(QStringLiteral("%1 Accounts as on %2").arg(n).arg(asOf.toString(QStringLiteral("dd-MM-yyyy"))));
            showMessageBox(QMessageBox::Information, QStringLiteral("Update Master Balances"),
                           QStringLiteral("Master Balances Updated Scuessfully"));
        } catch (const std::exception& e) {
            // An exception must not escape into Qt's event loop. If the query or the update
            // throws, the bar and the label keep what they showed before.
            showErrorBox(e);
        }
    });
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    (new KeyPreview(this))->setEscape([this] { close(); });
}

} // namespace vantrel
