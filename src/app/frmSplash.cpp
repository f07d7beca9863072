#include "app/frmSplash.h"

#include "app/MDIForm1.h"
#include "app/ReleaseCheck.h"
#include "common/Globals.h"
#include "common/Pictures.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/Worker.h"
#include "messaging/MakerService.h"
#include "platform/Http.h"
#include "platform/Processes.h"
#include "platform/ProgramHome.h"
#include "ui/FaceButton.h"
#include "ui/Faces.h"
#include "ui/KeyPreview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace vantrel {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(600, 380);

    ReleaseTag = QString::fromLatin1(kReleaseTag);
    // The login puts the release into the main window's caption; it reads it from here.
    QCoreApplication::setApplicationVersion(ReleaseTag);

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setSingleShot(true);
    timer1_->setInterval(3500);
    connect(timer1_, &QTimer::timeout, this, [this] {
        // A release check still under way holds the splash until it answers.
        if (!panel_->isVisible() && !checking_) leave();
    });
    timer1_->start();

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("fraNewVersion"));
    panel_->setGeometry(rect());
    panel_->setAutoFillBackground(true);
    panel_->setStyleSheet(QStringLiteral("QFrame#fraNewVersion{background:#ffffff;border:2px solid #1f3b57;}"));
    auto* grid = new QGridLayout(panel_);
    lblTitle_ = new QLabel(QStringLiteral("Real Time Benifits"), panel_);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblTitle_->setFont(standInFont(QStringLiteral("Calibri"), 16, QFont::Bold));
    lblTitle_->setWordWrap(true); // a long release title takes a second line instead of being cut
    auto* product = new QLabel(QStringLiteral("Daily Updates Reminder"), panel_);
    product->setObjectName(QStringLiteral("lblProduct"));
    lblClose_ = new QLabel(QStringLiteral("X"), panel_);
    lblClose_->setObjectName(QStringLiteral("lblClose"));
    lblClose_->setCursor(Qt::PointingHandCursor);
    lblClose_->installEventFilter(this);
    lblWhatsNew_ = new QLabel(panel_);
    lblWhatsNew_->setObjectName(QStringLiteral("lblWhatsNew"));
    lblWhatsNew_->setWordWrap(true);
    lblWhatsNew_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    image1_ = new QLabel(panel_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setFixedSize(200, 150);
    image1_->setScaledContents(true);
    lblNewVersion_ = new QLabel(QStringLiteral("Release Version : #"), panel_);
    lblNewVersion_->setObjectName(QStringLiteral("lblNewVersion"));
    // The service's texts are shown as they are: markup in them is no picture, link or file.
    for (QLabel* l : {lblTitle_, lblWhatsNew_, lblNewVersion_}) l->setTextFormat(Qt::PlainText);
    lblCurrentVersion_ = new QLabel(panel_);
    lblCurrentVersion_->setObjectName(QStringLiteral("lblCurrentVersion"));
    cmdContinue_ = newScreenButton(QStringLiteral("Continue"), panel_);
    cmdContinue_->setObjectName(QStringLiteral("cmdContinue"));
    cmdUpdateSoftware_ = newScreenButton(QStringLiteral("Update Software"), panel_);
    cmdUpdateSoftware_->setObjectName(QStringLiteral("cmdUpdateSoftware"));
    cmdUpdateSoftware_->hide();
    grid->addWidget(lblTitle_, 0, 0, 1, 2);
    grid->addWidget(lblClose_, 0, 2, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(product, 1, 0, 1, 3);
    grid->addWidget(lblWhatsNew_, 2, 0, 1, 2);
    grid->addWidget(image1_, 2, 2);
    grid->addWidget(lblNewVersion_, 3, 0, 1, 3);
    grid->addWidget(lblCurrentVersion_, 4, 0, 1, 3);
    grid->addWidget(cmdContinue_, 5, 1);
    grid->addWidget(cmdUpdateSoftware_, 5, 2);
    grid->setRowStretch(2, 1);
    panel_->hide();
    connect(cmdContinue_, &FaceButton::clicked, this, &frmSplash::leave);
    connect(cmdUpdateSoftware_, &FaceButton::clicked, this, &frmSplash::updateSoftware);
    (new KeyPreview(this))->setEscape([this] { leave(); });

    // The picture is optional: without it the splash shows its plain face.
    picture_ = QPixmap::fromImage(storedPicture(PackageDb, kSplashPictureColumn, false));

    LoadReleaseDetails();
    lblCurrentVersion_->setText(QStringLiteral("Current Version : #") + ReleaseTag);
    if (LatestReleaseVersion == ReleaseTag) cmdUpdateSoftware_->hide();
    if (!panel_->isHidden()) timer1_->stop();
}

void frmSplash::LoadReleaseDetails() {
    // The address is read here: the settings store belongs to this thread.
    const QString address = updateServiceAddress();
    if (address.isEmpty()) return;
    const QString url = releaseDetailsUrl(address, productCode());
    checking_ = true;
    Worker::start<ReleaseAnswer>(
        [url] { return askForRelease(url); },
        [this](WorkResult<ReleaseAnswer> result) {
            checking_ = false;
            if (result.ok() && result.value->details) {
                showRelease(*result.value->details);
            } else if (result.ok() && result.value->announced) {
                panel_->show();
                timer1_->stop();
            } else if (!timer1_->isActive()) {
                // Its time is up already: the company list follows without the splash coming into view.
                leave();
                return;
            }
            if (showWhenAnswered_ && !left_) {
                show();
                raise();
                activateWindow();
            }
        },
        WorkOptions{QString(), 8000, false, this}, this);
}

bool frmSplash::checkingRelease() const { return checking_; }

void frmSplash::setVisible(bool visible) {
    showWhenAnswered_ = visible && checking_;
    if (showWhenAnswered_) return;
    QWidget::setVisible(visible);
}

void frmSplash::showRelease(const ReleaseDetails& d) {
    panel_->show();
    // The service's texts, as much of each as the panel can show.
    lblTitle_->setText(serviceWords(d.title));
    lblWhatsNew_->setText(serviceWords(d.whatsnew));
    lblNewVersion_->setText(QStringLiteral("Release Version : #") + serviceWords(d.version));
    LatestReleaseVersion = d.version;
    if (d.askUpdate) cmdUpdateSoftware_->show();
    UpdatePictureName = d.jpgfilename;
    if (!d.jpgfilename.isEmpty()) image1_->setPixmap(pictureFile(ProgramHome::file(QStringLiteral("Updates/") + d.jpgfilename)));
    if (LatestReleaseVersion == ReleaseTag) cmdUpdateSoftware_->hide();
    timer1_->stop();
}

bool frmSplash::timerRunning() const { return timer1_->isActive(); }

void frmSplash::leave() {
    if (left_) return;
    left_ = true;
    timer1_->stop();
    // The company list comes up before the splash goes: the program ends when its last window closes.
    if (!Screens::show(QStringLiteral("frmCompanyList"))) MDIForm1::instance()->show();
    const bool deletesItself = testAttribute(Qt::WA_DeleteOnClose);
    close();
    if (!deletesItself) deleteLater();
    // The main window takes the keyboard at once, so its first screen is painted in its active colours.
    if (MDIForm1* main = MDIForm1::existing(); main && main->isVisible()) main->activateWindow();
}

void frmSplash::updateSoftware() {
    const QString mobile = inputBox(QStringLiteral("Enter Your Mobile No."), QString()).value_or(QString());
    if (mobile.isEmpty()) return;
    const QString address = updateServiceAddress();
    HttpResult r;
    r.error = QStringLiteral("No update service is set");
    // On a worker while the splash waits: it keeps painting and takes no input meanwhile.
    if (!address.isEmpty())
        r = askService(this, autoUpdateUrl(address, mobile, productCode()), QStringLiteral("Asking for the update..."), {}, 15000);
    if (!r.ok) {
        showErrorBox(0, r.error);
        return;
    }
    endProcessByName(QStringLiteral("AutoUp.exe"));
    handOverToUpdater(programHandOver());
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblClose_ && event->type() == QEvent::MouseButtonRelease) {
        leave();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        p.drawPixmap(rect(), picture_);
        return;
    }
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(31, 59, 87));
    g.setColorAt(1, QColor(62, 179, 223));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    p.setFont(standInFont(QStringLiteral("Calibri"), 36, QFont::Bold));
    p.drawText(rect(), Qt::AlignCenter, programFileBaseName());
}

} // namespace vantrel
