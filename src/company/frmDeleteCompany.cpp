/*
 * Lets a user pick a company from the data root and delete it after two confirmations. The picker
 * reads the stored root, scans it away from the window's thread and adds rows as they arrive; a
 * double click passes the row to the delete window through pick(). That window keeps the folder in
 * a read-only box, and the same text is later handed to the deletion routine. Neither window holds
 * a pointer to the other: both go through Screens::get.
 */
#include "company/frmDeleteCompany.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/CompanyDeletion.h"
#include "company/CompanyFiles.h"
#include "company/CompanyRegister.h"
#include "company/FolderReads.h"
#include "ui/FaceButton.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmDeleteCompany::frmDeleteCompany(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDeleteCompany"));
    setWindowTitle(QStringLiteral("Delete Company"));
    // Closing also destroys the window, so a pointer to it must not be kept beyond that. Qt defers
    // the destruction to the event loop, which is why deleteCompany() can still return after its
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    auto* g = new QGridLayout(this);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Step 1."), this), r, 0);
    auto* cmdsecompany = newScreenButton(QStringLiteral("     &Select Company      To Delete"), this);
    cmdsecompany->setObjectName(QStringLiteral("cmdsecompany"));
    g->addWidget(cmdsecompany, r++, 1);
    txtcompany = readOnlyBox(this, QStringLiteral("txtcompany"));
    txtfincal = readOnlyBox(this, QStringLiteral("txtfincal"));
    text1 = readOnlyBox(this, QStringLiteral("text1"));
    g->addWidget(new QLabel(QStringLiteral("Company Name"), this), r, 0);
    g->addWidget(txtcompany, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Financial Year"), this), r, 0);
    g->addWidget(txtfincal, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Database Located at"), this), r, 0);
    g->addWidget(text1, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Step 2"), this), r, 0);
    g->addWidget(new QLabel(QStringLiteral("Enter \"%1\" in this box to reconfirm deletion").arg(deleteConfirmationWord()), this), r++, 1);
    txtcheck = new QLineEdit(this);
    txtcheck->setObjectName(QStringLiteral("txtcheck"));
    txtcheck->setAlignment(Qt::AlignCenter);
    txtcheck->setEchoMode(QLineEdit::Password);
    g->addWidget(txtcheck, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Click only if  you are sure to delete"), this), r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Step 3"), this), r, 0);
    auto* cmddelcom = newScreenButton(QStringLiteral("&Delete company"), this);
    cmddelcom->setObjectName(QStringLiteral("cmddelcom"));
    g->addWidget(cmddelcom, r++, 1);
    auto* FaceButton1 = newScreenButton(QStringLiteral("Exit without delete"), this);
    FaceButton1->setObjectName(QStringLiteral("FaceButton1"));
    g->addWidget(FaceButton1, r++, 1);

    connect(cmdsecompany, &FaceButton::clicked, this, [] { Screens::get<frmListCompany>(); });
    connect(cmddelcom, &FaceButton::clicked, this, [this] { deleteCompany(); });
    connect(FaceButton1, &FaceButton::clicked, this, &QWidget::close);
}

// Replaces an earlier pick entirely. Of the three texts the folder alone is used by the deletion;
// the name and the year are there for the user to recognise the company.
void frmDeleteCompany::pick(const QString& name, const QString& startDate, const QString& folder) {
    txtcompany->setText(name);
    txtfincal->setText(QStringLiteral("From : ") + startDate.trimmed());
    text1->setText(folder.trimmed());
    for (QLineEdit* box : {txtcompany, txtfincal, text1}) fitToText(box);
    adjustSize();
    // The boxes have just been fitted to their new texts, so the window is resized first and then
    // its parent, which does not exist when the window stands on its own.
    if (parentWidget()) parentWidget()->adjustSize();
}

