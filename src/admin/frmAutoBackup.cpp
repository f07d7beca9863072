#include "admin/frmAutoBackup.h"

#include "admin/BackupRun.h"
#include "admin/Backups.h"
#include "admin/OwnerSummary.h"
#include "admin/frmBackupEmail.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Hooks.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "platform/FileRights.h"
#include "platform/OwnFiles.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

frmAutoBackup::frmAutoBackup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAutoBackup"));
    setWindowTitle(QStringLiteral("AUTO BACKUP"));
    lblClose = new QToolButton(this);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setText(QStringLiteral("X"));
    lblClose->setAccessibleName(QStringLiteral("Close window"));  // the title's cross, beside the Close button
    lblClose->setAutoRaise(true);
    txtPath = namedBox(this, QStringLiteral("txtPath"));
    cmdPath = newPictureButton(ButtonPicture::Folder, QStringLiteral("Folder"), this);
    cmdPath->setObjectName(QStringLiteral("cmdPath"));
    cmdBackup = newScreenButton(QStringLiteral("&Backup"), this);
    cmdBackup->setObjectName(QStringLiteral("cmdBackup"));
    cmdEmailBackup = newScreenButton(QStringLiteral("@ &Email Backup"), this);
    cmdEmailBackup->setObjectName(QStringLiteral("cmdEmailBackup"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    prgBackup = new QProgressBar(this);
    prgBackup->setObjectName(QStringLiteral("prgBackup"));
    prgBackup->setRange(0, 100);
    prgBackup->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(namedLabel(this, QStringLiteral("Label2(0)"), QStringLiteral("Auto Backup")), 1);
    top->addWidget(lblClose);
    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("fraDetail"));
    auto* row = new QHBoxLayout(detail);
    row->addWidget(namedLabel(detail, QStringLiteral("Label2(1)"), QStringLiteral("Backup Path : ")));
    row->addWidget(txtPath, 1);
    row->addWidget(cmdPath);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdBackup, cmdEmailBackup, cmdClose}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(detail);
    outer->addWidget(prgBackup);
    outer->addLayout(buttons);

    centreOnShow(this);
    connect(cmdPath, &FaceButton::clicked, this, &frmAutoBackup::cmdPath_Click);
    connect(cmdBackup, &FaceButton::clicked, this, &frmAutoBackup::cmdBackup_Click);
    connect(cmdEmailBackup, &FaceButton::clicked, this, &frmAutoBackup::cmdEmailBackup_Click);
    connect(cmdClose, &FaceButton::clicked, this, &frmAutoBackup::cmdClose_Click);
    // Closed by its X it still ends the work with the company: the company list, the company let go.
    connect(lblClose, &QToolButton::clicked, this, [this] { returnToCompanyList(); });
    (new KeyPreview(this))->setEscape([this] { returnToCompanyList(); });
    txtPath->setText(defaultBackupFolder() + QLatin1Char('/'));
    // The whole default path shows: the box is made as wide as the path, the window with it.
    fitToText(txtPath);
    GetOptions();
}

void frmAutoBackup::GetOptions() {
    runGuarded([this] {
        Recordset rs = CompanyDb.query(QStringLiteral("SELECT YN3, OT11 FROM Options"));
        while (rs.next()) {
            summarySwitch_ = rs.integer(QStringLiteral("YN3")) != 0 ? QStringLiteral("Y") : QStringLiteral("N");
            ownerMobile_ = rs.text(QStringLiteral("OT11"));
        }
    });
}

void frmAutoBackup::cmdPath_Click() {
    const auto folder = chooseFolder(QStringLiteral("Want to browse for Folder?"), txtPath->text());
    if (folder && !folder->isEmpty()) txtPath->setText(*folder);
}

QString frmAutoBackup::makeArchive(const QStringList& alsoFreeIn) {
    QString archive;
    runGuarded([&] {
        const QString folder = autoArchiveFolder();
        if (!makeFolders(folder)) throwUnreadable<SnapshotError>(folder, 76, QStringLiteral("Path not found: %1").arg(folder));
        const QString name = autoBackupName(Session.CurrentCompanyName, QDateTime::currentDateTime());
        const QString file = freeArchiveFileName(QStringList{folder} + alsoFreeIn, name);
        const QString target = QDir(folder).filePath(file);
        // A name the archive or its copy could not be written under is refused before anything starts.
        const bool fits = snapshotNameFits(target, SnapshotForm::Archive) &&
                          std::all_of(alsoFreeIn.begin(), alsoFreeIn.end(), [&](const QString& f) { return archiveCopyFits(f, file); });
        if (!fits) throw SnapshotError(52, QStringLiteral("The backup's file name is too long for its folder: %1").arg(file));
        runSnapshot(companySnapshot(target), this, prgBackup);
        archive = target;
    });
    if (!archive.isEmpty()) lastArchive_ = archive;
    return archive;
}

// The archive is made in the archive folder and a copy goes into the folder of txtPath, which must
// exist (it is not made); only once that copy stands whole there is the date of the last backup set
// and the user told it was saved.
void frmAutoBackup::cmdBackup_Click() {
    const QString folder = txtPath->text().trimmed();
    const QString archive = makeArchive({folder});
    if (archive.isEmpty()) return;
    if (!runGuarded([&] {
            copyArchiveInto(archive, folder);
            stampAutoBackup(RegisterDb, QDateTime::currentDateTime());
        }))
        return;
    showMessageBox(QMessageBox::Information, QStringLiteral("Backup Saved"), QStringLiteral("Backup Saved Sucessfully. . ."));
}

void frmAutoBackup::cmdEmailBackup_Click() {
    const QString archive = makeArchive({});
    if (archive.isEmpty()) return;
    runGuarded([&] { Screens::get<frmBackupEmail>()->addAttachment(archive); });
}

void frmAutoBackup::returnToCompanyList() {
    // The session ends first: log-out time, child windows closed, menus off.
    Hooks::run(hook::EndSession);
    Hooks::run(ReturnToCompanyListHook);
    Screens::close(this);
}

void frmAutoBackup::cmdClose_Click() {
    // The figures are read while the company is still open; the text leaves afterwards.
    std::optional<OwnerSummaryJob> job;
    if (summarySwitch_ == QLatin1String("Y") && !ownerMobile_.isEmpty())
        runGuarded([&] { job = ownerSummaryJob(CompanyDb, Session.CurrentCompanyName, ownerMobile_, QDate::currentDate()); });
    returnToCompanyList();
    if (job) sendOwnerSummary(*job);
}

} // namespace vantrel
