/*
 * Shows the companies found under a data folder and lets the user open, restore, roll over or mark
 * one of them. The constructor builds the window, puts the stored data root into the path box and
 * starts the first scan; the path box, the folder browser and a finished restore start later ones.
 * Rows arrive in batches while the window is in use, and a running scan number turns away batches
 * of an earlier scan. The actions find their company through the current row, the search box or
 * the hidden path label of the status panel.
 */
#include "company/frmCompanyList.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Hooks.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/CompanyFiles.h"
#include "company/CompanyRestore.h"
#include "company/DataFolder.h"
#include "company/frmChangeDataPath.h"
#include "company/frmChangeFinancialYear.h"
#include "company/frmCreateCompany.h"
#include "platform/Desktop.h"
#include "platform/DiskFull.h"
#include "platform/ProgramHome.h"
#include "platform/Settings.h"
#include "ui/FaceButton.h"
#include "ui/InputHold.h"
#include "ui/KeyPreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

namespace {
// The values are column positions in LV1. The header labels and the width table in the constructor
// follow the same order, so a new column has to go into all three at the same place. Rows are also
// read back by these numbers: ColPath, the third column, is 2.
enum Column { ColName, ColFile, ColPath, ColCity, ColYear, ColGst, ColPan, ColState, ColStateCode, ColBank, ColStatus };
// The last entry text read with the row, kept on it so that a click opens no file.
constexpr int LastEntryRole = Qt::UserRole + 1;

} // namespace

