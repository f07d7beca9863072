#pragma once
// Additional fields: the count and captions of the extra fields of each entry screen.

#include "clinic/AdditionalFields.h"
#include "clinic/ClinicScreens.h"

#include <array>

class QComboBox;
class QLabel;

namespace vantrel {

class frmAdditional : public ClinicMasterScreen {
    Q_OBJECT
public:
    explicit frmAdditional(QWidget* parent = nullptr);

public slots:
    void LoadOption();
    void CheckAlready();
    void LoadAllTxt();
    void cmdUpdate_Click();

private:
    QComboBox* cboMasterType;
    QComboBox* cboNoOfFields;
    std::array<QLabel*, kMaxAdditionalFields> lblF{};
    std::array<QLineEdit*, kMaxAdditionalFields> txtOT{};
    AdditionalDefinition kept_;  // formulas and numeric flags, kept as found
    FaceButton* cmdUpdate;
    FaceButton* cmdclose;
};

} // namespace vantrel
