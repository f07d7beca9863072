#pragma once
// "Delete Company" and its picker "SELECT COMPANY": a company picked from the data root is deleted
// with its register rows and its folder after a typed word and a question.

#include <QWidget>

class QLineEdit;
class QTreeWidget;

namespace vantrel {

class frmDeleteCompany : public QWidget {
    Q_OBJECT
public:
    explicit frmDeleteCompany(QWidget* parent = nullptr);
    void pick(const QString& name, const QString& startDate, const QString& folder);
    bool deleteCompany();  // true when deleted (the window is then closed)

private:
    QLineEdit *txtcompany, *txtfincal, *text1, *txtcheck;
};

class frmListCompany : public QWidget {
    Q_OBJECT
public:
    explicit frmListCompany(QWidget* parent = nullptr);
    void pathload();
    void FindFilesAPI();
    QTreeWidget* list() const { return Lvw1; }
    // True once every folder found has been read into the list.
    bool filled() const { return filled_; }
    void choose();  // hands the selected row to the delete window and closes

private:
    QLineEdit *Text1, *txtdatapath;
    QTreeWidget* Lvw1;
    int scan_ = 0;  // the scan whose reads the list takes
    bool filled_ = false;
};

} // namespace vantrel
