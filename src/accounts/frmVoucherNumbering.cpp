/*
 * Shows which numbering method a voucher type has and lets the user store another. Making a type
 * current runs GetVchNumber, which reads the stored method into a read-only box. cmdChange_Click
 * opens the method list, and cmdOK_Click writes its choice for whichever type is current at that
 * moment.
 */
#include "accounts/frmVoucherNumbering.h"

#include "accounts/AccountScreens.h"
#include "accounts/VoucherNumbering.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace vantrel {

frmVoucherNumbering::frmVoucherNumbering(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmVoucherNumbering"));
    setWindowTitle(QStringLiteral("VOUCHER NUMBERING"));
    lstVoucherType = new QListWidget(this);
    lstVoucherType->setObjectName(QStringLiteral("lstVoucherType"));
    lstVoucherType->addItems(numberingTypes());
    // No type is chosen at first, even once the list has the focus.
    lstVoucherType->setCurrentIndex(QModelIndex());
    txtVoucherNumbering = new QLineEdit(this);
    txtVoucherNumbering->setObjectName(QStringLiteral("txtVoucherNumbering"));
    txtVoucherNumbering->setReadOnly(true);
    // Starts at -1, no method chosen, which is the state cmdOK_Click tests for before it stores
    // anything.
    cboVoucherNumbering = pickOnlyList(this, "cboVoucherNumbering", numberingMethods(), -1);
    cboVoucherNumbering->setEnabled(false);
    cboVoucherNumbering->setAccessibleName(QStringLiteral("New Voucher Numbering"));
    cmdChange = newScreenButton(QStringLiteral("Change"), this);
    cmdChange->setObjectName(QStringLiteral("cmdChange"));
    cmdOK = newScreenButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdRefreshNumbering = newScreenButton(QStringLiteral("Refresh All Voucher Numberings"), this);
    cmdRefreshNumbering->setObjectName(QStringLiteral("cmdRefreshNumbering"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Voucher Type"), lstVoucherType);
    form->addRow(QStringLiteral("Voucher Numbering"), txtVoucherNumbering);
    form->addRow(cmdChange, cboVoucherNumbering);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdRefreshNumbering, cmdOK, cmdClose}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form, 1);
    outer->addLayout(buttons);

    // Connected after the list is filled and its current row cleared, so building the window
    // triggers no read.
    connect(lstVoucherType, &QListWidget::currentRowChanged, this, &frmVoucherNumbering::GetVchNumber);
    // Clicking the row that is already current does not change the row, so this second signal is
    // needed to read the method again. A click on another row fires both, which only repeats the
    // read.
    connect(lstVoucherType, &QListWidget::itemClicked, this, &frmVoucherNumbering::GetVchNumber);
    // The list shows the stored method afresh whenever it takes the focus or a key is let go in it.
    lstVoucherType->installEventFilter(this);
    connect(cmdChange, &FaceButton::clicked, this, &frmVoucherNumbering::cmdChange_Click);
    connect(cmdOK, &FaceButton::clicked, this, &frmVoucherNumbering::cmdOK_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    (new KeyPreview(this))->setEscape([this] { close(); });
    resize(460, 520);
    move(0, 0);
}

// Reads nothing without a current row, or when numberingShownColumn gives no column for the type.
void frmVoucherNumbering::GetVchNumber() {
    QListWidgetItem* item = lstVoucherType->currentItem();
    if (!item || numberingShownColumn(item->text()).isEmpty()) return;
    // The member of the same name hides the free function. Without vantrel:: the call would find
    // the member, which takes no arguments, and would not compile.
    runGuarded(this, [&] { txtVoucherNumbering->setText(vantrel::GetVchNumber(CompanyDb, item->text())); });
}

bool frmVoucherNumbering::eventFilter(QObject* watched, QEvent* event) {
    // When an arrow key is let go its press has already moved the current row, so the read is for
    // the new type.
    if (watched == lstVoucherType && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyRelease)) GetVchNumber();
    // The base result is passed on so that the list still gets the event; returning true here
    // would swallow it.
    return QWidget::eventFilter(watched, event);
}

// Preselects the first method, so OK pressed straight after Change stores that one for the current
// type.
void frmVoucherNumbering::cmdChange_Click() {
    cboVoucherNumbering->setEnabled(true);
    cboVoucherNumbering->setCurrentIndex(0);
}

void frmVoucherNumbering::cmdOK_Click() {
    QListWidgetItem* item = lstVoucherType->currentItem();
    // Without a method picked after Change there is nothing to store: an OK pressed then would
    // wipe the kind's method and still report success.
    if (!item || cboVoucherNumbering->currentIndex() < 0) return;
    // Set only by a call that ran to its end, so the success message needs both no failure and a
    // true result from storeNumberingMethod.
    bool stored = false;
    if (!runGuarded(this, [&] { stored = storeNumberingMethod(CompanyDb, item->text(), cboVoucherNumbering->currentText()); }))
        return;
    if (stored) showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher Numbering Changes Sucessfully"));
}

} // namespace vantrel
