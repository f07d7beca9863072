/*
 * Builds the mail form in code and sends what is typed in it as one message with the listed files
 * attached. The constructor creates, names, lays out and wires the widgets; from then on the
 * widgets hold the state, and the attachment paths live as item texts in the list. A send goes
 * through cmdSend_Click, which insists on a receiver and a subject, and on to SendMailmod, which
 * looks for an @, fills a MailMessage, hands it to a worker and reports the outcome. The event
 * filter lets the font boxes restyle the body and the Delete key drop an attachment.
 */
#include "admin/frmBackupEmail.h"

#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "common/Worker.h"
#include "platform/Settings.h"
#include "printing/Mail.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The company's account, and a certificate authority of its own when the mail server has one.
MailTransport backupMailTransport() {
    // Session is read at each send, so an account changed while the form is open applies to the
    // next mail.
    MailTransport t = companyMailTransport(Session.MailSender, Session.MailPassword);
    t.caFile = Settings::get(QStringLiteral("Mail/CaFile")).toString();
    return t;
}

} // namespace

// The widgets hang from this form, directly or through fraFont, so Qt deletes them with it and no
// destructor is needed.
frmBackupEmail::frmBackupEmail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBackupEmail"));
    setWindowTitle(QStringLiteral("E-Mail Details"));
    lblClose = new QToolButton(this);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    // One button is both title strip and close control: the spaces push the title towards the
    // middle and the X to the right, and a click anywhere on it closes the form.
    lblClose->setText(QString(66, QLatin1Char(' ')) + QStringLiteral("E-mail Details") + QString(72, QLatin1Char(' ')) + QStringLiteral("X"));
    lblClose->setAutoRaise(true);
    lblClose->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    txtToEmail = namedBox(this, QStringLiteral("txtToEmail"));
    txtCcEmail = namedBox(this, QStringLiteral("txtCcEmail"));
    txtSubject = namedBox(this, QStringLiteral("txtSubject"));
    txtBody = new QTextEdit(this);
    txtBody->setObjectName(QStringLiteral("txtBody"));
    // Pasted formatting is dropped on entry, which matches SendMailmod reading the body with
    // toPlainText.
    txtBody->setAcceptRichText(false);
    cboFont = new QComboBox(this);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    cboFont->setEditable(true);
    // A null completer turns off the completion an editable combo box has by default, so the box
    // holds just what was typed when eventFilter reads it.
    cboFont->setCompleter(nullptr);
    fillList(cboFont, QFontDatabase::families());
    // This works even where the font is not installed, since an editable box takes a text outside
    // its list.
    cboFont->setCurrentText(QStringLiteral("Verdana"));
    cboSize = new QComboBox(this);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    cboSize->setEditable(true);
    cboSize->setCompleter(nullptr);
    QStringList sizes;
    // Sizes run from 8 to 40 in steps of one, 33 entries; the box is editable, so another size can
    // be typed.
    for (int s = 8; s <= 40; ++s) sizes << QString::number(s);
    fillList(cboSize, sizes);
    cboSize->setCurrentIndex(0);
    // The caption "Email Body" stands by the font row; it names the body.
    txtBody->setAccessibleName(QStringLiteral("Email Body"));
    cboFont->setAccessibleName(QStringLiteral("Font"));
    cboSize->setAccessibleName(QStringLiteral("Font Size"));
    lvAttach = new QListWidget(this);
    lvAttach->setObjectName(QStringLiteral("lvAttach"));
    cmdAdd = newScreenButton(QStringLiteral("&Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdRemove = newScreenButton(QStringLiteral("&Remove"), this);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdSend = newScreenButton(QStringLiteral("&Send"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    // SendMailmod sets fixed marks on this scale, and the bar stays hidden until a send begins.
    ProgressBar2->setRange(0, 100);
    ProgressBar2->hide();

    auto* fraFont = new QWidget(this);
    fraFont->setObjectName(QStringLiteral("fraFont"));
    auto* fonts = new QHBoxLayout(fraFont);
    fonts->setContentsMargins(0, 0, 0, 0);
    fonts->addWidget(cboFont, 1);
    fonts->addWidget(cboSize);
    // Each tuple holds object name, caption and spoken name. The first is written out as
    // std::tuple so that the type of the list can be deduced; the braced ones convert to it.
    for (const auto& [name, caption, spoken] :
         {std::tuple{"cmdFontBold", "B", "Bold"}, {"cmdFontItalic", "I", "Italic"}, {"cmdFontColour", "A", "Colour"}}) {
        auto* b = newScreenButton(QString::fromLatin1(caption), fraFont);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString::fromLatin1(spoken));  // the letter shows the style, the word says it
        fonts->addWidget(b);
    }
    auto* grid = new QGridLayout;
    grid->addWidget(namedLabel(this, QStringLiteral("Label4(0)"), QStringLiteral("To ")), 0, 0);
    grid->addWidget(txtToEmail, 0, 1);
    grid->addWidget(namedLabel(this, QStringLiteral("Label4(1)"), QStringLiteral("Cc")), 1, 0);
    grid->addWidget(txtCcEmail, 1, 1);
    grid->addWidget(namedLabel(this, QStringLiteral("Label4(2)"), QStringLiteral("Subject")), 2, 0);
    grid->addWidget(txtSubject, 2, 1);
    grid->addWidget(namedLabel(this, QStringLiteral("Label4(3)"), QStringLiteral("Email Body")), 3, 0);
    grid->addWidget(fraFont, 3, 1);
    grid->addWidget(txtBody, 4, 1);
    grid->addWidget(namedLabel(this, QStringLiteral("Label4(4)"), QStringLiteral("Attachment")), 5, 0);
    grid->addWidget(lvAttach, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRemove);
    buttons->addStretch(1);
    buttons->addWidget(cmdSend);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblClose);
    // The stretch of 1 gives spare height to the grid. grid and buttons were made without a
    // parent, and addLayout hands their ownership to outer.
    outer->addLayout(grid, 1);
    outer->addWidget(ProgressBar2);
    outer->addLayout(buttons);

    connect(lblClose, &QToolButton::clicked, this, [this] { Screens::close(this); });
    connect(cmdAdd, &FaceButton::clicked, this, &frmBackupEmail::cmdAdd_Click);
    connect(cmdSend, &FaceButton::clicked, this, &frmBackupEmail::cmdSend_Click);
    (new KeyPreview(this))->setEnterOrder({QStringLiteral("txtToEmail"), QStringLiteral("txtCcEmail"), QStringLiteral("txtSubject"),
                                           QStringLiteral("txtBody")});
    // eventFilter watches these three. The casts give the braced list one common type, without
    // which the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(cboFont), static_cast<QWidget*>(cboSize), static_cast<QWidget*>(lvAttach)})
        w->installEventFilter(this);
    resize(640, 560);
    centreOnShow(this);
}

