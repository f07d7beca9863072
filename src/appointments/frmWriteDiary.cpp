/*
 * Lets the user write a diary note for a chosen day and save it to the company database. Opening
 * puts the note found by `latestDiaryNote` into the text box, while `dayNote_` separately holds
 * what is stored for the chosen day. That stored note is read again on each change of date and is
 * passed along with the new text when saving. A check box keeps the setting for showing the diary
 * at startup.
 */
#include "appointments/frmWriteDiary.h"

#include "accounts/AccountScreens.h"
#include "appointments/Diary.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vantrel {

frmWriteDiary::frmWriteDiary(QWidget* parent) : QWidget(parent) {
    // The window has no caption of its own: its heading, over a picture, is the title.
    setObjectName(QStringLiteral("frmWriteDiary"));

    dtp1 = datePicker(this, QStringLiteral("dtp1"));
    txtDiary = new QPlainTextEdit(this);
    txtDiary->setObjectName(QStringLiteral("txtDiary"));
    txtDiary->setAccessibleName(QStringLiteral("Diary"));
    cmdnew = newScreenButton(QStringLiteral("&Save Diary"), this);
    cmdnew->setObjectName(QStringLiteral("cmdnew"));
    FaceButton1 = newScreenButton(QStringLiteral("&Close/Cancel"), this);
    FaceButton1->setObjectName(QStringLiteral("FaceButton1"));
    Check1 = new QCheckBox(QStringLiteral("Always show this at Startup"), this);
    Check1->setObjectName(QStringLiteral("Check1"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Date"), this));
    top->addWidget(dtp1);
    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Check1);
    buttons->addStretch(1);
    buttons->addWidget(cmdnew);
    buttons->addWidget(FaceButton1);
    auto* outer = new QVBoxLayout(this);
    QLabel* title = headerLabel(this, QStringLiteral("Write to Diary"));
    title->setMinimumHeight(36);
    title->setStyleSheet(QStringLiteral("QLabel { color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                        " stop:0 rgb(30, 90, 150), stop:1 rgb(120, 180, 220)); }"));
    outer->addWidget(title);
    outer->addLayout(top);
    outer->addWidget(txtDiary, 1);
    outer->addLayout(buttons);

    // The date is set before `Lvwload` reads by it, and before the signal is connected, so opening
    // does not read the day's note twice.
    dtp1->setDate(QDate::currentDate());
    Lvwload();
    runGuarded([this] { Check1->setChecked(diaryShownAtStartup(CompanyDb)); });

    // Another date refreshes only `dayNote_`; the text in the box stays as it is and would be
    // saved under the new date.
    connect(dtp1, &QDateEdit::dateChanged, this, [this] { readDayNote(); });
    connect(cmdnew, &FaceButton::clicked, this, &frmWriteDiary::cmdNew_Click);
    connect(FaceButton1, &FaceButton::clicked, this, &QWidget::close);
    // `clicked` comes from the user and not from `setChecked`, so showing the stored setting does
    // not write it back.
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) { runGuarded([&] { setDiaryShownAtStartup(CompanyDb, on); }); });
    resize(520, 420);
    centreOnShow(this);
}

void frmWriteDiary::Lvwload() {
    runGuarded([this] {
        // Without a note the box is left untouched.
        if (const std::optional<QString> note = latestDiaryNote(CompanyDb, dtp1->date())) txtDiary->setPlainText(*note);
    });
    readDayNote();
}

void frmWriteDiary::readDayNote() {
    runGuarded([this] { dayNote_ = diaryNote(CompanyDb, dtp1->date()); });
}

void frmWriteDiary::cmdNew_Click() {
    const QString text = txtDiary->toPlainText();
    // A failed save ends here, so the text stays in the box and can be saved again.
    if (!runGuarded([&] { saveDiaryNote(CompanyDb, dtp1->date(), text, dayNote_); })) return;
    // The saved text is now the day's stored note, so a second save on the same date passes the
    // current one and needs no new read.
    dayNote_ = text;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Record has been saved"));
    txtDiary->clear();
}

} // namespace vantrel
