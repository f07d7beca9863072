/*
 * Shows doctors in a list narrowed by name, city and mobile, and moves them out to and in from
 * Excel workbooks. Typing in a search box, coming back to the window and the end of construction
 * all lead to the same reload, which queries the database with the three search texts and rebuilds
 * the list. The first column carries the doctor's id, and export starts from that id rather than
 * from the other texts displayed. Import works through a panel hidden until asked for: choosing a
 * file proposes a row count, and path and count are then handed to the import together.
 */
#include "clinic/frmDoctorList.h"

#include "accounts/AccountScreens.h"
#include "clinic/ClinicScreens.h"
#include "clinic/DoctorListFile.h"
#include "clinic/frmDoctor.h"
#include "common/Activation.h"
#include "common/ColumnWidths.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/ImportWork.h"
#include "common/Session.h"
#include "common/EntryBehaviours.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Desktop.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

frmDoctorList::frmDoctorList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDoctorList"));
    setWindowTitle(QStringLiteral("DOCTOR LIST"));
    txtSearch = namedBox(this, QStringLiteral("txtSearch"));
    txtSearch1 = namedBox(this, QStringLiteral("txtSearch1"));
    txtSearch2 = namedBox(this, QStringLiteral("txtSearch2"));
    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setHeaderLabels({QStringLiteral("DoctorID"), QStringLiteral("Doctor Name"), QStringLiteral("Degree"), QStringLiteral("City"),
                          QStringLiteral("Contact No."), QStringLiteral("Email ID")});
    // The widths pair with the header labels by position, so a column added, removed or moved
    // above needs the same change here. The first, given 0, holds the id that exportTo reads back
    // through text(0).
    setDesignedWidths(LV1, {0, 5000, 2500, 2500, 2000, 2500});
    SetListViewStripes(LV1, 16777215, kListStripeColour);
    showAllColumns(LV1);
    auto make = [this](const char* name, const QString& caption) {
        FaceButton* b = newScreenButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdNew = make("cmdNew", QStringLiteral("&New"));
    cmdPrint = make("cmdPrint", QStringLiteral("Print"));
    cmdExport = make("cmdExport", QStringLiteral("&Export"));
    cmdImport = make("cmdImport", QStringLiteral("&Import"));
    cmdClose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    fraImport = new QFrame(this);
    fraImport->setObjectName(QStringLiteral("fraImport"));
    fraImport->setFrameShape(QFrame::StyledPanel);
    txtPath = namedBox(fraImport, QStringLiteral("txtPath"));
    txtNoofRecords = namedBox(fraImport, QStringLiteral("txtNoofRecords"));
    cmdSelectExcelFile = newScreenButton(QStringLiteral("&Select Excel File"), fraImport);
    cmdSelectExcelFile->setObjectName(QStringLiteral("cmdSelectExcelFile"));
    cmdImportData = newScreenButton(QStringLiteral("&Import Data"), fraImport);
    cmdImportData->setObjectName(QStringLiteral("cmdImportData"));
    // Written as a link so that a plain label can report a click through linkActivated, connected
    // below to hiding the panel. The target "#" opens nothing, since a QLabel does not follow
    // links by itself unless told to.
    auto* lblClose1 = new QLabel(QStringLiteral("<a href=\"#\">X</a>"), fraImport);
    lblClose1->setObjectName(QStringLiteral("lblClose1"));
    auto wrappedLabel = [this](const QString& text) {
        auto* l = new QLabel(text, fraImport);
        l->setWordWrap(true);
        return l;
    };
    auto* importForm = new QFormLayout(fraImport);
    importForm->addRow(new QLabel(QStringLiteral("EXCEL DATA IMPORT UTILITY "), fraImport), lblClose1);
    importForm->addRow(QStringLiteral("Step 1."), wrappedLabel(QStringLiteral("Select Excel File that contains Books Data Import")));
    importForm->addRow(cmdSelectExcelFile);
    importForm->addRow(QStringLiteral("Excel File Path"), txtPath);
    importForm->addRow(QStringLiteral("Step 2."), wrappedLabel(QStringLiteral("Enter Total No. of Entries to import")));
    importForm->addRow(QStringLiteral("No. of Entries"), txtNoofRecords);
    importForm->addRow(QStringLiteral("Step 3."), wrappedLabel(QStringLiteral("Confirm and import")));
    importForm->addRow(cmdImportData);
    // An explicit hide keeps the panel closed when the window itself is shown. The Import button
    // opens it; the X link or a completed import closes it again.
    fraImport->hide();

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Name"), this));
    search->addWidget(txtSearch, 2);
    search->addWidget(new QLabel(QStringLiteral("City"), this));
    search->addWidget(txtSearch1, 1);
    search->addWidget(new QLabel(QStringLiteral("Mobile "), this));
    search->addWidget(txtSearch2, 1);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdNew, cmdPrint, cmdExport, cmdImport, cmdClose}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("DOCTOR LIST")));
    outer->addLayout(search);
    // The panel opens under the list, not beside it, so the list keeps the window's whole width.
    outer->addWidget(LV1, 1);
    outer->addWidget(fraImport);
    outer->addLayout(buttons);

    // textChanged fires on every edit, so each character typed runs a fresh query. The signal
    // carries the new text, which Qt drops because Lv1Load takes no argument and reads all three
    // boxes itself.
    for (QLineEdit* b : {txtSearch, txtSearch1, txtSearch2}) connect(b, &QLineEdit::textChanged, this, &frmDoctorList::Lv1Load);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &frmDoctorList::LV1_DblClick);
    connect(cmdNew, &FaceButton::clicked, this, &frmDoctorList::cmdNew_Click);
    // Works from the list widget as it stands, whereas cmdExport_Click goes back to the database
    // for each doctor.
    connect(cmdPrint, &FaceButton::clicked, this, [this] { runGuarded(this, [this] { ExportListViewToExcel(*LV1); }); });
    connect(cmdExport, &FaceButton::clicked, this, &frmDoctorList::cmdExport_Click);
    connect(cmdImport, &FaceButton::clicked, fraImport, &QWidget::show);
    connect(cmdSelectExcelFile, &FaceButton::clicked, this, &frmDoctorList::cmdSelectExcelFile_Click);
    connect(cmdImportData, &FaceButton::clicked, this, &frmDoctorList::GetImportNewRecord);
    connect(lblClose1, &QLabel::linkActivated, fraImport, &QWidget::hide);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    reserveRoomFor(this, {fraImport});
    move(0, 0);
    // Back from the doctor master, the list shows what was saved or deleted there.
    onActivation(this, [this] { activated(); });
    // The first fill comes last because it reads the search boxes and writes into LV1, which must
    // exist by then.
    Lv1Load();
}

