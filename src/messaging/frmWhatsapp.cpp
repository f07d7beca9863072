/*
 * Takes a mobile number and a message and opens them as a chat link outside the program; this code
 * sends nothing itself. An opener may prefill both boxes through fill, and cmdSend_Click reads
 * them at the moment of the click, so later edits by the user count.
 */
#include "messaging/frmWhatsapp.h"

#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Desktop.h"
#include "printing/BillSending.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

// The leading space parts the line from the last word of the message. A const at namespace scope
// is local to its file unless declared extern first, so the header above must stay included for
// other files to link to it.
const QString kWhatsappSuffix = QStringLiteral(
    " Whatsapp message sent from Vav IRI Zadivuva ERP Software With Billing, Financial Accounting, Stock Management, "
    "Point of Sale(POS), Barcode Printing, Free Mail, Free SMS, Free Whatsapp | Free Demo Version Available ");

frmWhatsapp::frmWhatsapp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmWhatsapp"));
    setWindowTitle(QStringLiteral("Send Whatsapp "));

    txtMobile = namedBox(this, QStringLiteral("txtMobile"));
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    cmdSend = newScreenButton(QStringLiteral("Send"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    lblClose = new QToolButton(this);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setText(QStringLiteral("X"));
    lblClose->setAutoRaise(true);

    // A picture that does nothing; the window closes by its "X" or Escape.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("cmdClose"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(16, 16));
    auto* head = new QHBoxLayout;
    head->addWidget(headerLabel(this, QStringLiteral("Send Whatsapp ")), 1);
    head->addWidget(picture);
    head->addWidget(lblClose);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Send Whatsapp To"), txtMobile);
    form->addRow(QStringLiteral("Message"), txtMessage);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addLayout(form, 1);
    outer->addWidget(cmdSend, 0, Qt::AlignRight);

    connect(cmdSend, &FaceButton::clicked, this, &frmWhatsapp::cmdSend_Click);
    connect(lblClose, &QToolButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    resize(420, 300);
    centreOnShow(this);
}

// Replaces whatever stands in the boxes; setPlainText also drops the undo history, so the earlier
// message cannot be brought back.
void frmWhatsapp::fill(const QString& mobile, const QString& message) {
    txtMobile->setText(mobile);
    txtMessage->setPlainText(message);
}

void frmWhatsapp::cmdSend_Click() {
    // Number and text are percent-encoded, so '&' or '#' in a message stays part of it.
    const QString link = whatsappChatUrl(txtMobile->text(), txtMessage->toPlainText() + kWhatsappSuffix);
    // Success means only that the link was handed over, so the window stays open and reports
    // nothing about delivery.
    if (!openExternal(link)) showErrorBox(5, QStringLiteral("The browser could not be started for the WhatsApp link."));
}

} // namespace vantrel
