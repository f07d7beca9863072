#pragma once
// The diary window "Write to Diary": one note per day.

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QPlainTextEdit;

namespace vantrel {

class FaceButton;

class frmWriteDiary : public QWidget {
    Q_OBJECT
public:
    explicit frmWriteDiary(QWidget* parent = nullptr);

public slots:
    // Puts the latest note up to the picked day into the box; only the opening runs it, so a
    // change of the date never replaces typed text.
    void Lvwload();
    void cmdNew_Click();

private:
    QDateEdit* dtp1;
    QPlainTextEdit* txtDiary;
    FaceButton* cmdnew;
    FaceButton* FaceButton1;
    QCheckBox* Check1;
    QString dayNote_;  // the stored note of the picked day as this window read it
    void readDayNote();
};

} // namespace vantrel
