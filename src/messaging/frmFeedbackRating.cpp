/*
 * Collects a star rating, contact details and comments, and sends them to the maker's service
 * together with the firm's and the partner's details. The constructor builds the window and then
 * fills hidden boxes from the company and package databases, and a click on a star writes its
 * number into another hidden box. Submitting checks the required entries, builds the query from
 * visible and hidden boxes alike and waits for the reply, so these boxes are all the state the
 * steps share. Success clears the typed boxes, while a failure leaves them as they are for another
 * try.
 */
#include "messaging/frmFeedbackRating.h"

#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "messaging/MakerService.h"
#include "platform/Database.h"
#include "platform/Http.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {
const QString kLit = QStringLiteral("\u2605");     // a lit star
const QString kUnlit = QStringLiteral("\u2606");   // an unlit star
} // namespace

// The hidden boxes and the two sample stars must exist before the database reads and the click
// handlers use them, so the reads come at the very end.
frmFeedbackRating::frmFeedbackRating(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmFeedbackRating"));
    setWindowTitle(QStringLiteral("FEEDBACK"));

    lblClose = new QToolButton(this);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    // Heading and closing X are one button padded with spaces, so a click anywhere on the strip
    // closes the window, not just one on the X.
    lblClose->setText(QString(42, QLatin1Char(' ')) + QStringLiteral("Feedback Form") + QString(40, QLatin1Char(' ')) +
                      QStringLiteral("X") + QString(4, QLatin1Char(' ')));
    lblClose->setAutoRaise(true);
    lblClose->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* stars = new QHBoxLayout;
    stars->addWidget(new QLabel(QStringLiteral("Please rating us."), this));
    // Six buttons stand for the ratings 0 to 5, and the button's index is the rating itself.
    for (int i = 0; i < 6; ++i) {
        ImgRate[i] = new QToolButton(this);
        ImgRate[i]->setObjectName(QStringLiteral("ImgRate(%1)").arg(i));
        ImgRate[i]->setText(kUnlit);
        ImgRate[i]->setAutoRaise(true);
        QFont f = ImgRate[i]->font();
        f.setPointSize(f.pointSize() + 6);
        ImgRate[i]->setFont(f);
        // The index is captured by value. A reference to the loop variable would dangle once the
        // loop has ended, and the handlers run long after that.
        connect(ImgRate[i], &QToolButton::clicked, this, [this, i] { ImgRate_Click(i); });
        stars->addWidget(ImgRate[i]);
    }
    stars->addStretch(1);

    txtName = namedBox(this, QStringLiteral("txtName"));
    txtMobile = namedBox(this, QStringLiteral("txtMobile"));
    txtCity = namedBox(this, QStringLiteral("txtCity"));
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    cmdSubmit = newScreenButton(QStringLiteral("Send Feedback"), this);
    cmdSubmit->setObjectName(QStringLiteral("cmdSubmit"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Service Provider Name"), txtName);
    form->addRow(QStringLiteral("Contact No."), txtMobile);
    form->addRow(QStringLiteral("City && State"), txtCity);  // a buddy label: "&&" draws one "&"
    auto* note = new QLabel(
        QStringLiteral("*Your Feedback and experience is much valuable to help us improve the quality of product that in turn help "
                       "masses to grow their business. So feel free to open up and send your valuable feedback."),
        this);
    note->setWordWrap(true);

    // Out of sight: the firm's and the vendor's details and the chosen rating.
    fraHidden = new QFrame(this);
    fraHidden->setObjectName(QStringLiteral("fraHidden"));
    // These boxes are children of the frame, so hiding the frame once hides them all. They still
    // hold their text, which feedbackQuery reads.
    txtCompanyName = namedBox(fraHidden, QStringLiteral("txtCompanyName"));
    txtCompanyAddress = namedBox(fraHidden, QStringLiteral("txtCompanyAddress"));
    txtCompanyCity = namedBox(fraHidden, QStringLiteral("txtCompanyCity"));
    txtCompanyState = namedBox(fraHidden, QStringLiteral("txtCompanyState"));
    txtCompanyPhone = namedBox(fraHidden, QStringLiteral("txtCompanyPhone"));
    txtCompanyMobile = namedBox(fraHidden, QStringLiteral("txtCompanyMobile"));
    txtCompanyEmail = namedBox(fraHidden, QStringLiteral("txtCompanyEmail"));
    txtPartnerCode = namedBox(fraHidden, QStringLiteral("txtPartnerCode"));
    txtPartnerCompany = namedBox(fraHidden, QStringLiteral("txtPartnerCompany"));
    txtPartnerMobile = namedBox(fraHidden, QStringLiteral("txtPartnerMobile"));
    // Stays empty until a star is clicked. That is how cmdSubmit_Click tells "no rating given"
    // from a rating of 0.
    txtRatingCount = namedBox(fraHidden, QStringLiteral("txtRatingCount"));
    // The two stars the rating pictures copy.
    ImgWhite = namedLabel(fraHidden, QStringLiteral("ImgWhite"), kUnlit);
    ImgGreen = namedLabel(fraHidden, QStringLiteral("ImgGreen"), kLit);
    fraHidden->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblClose);
    outer->addLayout(stars);
    outer->addLayout(form);
    outer->addWidget(new QLabel(QStringLiteral("Any issues / Feedback / suggestions regarding working on this software"), this));
    outer->addWidget(txtComments, 1);
    outer->addWidget(cmdSubmit, 0, Qt::AlignRight);
    outer->addWidget(note);
    outer->addWidget(fraHidden);

    connect(cmdSubmit, &FaceButton::clicked, this, &frmFeedbackRating::cmdSubmit_Click);
    connect(lblClose, &QToolButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    // The strings repeat the object names given to the boxes above, so renaming a box means
    // changing its name here too.
    keys->setEnterOrder({QStringLiteral("txtName"), QStringLiteral("txtMobile"), QStringLiteral("txtCity"), QStringLiteral("txtComments")});
    keys->setEscape([this] { close(); });
    resize(450, 470);
    centreOnShow(this);

    // Each read has its own guard, so an error while reading the firm's details does not keep the
    // partner's from being read.
    runGuarded([this] { CompnyInfo(); }, ErrorBoxStyle{});
    runGuarded([this] { PartnerInfo(); });
}

// Takes the company row with the lowest rowid. With no row the boxes stay empty, and the feedback
// can still be sent, because submitting does not check them.
void frmFeedbackRating::CompnyInfo() {
    Recordset rs = CompanyDb.query(QStringLiteral("SELECT CompanyName, city, phone, mobile, email FROM Company ORDER BY rowid LIMIT 1"));
    if (!rs.next()) return;
    txtCompanyName->setText(rs.text(QStringLiteral("CompanyName")));
    txtCompanyCity->setText(rs.text(QStringLiteral("city")));
    txtCompanyPhone->setText(rs.text(QStringLiteral("phone")));
    txtCompanyMobile->setText(rs.text(QStringLiteral("mobile")));
    txtCompanyEmail->setText(rs.text(QStringLiteral("email")));
}

// Works like CompnyInfo but reads the package database, not the company's. The CSTNo column goes
// into the box that is sent as the partner code.
void frmFeedbackRating::PartnerInfo() {
    Recordset rs = PackageDb.query(QStringLiteral("SELECT mobile, Company, CSTNo FROM Develop ORDER BY rowid LIMIT 1"));
    if (!rs.next()) return;
    txtPartnerMobile->setText(rs.text(QStringLiteral("mobile")));
    txtPartnerCompany->setText(rs.text(QStringLiteral("Company")));
    txtPartnerCode->setText(rs.text(QStringLiteral("CSTNo")));
}

// Stores the rating as text and redraws the stars by copying the text of the two hidden sample
// labels. An index outside 0 to 5 is dropped before it can reach past the array of six.
void frmFeedbackRating::ImgRate_Click(int index) {
    if (index < 0 || index > 5) return;
    txtRatingCount->setText(QString::number(index));
    // Index 3 lights stars 1 to 3 and unlights 4 and 5; star 0 is not touched. Index 0 starts the
    // loop at 0 and unlights all six, so star 0 is never lit.
    for (int i = index == 0 ? 0 : 1; i <= 5; ++i) ImgRate[i]->setText((i <= index && index > 0 ? ImgGreen : ImgWhite)->text());
}

QString frmFeedbackRating::feedbackQuery() const {
    // The list alternates key and value, so a new entry has to be added as a pair. A single
    // missing string would make every later value stand as a key.
    return queryOf({QStringLiteral("type"), QStringLiteral("addfeedback"),
                    QStringLiteral("providername"), txtName->text(),
                    QStringLiteral("mobile"), txtMobile->text(),
                    QStringLiteral("city"), txtCity->text(),
                    QStringLiteral("remarks"), txtComments->toPlainText(),
                    QStringLiteral("rating"), QString::number(Val(txtRatingCount->text())),
                    QStringLiteral("companyname"), txtCompanyName->text(),
                    QStringLiteral("companyaddress"), txtCompanyAddress->text(),
                    QStringLiteral("companycity"), txtCompanyCity->text(),
                    QStringLiteral("companystate"), txtCompanyState->text(),
                    QStringLiteral("companymobile"), txtCompanyMobile->text(),
                    QStringLiteral("companyphone"), txtCompanyPhone->text(),
                    QStringLiteral("companyemail"), txtCompanyEmail->text(),
                    QStringLiteral("partnercode"), txtPartnerCode->text(),
                    QStringLiteral("partnerdetail"), txtPartnerCompany->text(),
                    QStringLiteral("software"), makerProductCode(),
                    QStringLiteral("partnermobile"), txtPartnerMobile->text()});
}

// Checks run in a fixed order and stop at the first empty entry, so the user sees one message at a
// time. The city is not among the required entries.
void frmFeedbackRating::cmdSubmit_Click() {
    // Returns nothing, so "return refuse(...)" both shows the message and leaves the void method.
    // The rating check passes no widget, and the focus then stays where it is.
    const auto refuse = [](const QString& text, QWidget* focus) {
        showMessageBox(QMessageBox::Information, applicationTitle(), text);
        if (focus) focus->setFocus();
    };
    // A rating of zero is the text "0", which is not empty, so it passes.
    if (txtRatingCount->text().isEmpty()) return refuse(QStringLiteral("Please rating the service"), nullptr);
    if (txtName->text().isEmpty()) return refuse(QStringLiteral("Please Enter Service provider name"), txtName);
    if (txtMobile->text().isEmpty()) return refuse(QStringLiteral("Please Enter Service provider Mobile No"), txtMobile);
    if (txtComments->toPlainText().isEmpty())
        return refuse(QStringLiteral("Please Enter ur feedback then we will improve our services"), txtComments);
    // Looked up only once the entries are complete. An empty address ends the method before any
    // request is made.
    const QString address = makerServiceAddress();
    if (address.isEmpty()) {
        showErrorBox(kServiceFailure, kServiceNotSetUp);
        return;
    }
    const HttpResult r = askService(this, makerServiceUrl(address, QStringLiteral("/test/tstapi.php"), feedbackQuery()),
                                    QStringLiteral("Sending the feedback..."));
    // The service's success is the feedback number; its refusal, with its words, was not sent.
    const Delivery delivery = r.delivery(r.succeeded());
    // Both "not sent" and "maybe sent" end here with the boxes untouched. The message keeps them
    // apart because sending again after a "maybe" could enter the same feedback twice.
    if (delivery != Delivery::Sent) {
        showErrorBox(kServiceFailure, serviceFailure(r) + (delivery == Delivery::MaybeSent ? QStringLiteral(" The feedback may have been sent.")
                                                                                          : QStringLiteral(" The feedback was not sent.")));
        return;
    }
    // Reached only when the delivery counts as sent, so the words of the reply can be shown as the
    // feedback number.
    showMessageBox(QMessageBox::Information, QStringLiteral("Thanks for Feedback......"),
                   QStringLiteral("Thanks for feedback & rating us\rYour feedback & rating will help us to improve services\r\rFeedback ID = ") +
                       serviceWords(r.body));
    txtName->clear();
    txtCity->clear();
    txtComments->clear();
    txtMobile->clear();
    txtName->setFocus();
}

} // namespace vantrel
