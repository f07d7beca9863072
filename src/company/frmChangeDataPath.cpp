/*
 * Shows and edits three settings kept in the register database: the data root, the backup folder
 * and the automatic-backup switch. The constructor builds the controls and ends by calling load(),
 * which fills them from RegisterDb. Apply sends all three back in one call, and once that has gone
 * through it closes the window and has an open company list read itself again. Both trips to the
 * database go through runGuarded, whose result tells apply() whether to go on.
 */
#include "company/frmChangeDataPath.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/CompanyFiles.h"
#include "company/DataFolder.h"
#include "company/frmCompanyList.h"
#include "ui/FaceButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmChangeDataPath::frmChangeDataPath(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmChangeDataPath"));
    setWindowTitle(QStringLiteral("Database Path"));
    // Closing destroys the window, so a pointer to it must not be kept past close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(namedLabel(Frame1, QStringLiteral("Label1"), QStringLiteral(" Set Path Where Your Data is Located")), 0, 0, 1, 2);
    g1->addWidget(namedLabel(Frame1, QStringLiteral("Label2"), QStringLiteral("Current Database Path")), 1, 0, 1, 2);
    txtpath = new QLineEdit(Frame1);
    txtpath->setObjectName(QStringLiteral("txtpath"));
    g1->addWidget(txtpath, 2, 0);
    auto* Command1 = newScreenButton(QStringLiteral("Select New Path"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Both browse buttons show the same words, so the accessible names are what tells them apart
    // for a screen reader.
    Command1->setAccessibleName(QStringLiteral("Select New Data Path"));
    g1->addWidget(Command1, 2, 1);
    g1->addWidget(namedLabel(Frame1, QStringLiteral("Label6"), QStringLiteral("{F2} = Change Data Path Manually")), 3, 0);
    g1->addWidget(namedLabel(Frame1, QStringLiteral("Label7"), QStringLiteral("{F3} = Select Data Folder")), 3, 1);
    root->addWidget(Frame1);

    auto* Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(Frame2);
    g2->addWidget(namedLabel(Frame2, QStringLiteral("Label3"), QStringLiteral("Set Path Where you want to Store Auto Backup")), 0, 0, 1, 2);
    txtbackuppath = new QLineEdit(Frame2);
    txtbackuppath->setObjectName(QStringLiteral("txtbackuppath"));
    g2->addWidget(txtbackuppath, 1, 0);
    auto* Command2 = newScreenButton(QStringLiteral("Select New Path"), Frame2);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAccessibleName(QStringLiteral("Select New Backup Path"));
    g2->addWidget(Command2, 1, 1);
    Check1 = new QCheckBox(QStringLiteral("Enable Automatic Backup"), Frame2);
    Check1->setObjectName(QStringLiteral("Check1"));
    g2->addWidget(Check1, 2, 0, 1, 2);
    g2->addWidget(namedLabel(Frame2, QStringLiteral("Label4"), QStringLiteral("{F2} = Change Data Path Manually")), 3, 0);
    g2->addWidget(namedLabel(Frame2, QStringLiteral("Label5"), QStringLiteral("{F3} = Select Data Folder")), 3, 1);
    root->addWidget(Frame2);

    auto* buttons = new QHBoxLayout;
    auto* FaceButton1 = newScreenButton(QStringLiteral("&Apply"), this);
    FaceButton1->setObjectName(QStringLiteral("FaceButton1"));
    auto* cmdclose = newScreenButton(QStringLiteral("Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    buttons->addStretch(1);
    buttons->addWidget(FaceButton1);
    buttons->addWidget(cmdclose);
    root->addLayout(buttons);

    // An empty answer from the folder dialog leaves the box as it was, so backing out does not
    // wipe the present path.
    auto pick = [this](QLineEdit* box) {
        const QString folder = BrowseForFolder(this, QString(), QStringLiteral("Want to browse for Folder?"));
        if (!folder.isEmpty()) box->setText(folder);
    };
    // `pick` is a local of the constructor, so the handler has to hold a copy of it; a reference
    // would dangle by the time of the click.
    connect(Command1, &FaceButton::clicked, this, [=, this] { pick(txtpath); });
    connect(Command2, &FaceButton::clicked, this, [=, this] { pick(txtbackuppath); });
    connect(FaceButton1, &FaceButton::clicked, this, [this] { apply(); });
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    // Comes last because load() writes to boxes that must exist by then.
    load();
}

// The settings are read in full before the first box is touched, so a read that throws leaves the
// boxes unchanged and the window still usable.
void frmChangeDataPath::load() {
    runGuarded([&] {
        const DataFolderSettings s = readDataFolderSettings(RegisterDb);
        txtpath->setText(s.dataRoot);
        txtbackuppath->setText(s.backupFolder);
        Check1->setChecked(s.automaticBackup);
    });
}

bool frmChangeDataPath::apply() {
    const bool ran = runGuarded([&] {
        storeDataFolderSettings(RegisterDb, {txtpath->text(), txtbackuppath->text(), Check1->isChecked()});
    });
    // After a failed store the window stays open with what was typed, and the company list is not
    // touched.
    if (!ran) return false;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Database Path Sucessfully Changed"));
    // Deletion on close waits for the event loop, so the rest of the method still runs on a live
    // object. It uses no member from here on.
    close();
    // An open list still shows what it read under the former settings, so its tree is emptied
    // before it is filled again. With no list open there is nothing to refresh and the result is
    // still true.
    if (frmCompanyList* list = Screens::find<frmCompanyList>()) {
        list->list()->clear();
        list->pathload();
        list->FindFilesAPI();
    }
    return true;
}

} // namespace vantrel