// Each refusal returns false with the window still open, so the user can correct the entry and
// press the button again.
bool frmDeleteCompany::deleteCompany() {
    // The folder is tested, not the name, because the folder is what gets deleted. pick() trims
    // it, so a folder of blanks counts as no selection.
    if (text1->text().isEmpty()) {
        showMessageBox(QMessageBox::Critical, applicationTitle(), QStringLiteral("Pls Select the Company"));
        return false;
    }
    // The comparison is exact: a different letter case or a trailing space is refused.
    if (txtcheck->text() != deleteConfirmationWord()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Please Enter [%1] to confirm delete").arg(deleteConfirmationWord()));
        return false;
    }
    if (!askYesNo(QString(), QStringLiteral("Are You Sure To Delete Company\r\nThis Action will be irreversible"), QMessageBox::Critical))
        return false;
    const bool ran = runGuarded([&] {
        // A data root that cannot be read stops the delete with its error: nothing is removed.
        const QString root = resolveDataRoot(storedDataRoot(RegisterDb));
        // The namespace qualifier is needed, since inside this class the plain name finds the
        // member function, which takes no arguments. The last argument carries the open company's
        // folder, or an empty string when no company database is open.
        vantrel::deleteCompany(RegisterDb, text1->text(), root, CompanyDb.isOpen() ? CompanyFolder : QString());
    }, [](const Failure& f) {
        showMessageBox(QMessageBox::Information, applicationTitle(), errorBoxText(f, ErrorBoxStyle::Text::Standard) + QStringLiteral(" "));
    });
    // After a failure the window stays open with its pick, and the success message is not shown.
    if (!ran) return false;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Company has been deleted sucessfully"));
    close();
    return true;
}

frmListCompany::frmListCompany(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmListCompany"));
    setWindowTitle(QStringLiteral("SELECT COMPANY"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Look in Data Path"), this));
    Text1 = readOnlyBox(this, QStringLiteral("Text1"));
    v->addWidget(Text1);
    Lvw1 = new QTreeWidget(this);
    Lvw1->setObjectName(QStringLiteral("Lvw1"));
    Lvw1->setRootIsDecorated(false);
    Lvw1->setHeaderLabels({QStringLiteral("Company Name"), QStringLiteral("CompanyID"), QStringLiteral("Path"),
                           QStringLiteral("F.Y From"), QStringLiteral("IDPath")});
    // A width of 0 marks a column to hide; the others are divided by 15 to give pixels, so 7200
    // becomes 480 and 2800 becomes 186. Hidden columns still carry text that the click handlers
    // and choose() read.
    const int widths[] = {7200, 0, 0, 2800, 0};
    for (int i = 0; i < 5; ++i) {
        if (widths[i] == 0)
            Lvw1->setColumnHidden(i, true);
        else
            Lvw1->setColumnWidth(i, widths[i] / 15);
    }
    showAllColumns(Lvw1);
    SetListViewStripes(Lvw1, 16777215, kListStripeColour);
    v->addWidget(Lvw1, 1);
    v->addWidget(new QLabel(QStringLiteral("This company is stored at the following database path"), this));
    txtdatapath = readOnlyBox(this, QStringLiteral("txtdatapath"));
    v->addWidget(txtdatapath);
    resize(10400 / 15, 6000 / 15);

    connect(Lvw1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { txtdatapath->setText(item->text(2)); });
    connect(Lvw1, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });
    // The order matters: the scan takes its root from the box that pathload() fills.
    pathload();
    FindFilesAPI();
}

// The box is written after the read has succeeded, so a failed read leaves it as it was.
void frmListCompany::pathload() {
    runGuarded(this, [this] { Text1->setText(storedDataRoot(RegisterDb)); });
}

void frmListCompany::FindFilesAPI() {
    Lvw1->clear();
    filled_ = false;
    // Each call takes a new number, and the callbacks compare theirs with scan_. If a second call
    // raises it from 1 to 2, rows still arriving for scan 1 are dropped instead of being mixed
    // into the cleared list. The root is resolved while the scan's lambda is being created, so the
    // scan itself never touches the text box.
    const int scan = ++scan_;
    // The databases are read off the window's thread, the list growing as they come.
    scanAndReadInTurn<PickedCompany>(
        this, [root = resolveDataRoot(Text1->text())](std::vector<FolderFailure>&) { return scanCompanyFolders(root, {}); },
        [this, scan](const QStringList&) { return scan == scan_; }, pickerCompaniesIn,
        [this, scan](std::vector<PickedCompany> rows) {
            if (scan != scan_) return false;
            for (const PickedCompany& c : rows) {
                auto* item = new QTreeWidgetItem(Lvw1);
                item->setText(0, c.name);
                item->setText(1, c.databaseFile);
                item->setText(2, c.folder);
                item->setText(3, c.startDate);
            }
            return true;
        },
        [this](std::vector<FolderFailure>) { filled_ = true; });
}

// With no current row nothing happens and the picker stays open. The column order here must match
// the one used when filling: 0 is the name, 3 the start date and 2 the folder.
void frmListCompany::choose() {
    QTreeWidgetItem* row = Lvw1->currentItem();
    if (!row) return;
    Screens::get<frmDeleteCompany>()->pick(row->text(0), row->text(3), row->text(2));
    close();
}

} // namespace vantrel
