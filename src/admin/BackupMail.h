#pragma once
// The backup mail: the company's mail transport, every listed file attached.

#include "printing/Mail.h"

#include <QStringList>

namespace vantrel {

// The message with every file of `attachments` as a part of its own (the message's own single
// attachment is ignored). Throws MailError when a file cannot be read.
QByteArray composeBackupMail(const MailMessage& message, const QStringList& attachments, const QByteArray& boundary);

// Sends over SMTP with TLS from the first byte (the transport's port, 465 by default). Safe on a
// worker thread; the password goes only to the server.
MailResult sendBackupMail(const MailTransport& transport, const MailMessage& message, const QStringList& attachments);

} // namespace vantrel