frmCompanyList::frmCompanyList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCompanyList"));
    setWindowTitle(QStringLiteral("SELECT COMPANY"));
    // close() also deletes the window, so a later opening builds a new one and scans again.
    // Nothing kept in its members lasts beyond that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* root = new QVBoxLayout(this);
    lblHeader = namedLabel(this, QStringLiteral("lblHeader"), QStringLiteral("SELECT COMPANY"));
    lblHeader->setStyleSheet(QStringLiteral("background:#1f3a60; color:white; font-size:16pt; font-weight:bold; padding:6px;"));
    root->addWidget(lblHeader);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(namedLabel(this, QStringLiteral("Label1"), QStringLiteral("Look in Data Path")));
    pathRow->addWidget(namedLabel(this, QStringLiteral("Label5(0)"), QStringLiteral("Look in Data Path : ")));
    // findChild returns null for a name it does not find, so this name and the one in the line
    // above have to stay the same.
    findChild<QLabel*>(QStringLiteral("Label5(0)"))->hide();
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    pathRow->addWidget(txtPath, 1);
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("cmdEdit(1)"));
    browseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browseButton->setText(QStringLiteral("..."));
    browseButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    pathRow->addWidget(browseButton);
    // The second picture button has no action: it is not offered.
    auto* idleButton = new QToolButton(this);
    idleButton->setObjectName(QStringLiteral("cmdEdit(0)"));
    idleButton->hide();
    root->addLayout(pathRow);

    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    // Rows are single lines of text, so the view may measure one of them and use its height for
    // the rest, which keeps a long list quick.
    LV1->setUniformRowHeights(true);
    LV1->setAlternatingRowColors(true);
    LV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV1->setHeaderLabels({QStringLiteral("Company Name"), QStringLiteral("CompanyID"), QStringLiteral("Path"),
                          QStringLiteral("City"), QStringLiteral("F.Y From"), QStringLiteral("GSTNo"), QStringLiteral("PANo"),
                          QStringLiteral("State"), QStringLiteral("StateCode"), QStringLiteral("Bank"), QString()});
    const int widths[] = {7900, 0, 0, 3500, 3200, 0, 0, 0, 0, 0, 0};
    // A width of 0 marks a column as hidden; any other is divided by 15 in whole numbers, so 7900
    // gives 526 pixels, 3500 gives 233 and 3200 gives 213. The columns given 0 still carry texts,
    // which the details under the list and the actions read. The bound 11 is the number of Column
    // values.
    for (int i = 0; i < 11; ++i) {
        if (widths[i] == 0)
            LV1->setColumnHidden(i, true);
        else
            LV1->setColumnWidth(i, widths[i] / 15);
    }
    showAllColumns(LV1);
    SetListViewStripes(LV1, 16777215, kListStripeColour);
    root->addWidget(LV1, 1);

    auto* details = new QFrame(this);
    details->setObjectName(QStringLiteral("fraDetails"));
    details->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(details);
    grid->addWidget(namedLabel(details, QStringLiteral("Label4"), QStringLiteral("Company Database Path : ")), 0, 0);
    txtSearch = new QLineEdit(details);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    // The user cannot type here, yet the box is more than display: newFinancialYear takes the
    // company's folder from it, and rowClicked is what puts it there.
    txtSearch->setReadOnly(true);
    grid->addWidget(txtSearch, 0, 1, 1, 3);
    lblLastEntry = namedLabel(details, QStringLiteral("lblLastEntry"), QStringLiteral("Last Entry Date : "));
    lblGSTNo = namedLabel(details, QStringLiteral("lblGSTNo"), QStringLiteral("GST No."));
    lblITPAN = namedLabel(details, QStringLiteral("lblITPAN"), QStringLiteral("PAN No."));
    lblState = namedLabel(details, QStringLiteral("lblState"), QStringLiteral("State : "));
    lblStateCode = namedLabel(details, QStringLiteral("lblStateCode"), QStringLiteral("State Code : "));
    lblBankName = namedLabel(details, QStringLiteral("lblBankName"), QStringLiteral("Bank Name :  "));
    lblGSTReturnStatus = namedLabel(details, QStringLiteral("lblGSTReturnStatus"), QString());
    lblGSTReturnStatus->setAutoFillBackground(true);
    lblGSTReturnStatus->setStyleSheet(QStringLiteral("background-color: rgb(251, 251, 217);"));
    grid->addWidget(lblLastEntry, 1, 0, 1, 2);
    grid->addWidget(lblGSTNo, 1, 2);
    grid->addWidget(lblITPAN, 1, 3);
    grid->addWidget(lblState, 2, 0, 1, 2);
    grid->addWidget(lblStateCode, 2, 2);
    grid->addWidget(lblBankName, 2, 3);
    grid->addWidget(lblGSTReturnStatus, 3, 0, 1, 4);
    root->addWidget(details);

    fraCompanyAnother = new QFrame(this);
    fraCompanyAnother->setObjectName(QStringLiteral("fraCompanyAnother"));
    fraCompanyAnother->setFrameShape(QFrame::Box);
    auto* panel = new QGridLayout(fraCompanyAnother);
    // The X is part of the title's text and no button. A mouse press anywhere on this label
    // reaches eventFilter, which hides the panel.
    auto* title = namedLabel(fraCompanyAnother, QStringLiteral("Label6"),
                        QString(27, QLatin1Char(' ')) + QStringLiteral("Company GST Status") + QString(34, QLatin1Char(' ')) + QStringLiteral("X"));
    title->setStyleSheet(QStringLiteral("background:#1f3a60; color:white; font-weight:bold;"));
    title->installEventFilter(this);
    panel->addWidget(title, 0, 0, 1, 2);
    lblCompanyName = namedLabel(fraCompanyAnother, QStringLiteral("lblCompanyName"), QString());
    panel->addWidget(lblCompanyName, 1, 0, 1, 2);
    // Never shown: it keeps the folder of the company the panel was opened for, so that Apply
    // still goes to that company if another row has become current meanwhile.
    lblDbPath = namedLabel(fraCompanyAnother, QStringLiteral("lblDbPath"), QString());
    lblDbPath->hide();
    panel->addWidget(namedLabel(fraCompanyAnother, QStringLiteral("lblGSTReturn"), QStringLiteral("GST Return Status : ")), 2, 0);
    // For this box and the one below, the chosen text itself and not its position goes to
    // applyCompanyStatus, so rewording an entry changes what is handed over.
    cboStatus1 = new QComboBox(fraCompanyAnother);
    cboStatus1->setObjectName(QStringLiteral("cboStatus1"));
    cboStatus1->addItems({QStringLiteral("Monthly"), QStringLiteral("Quaterly"), QStringLiteral("Not Applicable"), QStringLiteral("Others")});
    panel->addWidget(cboStatus1, 2, 1);
    panel->addWidget(namedLabel(fraCompanyAnother, QStringLiteral("lblAudit"), QStringLiteral("Audit Status : ")), 3, 0);
    cboStatus = new QComboBox(fraCompanyAnother);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    cboStatus->addItems({QStringLiteral("Audit Pending"), QStringLiteral("Non Audit"), QStringLiteral("Audit Complete"), QStringLiteral("Other")});
    panel->addWidget(cboStatus, 3, 1);
    auto* cmdApply = newScreenButton(QStringLiteral("&Apply"), fraCompanyAnother);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    panel->addWidget(cmdApply, 4, 1);
    fraCompanyAnother->hide();
    root->addWidget(fraCompanyAnother);

    auto* shortcuts = new QFrame(this);
    shortcuts->setObjectName(QStringLiteral("FraShortcut"));
    auto* shortcutRow = new QHBoxLayout(shortcuts);
    shortcutRow->addWidget(namedLabel(shortcuts, QStringLiteral("Label15"),
                                 QStringLiteral("[F3 - Create a New Company]  [F4 - Set Database Path]  [F5 - Backup My Data]  "
                                                "[F6 - Restore My Data]  [F8 - Change Financial Year]  [F7 - Other Settings]")));
    root->addWidget(shortcuts);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(namedLabel(this, QStringLiteral("Label5(6)"), QStringLiteral(": Our Updates :")));
    bottom->addStretch(1);
    auto* cmdNew = newScreenButton(QStringLiteral("&Create A New Company"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    auto* cmdclose = newScreenButton(QStringLiteral("&Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    bottom->addWidget(cmdNew);
    bottom->addWidget(cmdclose);
    root->addLayout(bottom);
    // Whole-number division as for the columns: 1013 by 560 pixels.
    resize(15200 / 15, 8400 / 15);

    connect(browseButton, &QToolButton::clicked, this, &frmCompanyList::browse);
    connect(LV1, &QTreeWidget::itemClicked, this, &frmCompanyList::rowClicked);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(false); });
    connect(cmdApply, &FaceButton::clicked, this, &frmCompanyList::applyStatus);
    connect(cmdNew, &FaceButton::clicked, this, &frmCompanyList::createCompany);
    // The button does not close this window itself. It runs the same hook as Esc does while the
    // status panel is hidden.
    connect(cmdclose, &FaceButton::clicked, this, [] { Hooks::run(hook::CloseMainWindow); });

    keys_ = new KeyPreview(this, [this](QObject* t, QKeyEvent* e) { return handleKey(t, e); });
    // These are the object names given to the panel's controls above; a renamed control has to be
    // renamed here too.
    keys_->setEnterOrder({QStringLiteral("cboStatus1"), QStringLiteral("cboStatus"), QStringLiteral("cmdApply")});
    keys_->setEscape([this] {
        // Esc takes one step at a time: with the status panel open it puts away the panel alone,
        // and the next Esc goes on to the main window's hook.
        if (fraCompanyAnother->isVisible()) fraCompanyAnother->hide();
        else Hooks::run(hook::CloseMainWindow);
    });

    // The path comes first, because the scan started by the next call reads its folder from the
    // path box.
    pathload();
    GetLoadAllCompany();
}

// The register may fail to give the data root. The guard takes that failure, so the path box keeps
// its text and the constructor goes on.
void frmCompanyList::pathload() {
    runGuarded([&] {
        txtPath->setText(storedDataRoot(RegisterDb));
    });
}

// FindFilesAPI empties the list as well, since the path box, browse and restoreMyData call it
// directly.
void frmCompanyList::GetLoadAllCompany() {
    LV1->clear();
    FindFilesAPI();
}

// Starts a scan and returns before its results are in; the callbacks below deliver them later.
// Clearing scanned_ first makes filled() false until the new folders are known. Without that flag,
// zero batches against zero folders would already count as filled.
void frmCompanyList::FindFilesAPI() {
    listed_ = 0;
    scanned_ = false;
    folders_.clear();
    LV1->clear();
    // Taken by value into the callbacks, so what the user types in the path box during a scan does
    // not change the folder being scanned.
    const QString root = resolveDataRoot(txtPath->text());
    // Each scan gets its own number, and the callbacks carry a copy of it. If scan 1 is still
    // delivering when scan 2 starts, scan_ is 2, the callbacks of scan 1 find 1 != 2 and return
    // false, and their folders and rows stay out of the new list.
    const int scan = ++scan_;
    // The folders are found and the databases read off the window's thread, the list growing as
    // they come.
    scanAndReadInTurn<ListedCompany>(
        this,
        [root](std::vector<FolderFailure>& failed) {
            // A failure of the scan itself joins the same collection as those of the reading, with
            // its first field left empty, so sayFailures reports both in one go.
            return scanCompanyFolders(root, [&failed](const DbError& e) { failed.push_back({QString(), e.code(), e.message()}); });
        },
        [this, scan](const QStringList& folders) {
            if (scan != scan_) return false;
            folders_ = folders;
            scanned_ = true;
            return true;
        },
        readListedCompanies,
        [this, scan](std::vector<ListedCompany> rows) {
            if (scan != scan_) return false;
            // Counts deliveries and not rows: filled() compares this with the number of folders,
            // so a delivery without rows has to count too.
            ++listed_;
            addRows(rows);
            return true;
        },
        [this, root](std::vector<FolderFailure> failed) { sayFailures(failed, root); });
}

void frmCompanyList::addRows(const std::vector<ListedCompany>& rows) {
    for (const ListedCompany& c : rows) {
        auto* item = new QTreeWidgetItem(LV1);
        item->setText(ColName, c.name);
        item->setText(ColFile, c.databaseFile);
        item->setText(ColPath, c.folder);
        item->setText(ColCity, c.city);
        item->setText(ColYear, c.financialYear);
        item->setText(ColGst, c.gstNo);
        item->setText(ColPan, c.pan);
        item->setText(ColState, c.state);
        item->setText(ColStateCode, c.stateCode);
        item->setText(ColBank, c.bank);
        item->setText(ColStatus, c.status);
        item->setData(ColName, LastEntryRole, c.lastEntry);
    }
    // The first batch with a row makes the top row current. Later batches find a current row and
    // leave it alone, so a choice made while the list grows is not lost.
    if (!LV1->currentItem() && LV1->topLevelItemCount() > 0) LV1->setCurrentItem(LV1->topLevelItem(0));
}

// Each kind of failure once, however many files met it: a full disk as full, naming the data
// folder; any other kind in its first file's words, with how many more files met it.
void frmCompanyList::sayFailures(const std::vector<FolderFailure>& failed, const QString& root) {
    // A vector keeps the kinds in the order they were first met, which is the order of the boxes.
    // Failures numbered 7, 9 and 7, if neither number means a full disk, make two kinds: 7 with
    // two files and 9 with one. The entries point into the caller's vector, which has to stay
    // unchanged until the last box is shown.
    std::vector<std::pair<int, std::vector<const FolderFailure*>>> kinds;
    for (const FolderFailure& f : failed) {
        // The engine's own numbers for a full disk are folded into kDiskFullNumber, so a full disk
        // reported under different numbers still gives one box.
        const int kind = isEngineDiskFull(f.number) || f.number == kDiskFullNumber ? kDiskFullNumber : f.number;
        auto at = std::find_if(kinds.begin(), kinds.end(), [kind](const auto& k) { return k.first == kind; });
        if (at == kinds.end()) at = kinds.insert(kinds.end(), {kind, {}});
        at->second.push_back(&f);
    }
    for (const auto& [kind, files] : kinds) {
        if (kind == kDiskFullNumber) {
            showMessageBox(QMessageBox::Information, applicationTitle(), scanErrorText(DbError(files.front()->number, diskFullText(root))));
            continue;
        }
        QString text = files.front()->text;
        // The count includes the first file, whose words are already in the text: three files of a
        // kind add "(and 2 more company files)".
        if (files.size() > 1) text += QStringLiteral("\r(and %1 more company files)").arg(files.size() - 1);
        showMessageBox(QMessageBox::Information, applicationTitle(), scanErrorText(DbError(kind, text)));
    }
}

// Returns true for a key it has dealt with, even where there was nothing to do, such as F6 without
// a row. F3 to F6 are looked at first and work from any control; F7, F8, F10, F12 and Enter act on
// the list and need the focus there.
bool frmCompanyList::handleKey(QObject* target, QKeyEvent* e) {
    const bool inList = target == LV1 || target == LV1->viewport();
    const bool hasRows = LV1->topLevelItemCount() > 0 && LV1->currentItem();
    switch (e->key()) {
    case Qt::Key_F3:
        createCompany();
        return true;
    case Qt::Key_F4:
        showDataFolder();
        return true;
    case Qt::Key_F5:
        Hooks::run(hook::ShowBackup);
        return true;
    case Qt::Key_F6:
        if (hasRows) restoreMyData();
        return true;
    default:
        break;
    }
    if (inList) {
        switch (e->key()) {
        case Qt::Key_F7:
            if (hasRows) showStatusPanel();
            return true;
        case Qt::Key_F8:
            newFinancialYear();
            return true;
        case Qt::Key_F10:
            if (hasRows) openInDesktop(ColPath);
            return true;
        case Qt::Key_F12:
            if (hasRows) openInDesktop(ColFile);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // No test for a row here: GetLoadCompany throws when there is none, and openSelected
            // turns that into an error box.
            openSelected(true);
            return true;
        default:
            return false;
        }
    }
    if (target == txtPath && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        FindFilesAPI();
        return true;
    }
    return false;
}

bool frmCompanyList::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() == QLatin1String("Label6") && event->type() == QEvent::MouseButtonPress) {
        fraCompanyAnother->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Reads the current row, which the click has already moved to the row clicked. The values all come
// from what addRows stored, so no database is touched.
void frmCompanyList::rowClicked() {
    QTreeWidgetItem* row = LV1->currentItem();
    if (!row) return;
    txtSearch->setText(row->text(ColPath));
    lblBankName->setText(QStringLiteral("Bank Details :   ") + row->text(ColBank));
    lblState->setText(QStringLiteral("State :   ") + row->text(ColState));
    lblStateCode->setText(QStringLiteral("State Code :   ") + row->text(ColStateCode));
    lblGSTNo->setText(QStringLiteral("GST No. :   ") + row->text(ColGst));
    lblITPAN->setText(QStringLiteral("PAN No. :   ") + row->text(ColPan));
    lblGSTReturnStatus->setText(row->text(ColStatus));
    lblLastEntry->setText(row->data(ColName, LastEntryRole).toString());
}

// Opens the current row's folder and then closes the list. The inner block ends before close(), so
// the cursor and the hold on input are released first. If something in the block throws, both are
// released as well and close() is not reached, which leaves the list open for another try.
void frmCompanyList::GetLoadCompany() {
    {
        // A large or older file takes a while to check and bring up to date, or to wait for another
        // desk: the cursor says so and the windows go on painting meanwhile, taking no key or click.
        const InputHold hold;
        // The click or key is painted before the opening starts.
        InputHold::pulse();
        QTreeWidgetItem* row = LV1->currentItem();
        if (!row) throw DbError(91, QStringLiteral("Object variable or With block variable not set"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        openCompany(row->text(ColPath), RegisterDb, PackageDb, [] { InputHold::pulse(); });
    }
    close();
}

// Enter and double click differ only in the wording of the error box.
void frmCompanyList::openSelected(bool fromKey) {
    runGuarded([&] {
        GetLoadCompany();
    }, {.text = fromKey ? ErrorBoxStyle::Text::ContactVendor : ErrorBoxStyle::Text::Standard, .title = applicationTitle()});
}

// Needs a current row and does not test for one; handleKey calls it only when there is one.
void frmCompanyList::showStatusPanel() {
    QTreeWidgetItem* row = LV1->currentItem();
    lblCompanyName->setText(row->text(ColName));
    lblDbPath->setText(row->text(ColPath));
    fraCompanyAnother->show();
    cboStatus1->setFocus();
}

void frmCompanyList::applyStatus() {
    try {
        // On a failure the panel stays open with its choices, so Apply can be pressed again.
        applyCompanyStatus(lblDbPath->text(), cboStatus1->currentText(), cboStatus->currentText());
    } catch (const DbError& e) {
        showMessageBox(QMessageBox::Information, QString(), errorBoxText(e));
        return;
    }
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Company Status Update Successully"));
    fraCompanyAnother->hide();
}

void frmCompanyList::newFinancialYear() {
    // A click on a row fills this box. The row that addRows makes current by itself does not, so
    // after opening the window a company has to be clicked first.
    if (txtSearch->text().isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Select Firm Name which u want to change Financial Year"));
        return;
    }
    runGuarded([&] {
        // Worked out before the window is asked for, so a failure here brings up no window without
        // its proposal.
        const NewYearProposal p = proposeNewYear(txtSearch->text());
        QTreeWidgetItem* row = LV1->currentItem();
        Screens::get<frmChangeFinancialYear>()->fill(row ? row->text(ColName) : QString(), txtSearch->text(), p);
    });
}

// Works from the least to the most serious step: the company in use is refused, a backup is
// chosen, read and checked, the user agrees, and only then is data replaced. Both folders are
// compared after cleanPath, so D:/Data/ABC/ and D:/Data//ABC count as the same company.
void frmCompanyList::restoreMyData() {
    QTreeWidgetItem* row = LV1->currentItem();
    if (!row) return;
    const QString folder = row->text(ColPath);
    // The desk's own company is held open by it: a restore would wait for it in vain.
    if (CompanyDb.isOpen() && QDir::cleanPath(CompanyFolder) == QDir::cleanPath(folder)) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("The company in use cannot be restored. Close it first."));
        return;
    }
    // The backups are looked for where the automatic backup and the backup window put them.
    QString start;
    // If the settings cannot be read, start stays empty and the two fallbacks below are tried in
    // turn. A folder that is set but does not exist counts as not set, and the last fallback is
    // taken without a test.
    runGuarded([&] { start = resolveStoredPath(readDataFolderSettings(RegisterDb).backupFolder); });
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = Settings::get(QStringLiteral("BackUpLocation/Database/Location")).toString();
    if (start.isEmpty() || !QFileInfo(start).isDir()) start = ProgramHome::file(QStringLiteral("Backup"));
    const std::optional<QString> archive =
        chooseFile(QStringLiteral("Restore My Data"), start, QStringLiteral("Backups (*.bkp *.zip)"));
    // Leaving the file box without a choice ends the restore without a message.
    if (!archive || archive->isEmpty()) return;

    BackupContents backup;
    try {
        backup = readBackup(*archive, folder);
    } catch (const RestoreError& e) {
        showMessageBox(QMessageBox::Information, QString(), e.description());
        return;
    }
    // One arg call with six values fills the places in a single pass, so a company named "A %2 B"
    // is shown as it is. Chained calls would put the next value into its %2.
    const QString question = QStringLiteral("Restore My Data\r\rBackup : %1\r%2   F.Y : %3\r\rinto\r%4   F.Y : %5\r%6\r\r"
                                            "The data now in this company is replaced by the backup. Restore it?")
                                 .arg(QDir::toNativeSeparators(*archive), backup.companyName, backup.financialYear,
                                      row->text(ColName), row->text(ColYear), QDir::toNativeSeparators(folder));
    if (askQuestion(QMessageBox::Warning, QString(), question) != QMessageBox::Yes) {
        // restoreCompany does not run after a refusal, so the database file that came with the
        // backup's contents is deleted here and not left on the disk.
        QFile::remove(backup.databaseFile);
        return;
    }
    try {
        restoreCompany(folder, backup);
    } catch (const Error& e) {
        showMessageBox(QMessageBox::Information, QString(), e.description());
        return;
    }
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Your data has been restored."));
    // The rows hold what was read from the databases during the last scan, so a new scan is needed
    // to show the restored data.
    FindFilesAPI();
}

// The column decides what is opened: F10 passes the folder, F12 the database file.
void frmCompanyList::openInDesktop(int column) {
    if (QTreeWidgetItem* row = LV1->currentItem()) openExternal(row->text(column), true);
}

void frmCompanyList::browse() {
    const QString folder = BrowseForFolder(this, QString(), QStringLiteral("Want to browse for Folder?"));
    // An empty answer means that no folder was picked; the path and the list stay as they are.
    if (folder.isEmpty()) return;
    txtPath->setText(folder);
    FindFilesAPI();
}

// The list is not kept behind the creation window. That window's closeEvent brings up a new one,
// which scans again and so finds a company just made.
void frmCompanyList::createCompany() {
    Screens::get<frmCreateCompany>();
    close();
}

void frmCompanyList::showDataFolder() { Screens::get<frmChangeDataPath>(); }

} // namespace vantrel