void frmDoctorList::activated() {
    // The window can be activated while no company database is open. The list then keeps its rows
    // instead of querying a closed database.
    if (CompanyDb.isOpen()) Lv1Load();
}

void frmDoctorList::Lv1Load() {
    std::vector<DoctorRow> rows;
    // Rows are fetched before the list is touched, so a failed query leaves the earlier rows on
    // screen. Only after a good read is the list cleared, which also drops the current row.
    if (!runGuarded(this, [&] { rows = doctorRows(CompanyDb, txtSearch->text(), txtSearch1->text(), txtSearch2->text()); })) return;
    LV1->clear();
    for (const DoctorRow& d : rows)
        LV1->addTopLevelItem(new QTreeWidgetItem({QString::number(d.id), d.name, d.degree, d.city, d.contactNo, d.email}));
}

void frmDoctorList::cmdNew_Click() { masterForNew<frmDoctor>(); }

void frmDoctorList::LV1_DblClick() {
    if (LV1->currentItem()) Screens::get<frmDoctor>()->LoadDoctorForEdit(selectedKey(LV1));
}

// Takes from the list only which doctors to write and in what order, then reads each one again by
// id, so changes saved since the last reload reach the workbook. A doctor no longer found is left
// out without a message: of five listed with one deleted meanwhile, four are written. Errors pass
// to the caller, as cmdExport_Click expects.
void frmDoctorList::exportTo(const QString& path) {
    std::vector<DoctorRow> listed;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i)
        if (const std::optional<DoctorRow> d = loadDoctor(CompanyDb, LV1->topLevelItem(i)->text(0).toLongLong())) listed.push_back(*d);
    exportDoctorList(listed, Session.CurrentCompanyName, path);
}

void frmDoctorList::cmdExport_Click() {
    // One guard covers all the steps, so an error while writing skips openExternal and an
    // incomplete workbook is not opened.
    runGuarded(this, [this] {
        const QString path = temporaryWorkbook(QStringLiteral("DoctorList"));
        exportTo(path);
        openExternal(path);
    });
}

void frmDoctorList::cmdSelectExcelFile_Click() {
    if (const auto file = chooseFile(QStringLiteral("Select Only Excel File"), QString(), QStringLiteral("Apps (*.xlsx);;All files (*)")))
        txtPath->setText(*file);
    // Runs whether or not a file was picked. After a cancelled dialog the path box is unchanged,
    // and the count is read again from that path.
    proposeRecordCount();
}

void frmDoctorList::proposeRecordCount() {
    // A file that cannot be read leaves the count as it was, without a word.
    const QString path = txtPath->text();
    if (const auto rows = readSheetRowCount(this, path, QStringLiteral("doctor list import: counting the rows of '%1'").arg(path)))
        txtNoofRecords->setText(QString::number(*rows));
}

void frmDoctorList::GetImportNewRecord() {
    if (txtNoofRecords->text().isEmpty()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Enter No. of record"));
        txtNoofRecords->setFocus();
        return;
    }
    DoctorImportResult r;
    // The clamp comes before the cast, so the number fits an int whatever was typed. 2500000
    // becomes 1048576, the row limit of an .xlsx sheet; -3 becomes 0; 12.7 is cut to 12.
    const int lastRow = static_cast<int>(std::clamp(Val(txtNoofRecords->text()), 0.0, 1048576.0));
    if (!runGuarded(this, [&] {
            // The path is copied out of its box here and captured by value with lastRow, so the
            // work function touches no widget. It also uses the database it is handed rather than
            // CompanyDb.
            const QString path = txtPath->text();
            r = companyWork<DoctorImportResult>(this, QStringLiteral("Importing..."),
                                                [path, lastRow](Database& company, const WorkProgress& progress) {
                                                    return importDoctorList(company, path, lastRow, progress);
                                                });
        }))
        return;
    QString text = QString::number(r.imported) + QStringLiteral(" records sucessfully fetched");
    // Refused rows do not cancel the others. With 8 imported and 2 refused, the message gives the
    // 8, then the two refusals on lines of their own, under a warning icon.
    if (!r.refused.isEmpty()) text += QStringLiteral("\r\n\r\nNot imported:\r\n") + r.refused.join(QStringLiteral("\r\n"));
    showMessageBox(r.refused.isEmpty() ? QMessageBox::NoIcon : QMessageBox::Warning, applicationTitle(), text);
    fraImport->hide();
}

} // namespace vantrel
