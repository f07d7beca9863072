#pragma once
// The reminder list "REMINDERS": the reminders of a range of days with each party's mobile, printed
// as "CallList".

#include "appointments/Reminders.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace vantrel {

class FaceButton;
class RowsList;

class frmCalList : public QWidget {
    Q_OBJECT
public:
    explicit frmCalList(QWidget* parent = nullptr);

    // Stages the rows and the range of the last load for "CallList.rpt" (every staged row carries the
    // company header); the preview is the caller's.
    void stageCallList();

public slots:
    void LvLoad();
    void cmdPrint_Click();

private:
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    QComboBox* cbo1;
    QCheckBox* chkComplete;
    QCheckBox* chkPending;
    FaceButton *cmdOK, *cmdPrint, *cmdClose;
    RowsList* lv1;
    // The rows of the last load, held once for the list and the print.
    std::shared_ptr<const std::vector<ReminderListRow>> loaded_ = std::make_shared<const std::vector<ReminderListRow>>();
    QDate loadedFrom_;
    QDate loadedTo_;
};

} // namespace vantrel