// Applies the font boxes to the whole body and lets Delete remove the selected attachment. The
// fonts wait for the key release because the box holds the typed character by then; what is not
// consumed here goes on to QWidget.
bool frmBackupEmail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && watched == cboFont) {
        QFont f = txtBody->font();
        f.setFamily(cboFont->currentText());
        txtBody->setFont(f);
    } else if (event->type() == QEvent::KeyRelease && watched == cboSize) {
        bool ok = false;
        // Typing 12 applies 1 and then 12, one per key released. Empty or non-numeric text leaves
        // ok false and the body as it is, and QFont takes no point size of zero or less.
        const int size = cboSize->currentText().toInt(&ok);
        if (ok && size > 0) {
            QFont f = txtBody->font();
            f.setPointSize(size);
            txtBody->setFont(f);
        }
    } else if (event->type() == QEvent::KeyPress && watched == lvAttach &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Deleting the item also takes it out of the list, as its destructor does. An item can be
        // current without being selected, so both are tested.
        if (QListWidgetItem* item = lvAttach->currentItem(); item && item->isSelected()) delete item;
        // Delete is consumed even when nothing was selected.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The item text is the path itself, which attachments() reads back for the mail. Nothing is
// checked here, so a path added twice is listed twice.
void frmBackupEmail::addAttachment(const QString& path) { lvAttach->addItem(path); }

QStringList frmBackupEmail::attachments() const {
    QStringList out;
    for (int i = 0; i < lvAttach->count(); ++i) out << lvAttach->item(i)->text();
    return out;
}

// Nothing is added when chooseFile comes back without a file.
void frmBackupEmail::cmdAdd_Click() {
    if (const auto file = chooseFile(QString(), QString(), QStringLiteral("All files (*.*)"))) addAttachment(*file);
}

// Stops at the first missing field and puts the cursor there, so one message shows at a time. Only
// emptiness is tested, so a lone space passes; the address is looked at in SendMailmod.
void frmBackupEmail::cmdSend_Click() {
    if (txtToEmail->text().isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter Email ID"));
        txtToEmail->setFocus();
        return;
    }
    if (txtSubject->text().isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter Subject"));
        txtSubject->setFocus();
        return;
    }
    SendMailmod();
}

// Blocks its caller until the worker is done or the wait runs out. The progress values are marks
// between steps, not a measure of data sent. Called without cmdSend_Click, it still refuses an
// empty receiver through the @ test, but not an empty subject.
bool frmBackupEmail::SendMailmod() {
    ProgressBar2->show();
    // A finished send leaves the bar at 100, so the next one starts again from 0.
    if (ProgressBar2->value() == 100) ProgressBar2->setValue(0);
    // Just the presence of an @ is tested: name@ passes, name does not.
    if (!txtToEmail->text().contains(QLatin1Char('@'))) {
        showMessageBox(QMessageBox::Critical, applicationTitle(),
                       QStringLiteral("Receiver's email address is not a valid email address. Please enter correct address like ") +
                           Settings::get(QStringLiteral("Mail/ExampleAddress"), QStringLiteral("yourname@gmail.com")).toString() +
                           QStringLiteral("."));
        return false;
    }
    ProgressBar2->setValue(20);
    const MailTransport transport = backupMailTransport();
    ProgressBar2->setValue(30);
    MailMessage m;
    m.toName = QStringLiteral("BACKUP");
    m.toAddress = txtToEmail->text();
    m.fromName = QStringLiteral("Quorvix");
    m.fromAddress = Session.MailSender;
    m.subject = txtSubject->text();
    m.body = txtBody->toPlainText();
    ProgressBar2->setValue(50);
    m.moreAttachments = attachments();
    ProgressBar2->setValue(60);
    ProgressBar2->setValue(m.moreAttachments.isEmpty() ? 80 : 75);
    // Sent on a worker so the window keeps painting; a server that never answers is given up.
    const WorkOptions work{QStringLiteral("Sending mail..."), mailWaitMs(transport), true, this};
    // transport and m are captured by value, so the job works on its own copies and touches no
    // widget.
    const auto sent = Worker::wait<MailResult>([transport, m] { return sendMail(transport, m); }, work);
    // An empty text is the sign of success; any other outcome ends here with a message and false.
    if (const QString trouble = mailTrouble(sent, transport); !trouble.isEmpty()) {
        showMessageBox(QMessageBox::Critical, QStringLiteral("Error"), trouble);
        return false;
    }
    ProgressBar2->setValue(90);
    ProgressBar2->setValue(100);
    showMessageBox(QMessageBox::Information, QStringLiteral("Sucess"), QStringLiteral("Email(s) sent sucessfully."));
    ProgressBar2->hide();
    return true;
}

} // namespace vantrel
