/*
 * Saves the open company as a database file of its own, in a folder and under a name the user
 * picks. The tree holds the chosen folder: picking a drive moves the tree, and setting a folder
 * moves both the tree and the drive box. Saving reads the folder from the tree, asks before
 * replacing a file already there, runs the snapshot with the progress bar, and then records the
 * date and folder. Failures come back as one of two messages.
 */
#include "admin/frmBackup.h"

#include "admin/BackupRun.h"
#include "admin/Backups.h"
#include "common/Activation.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/DiskFull.h"
#include "platform/ProgramHome.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace vantrel {

frmBackup::frmBackup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("BACKUP"));
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    QStringList drives;
    // Volumes that are not valid and ready are left out, so the box offers roots that could be
    // opened when the window was built.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady()) drives << v.rootPath();
    fillList(Drive1, drives);
    dirs_ = new QFileSystemModel(this);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirs_->setRootPath(QStringLiteral("/"));
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(dirs_);
    // Column 0 holds the folder's name; the model's further columns (size, type, date) are hidden.
    for (int c = 1; c < dirs_->columnCount(); ++c) Dir1->hideColumn(c);
    Dir1->setHeaderHidden(true);
    Text1 = namedBox(this, QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Backup file name"));
    Command1 = newScreenButton(QStringLiteral("&Save"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    FaceButton2 = newScreenButton(QStringLiteral("&Close"), this);
    FaceButton2->setObjectName(QStringLiteral("FaceButton2"));
    prgBackup = new QProgressBar(this);
    prgBackup->setObjectName(QStringLiteral("prgBackup"));
    prgBackup->setRange(0, 100);
    prgBackup->hide();

    auto* form = new QFormLayout;
    form->addRow(namedLabel(this, QStringLiteral("Label1"), QStringLiteral("Select Drive :-")), Drive1);
    form->addRow(namedLabel(this, QStringLiteral("Label2(0)"), QStringLiteral("Select Path :-")), Dir1);
    form->addRow(QString(), Text1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(FaceButton2);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(namedLabel(this, QStringLiteral("Label2(3)"), QStringLiteral("Back up Database ...")));
    outer->addLayout(form, 1);
    outer->addWidget(prgBackup);
    outer->addLayout(buttons);

    // Connected after the list is filled, so filling it does not run Drive1_Change.
    connect(Drive1, &QComboBox::currentTextChanged, this, &frmBackup::Drive1_Change);
    connect(Command1, &FaceButton::clicked, this, &frmBackup::Command1_Click);
    connect(FaceButton2, &FaceButton::clicked, this, [this] { Screens::close(this); });
    (new KeyPreview(this))->setEscape([this] { Screens::close(this); });
    resize(581, 345);
    move(0, 0);
    onActivation(this, [this] { activated(); });

    setFolder(ProgramHome::path());
    Text1->setText(proposedManualName(QDate::currentDate(), Session.CurrentCompanyName, Session.FYStartYear, Session.FYEndYear));
}

// Each time it comes to the front the window stands normal at its own size, whatever was done to it
// meanwhile (its frame, as a child window of the main window).
void frmBackup::activated() {
    const QSize own(581, 345);  // 8715 by 5175 twips
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (frame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) frame->showNormal();
        // Frame size less widget size is what the borders and title take, so adding the wanted
        // size leaves the widget itself at 581 by 345. With a frame of 610 by 400 around a widget
        // of 600 by 370, the extra is 10 by 30 and the frame becomes 591 by 375.
        frame->resize(frame->size() - size() + own);
    } else {
        if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) showNormal();
        resize(own);
    }
}

// Read afresh from the tree's current row; without a current row the path is empty.
QString frmBackup::folder() const { return dirs_->filePath(Dir1->currentIndex()); }

void frmBackup::setFolder(const QString& path) {
    const QModelIndex i = dirs_->index(path);
    Dir1->setCurrentIndex(i);
    Dir1->scrollTo(i);
    const QString root = QStorageInfo(path).rootPath();
    // Without the blocker a changed drive text would run Drive1_Change, which would move the tree
    // from the folder just set to the root of its volume.
    const QSignalBlocker quiet(Drive1);
    Drive1->setCurrentText(root);
}

void frmBackup::Drive1_Change() {
    const QString root = Drive1->currentText();
    // Asked again here because the list dates from the window's construction. On refusal the tree
    // keeps its folder, and that folder is what a save uses.
    if (!QStorageInfo(root).isReady()) {
        showMessageBox(QMessageBox::Critical, QString(), QStringLiteral("Device not Available. . ."));
        return;
    }
    const QModelIndex i = dirs_->index(root);
    Dir1->setCurrentIndex(i);
    Dir1->scrollTo(i);
}

void frmBackup::Command1_Click() {
    // Declining the replacement leaves the guarded action by a plain return, not a failure, so
    // this flag is what holds back the message of success at the end.
    bool asked = false;
    const bool saved = runGuarded(
        [&] {
            // Read once, so the target, the question and the remembered folder all name the same
            // place.
            const QString dir = folder();
            // The .bkp is the database file itself, taken whole at one moment.
            SnapshotRequest request = companySnapshot(manualBackupPath(dir, Text1->text()), SnapshotForm::DatabaseFile);
            // A backup standing at the name is replaced only on the desk's yes; one made there
            // meanwhile is kept all the same (the snapshot refuses to replace what it was not told of).
            request.replace = QFileInfo::exists(request.targetPath);
            if (request.replace &&
                !askYesNo(QStringLiteral("Backup"), QStringLiteral("A backup named '%1' already stands in %2.\rReplace it?")
                                                       .arg(QFileInfo(request.targetPath).fileName(), QDir::toNativeSeparators(dir)))) {
                asked = true;
                return;
            }
            runSnapshot(request, this, prgBackup);
            // Comes after the snapshot so that an exception from it skips this line and a failed
            // backup is not remembered.
            rememberManualBackup(QDate::currentDate(), dir);
        },
        [](const Failure& f) {
            // A full disk, or a backup made at the name meanwhile, is said as it is; what else fails
            // here is the folder or the name chosen.
            if (f.number == kDiskFullNumber || f.number == kNameTakenNumber) showMessageBox(QMessageBox::Critical, QStringLiteral("Backup"), f.description);
            else showMessageBox(QMessageBox::Critical, QStringLiteral("Invalid Path Setting!"), QStringLiteral("Invalid Path Setting, Please Try Again"));
        });
    if (saved && !asked) showMessageBox(QMessageBox::Information, QString(), QStringLiteral("BackUp Saved Sucessfully. . ."));
}

} // namespace vantrel
