#pragma once
// The doctor list: search, open the doctor master, export the list to a workbook and import one.

#include <QWidget>

class QFrame;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmDoctorList : public QWidget {
    Q_OBJECT
public:
    explicit frmDoctorList(QWidget* parent = nullptr);
    // Writes the listed doctors to `path`; the screen's Export writes a temporary file and opens it.
    void exportTo(const QString& path);

public slots:
    void Lv1Load();
    void GetImportNewRecord();
    void cmdNew_Click();
    void LV1_DblClick();
    void cmdExport_Click();
    void cmdSelectExcelFile_Click();
    // The last used row of the chosen workbook into the count box.
    void proposeRecordCount();

private slots:
    void activated();

private:
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QTreeWidget* LV1;
    FaceButton* cmdNew;
    FaceButton* cmdPrint;
    FaceButton* cmdExport;
    FaceButton* cmdImport;
    FaceButton* cmdClose;
    QFrame* fraImport;
    QLineEdit* txtPath;
    QLineEdit* txtNoofRecords;
    FaceButton* cmdSelectExcelFile;
    FaceButton* cmdImportData;
};

} // namespace vantrel
