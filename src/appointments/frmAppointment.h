#pragma once
// The appointment book window: the list of appointments with its date filter and details band, and
// the entry panel over it for a new or a modified appointment.

#include "books/HeldRows.h"
#include "common/EntryBehaviours.h"
#include "common/NumberProposal.h"
#include "platform/RowPick.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

namespace vantrel {

class FaceButton;
class KeyPreview;
class RowsList;

class frmAppointment : public QWidget {
    Q_OBJECT
public:
    explicit frmAppointment(QWidget* parent = nullptr);

    // Fills the panel from the stored appointment and switches to modification. An id with no row
    // shows a message and leaves the panel and its mode as they were; returns whether it loaded.
    bool loadForEdit(qint64 appointmentId);

    bool entryShown() const;
    bool updateMode() const;

public slots:
    void Lv1Load();
    void LoadAllDoctor(ListStart start = ListStart::First);
    void LvAppointmentDetails(qint64 appointmentId);
    void cmdNew_Click();
    void GetVchNo();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdExcel_Click();
    void openSelectedRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildListBar();
    void buildList();
    void buildDetailsBand();
    void buildEntryPanel();
    void Clean();
    void Clean1();
    void hideEntry();
    void showStoredDoctor(const RowPick& doctor);
    void forgetStoredDoctor();
    bool handleKey(QObject* target, class QKeyEvent* e);

    // list side
    QFrame* fraMain;
    QRadioButton* optEntryDate;
    QRadioButton* optAppointmentDate;
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    FaceButton *cmdOK, *cmdNew, *cmdExcel, *cmdClose;
    RowsList* Lv1;
    QFrame* fraDetails;
    QLabel* lblDetails[11];
    // entry panel
    QFrame* fraNew;
    QLineEdit* txtAppointmentID;
    QDateEdit* dtpDate;
    QLineEdit* txtVchNo;
    QLineEdit* txtName;
    QComboBox* cboAddress;
    QComboBox* cboCity;
    QLineEdit* txtContactNo;
    QComboBox* cboPurpose;
    QComboBox* cboDoctorName;
    QDateEdit* dtpAppointmentDate;
    QTimeEdit* dtpAppointmentTime;
    QCheckBox* chkStatus;
    FaceButton *cmdSave, *cmdDelete, *cmdClose1;
    KeyPreview* keys_;
    NumberProposal number_;  // the number "&New" put into the box
    std::vector<ListRow> doctors_;  // the doctors the list offers, by their keys
    bool keptDoctor_ = false;   // the list's last entry is a stored appointment's own doctor
    QString doctorBeforeLoad_;  // the doctor chosen before a stored appointment showed its own
    HeldRow held_;              // the stored appointment as the panel loaded or last saved it
};

} // namespace vantrel
