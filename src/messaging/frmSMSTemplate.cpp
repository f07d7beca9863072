/*
 * Lets the user edit, switch and delete the SMS templates of the four events and set up the SMS
 * gateway. The list is filled from the database by Lvwload, and each row carries its template's id
 * and stamp. A double click copies a row into the editor, the hidden working boxes and held_, and
 * OK or Delete act on those copies, so a row must have been opened first. Each change is followed
 * by a fresh load, because the ids and stamps in the list are what the next change is checked
 * against. The gateway settings are read once on opening and saved by their own OK button.
 */
#include "messaging/frmSMSTemplate.h"

#include "common/ColumnWidths.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "common/SmsGateway.h"
#include "messaging/SmsTemplates.h"
#include "messaging/frmSMSLog.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

namespace {

// A flat button with a hand cursor that looks like a link or a closing X. The parent owns it, and
// the name is read as Latin-1.
QToolButton* linkLabel(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* wrapped(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// A read-only box instead of a label, so the example can be selected and copied.
QLineEdit* sample(QWidget* parent, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setReadOnly(true);
    return box;
}

} // namespace

// Builds the parts, lays them out, connects them and loads the data last. The builders set the
// member pointers that the layout and the connections use, so none of them can be moved below that
// code.
frmSMSTemplate::frmSMSTemplate(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSMSTemplate"));
    setWindowTitle(QStringLiteral("SMS Templates"));
    QGroupBox* defaults = buildTemplateList();
    buildEditor();
    QFrame* working = buildWorkingBoxes();
    QHBoxLayout* buttons = buildButtons();
    buildGatewaySettings();
    buildHelp();

    // The list takes the whole width, so a template's text shows whole on one line; the editor and
    // the settings frames share the row below it.
    auto* frames = new QHBoxLayout;
    // The three frames share the row with equal stretch. A hidden frame takes no room in a layout,
    // so the ones that are open divide the width among themselves.
    for (QFrame* f : {fraMessage, fraSMSAPI, fraHelp}) frames->addWidget(f, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("SMS Template")));
    outer->addWidget(defaults, 1);
    outer->addLayout(buttons);
    outer->addLayout(frames);
    outer->addWidget(working);
    fraMessage->hide();
    fraSMSAPI->hide();
    fraHelp->hide();

    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &frmSMSTemplate::LV1_DblClick);
    // itemChanged also fires when the program fills or alters a row, not just when the user ticks
    // a box. The loading_ flag lets the handler tell the two apart.
    connect(LV1, &QTreeWidget::itemChanged, this, &frmSMSTemplate::switched);
    connect(LV2, &QListWidget::itemDoubleClicked, this, &frmSMSTemplate::LV2_DblClick);
    connect(txtMessage, &QPlainTextEdit::textChanged, this, &frmSMSTemplate::count);
    connect(cmdOK, &FaceButton::clicked, this, &frmSMSTemplate::cmdOK_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmSMSTemplate::cmdDelete_Click);
    connect(lblClose, &QToolButton::clicked, fraMessage, &QWidget::hide);
    // isHidden looks at the frame's own state, while isVisible would also be false whenever the
    // window itself is not showing. A hidden frame gives true and is shown; a shown one gives
    // false and is hidden.
    connect(cmdSMSAPI, &FaceButton::clicked, this, [this] { fraSMSAPI->setVisible(fraSMSAPI->isHidden()); });
    connect(cmdSMSLog, &FaceButton::clicked, this, [] { Screens::get<frmSMSLog>(); });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdOK1, &FaceButton::clicked, this, &frmSMSTemplate::cmdOK1_Click);
    connect(lblhelp, &QToolButton::clicked, fraHelp, &QWidget::show);
    connect(lblClose1, &QToolButton::clicked, fraSMSAPI, &QWidget::hide);
    connect(lblClose2, &QToolButton::clicked, fraHelp, &QWidget::hide);
    auto* keys = new KeyPreview(this);
    // With the gateway settings open, the first Escape only folds them away and the second closes
    // the window.
    keys->setEscape([this] {
        if (fraSMSAPI->isVisible())
            fraSMSAPI->hide();
        else
            close();
    });

    // The window opens large enough for the editor and both settings frames, which show in place.
    showAllColumns(LV1);
    reserveRoomFor(this, {fraMessage, fraSMSAPI, fraHelp});
    SetListViewStripes(LV1, 16777215, kListStripeColour);
    // Settings and list share one guard, so an error while reading the settings also skips the
    // list.
    runGuarded([this] {
        GetSMSSetting();
        Lvwload();
    });
}

// The list of the four events.
QGroupBox* frmSMSTemplate::buildTemplateList() {
    auto* defaults = new QGroupBox(QStringLiteral("Default Settings"), this);
    LV1 = new QTreeWidget(defaults);
    LV1->setObjectName(QStringLiteral("LV1"));
    // The columns double as storage. Column 0 holds the event and its tick, column 1 the text, and
    // column 2 the id with the row's stamp behind it as user data. The handlers read them back by
    // these numbers.
    LV1->setHeaderLabels({QStringLiteral("Send SMS On"), QStringLiteral("SMS Template"), QStringLiteral("ID")});
    LV1->setRootIsDecorated(false);
    LV1->setColumnWidth(0, 230);
    LV1->setColumnWidth(1, 170);
    LV1->setColumnWidth(2, 40);
    // Room for the four events; the list takes what height the frames below leave.
    LV1->setMinimumHeight(110);
    // Ignored makes the layout disregard the height the tree would ask for, which leaves the
    // minimum above as its only demand.
    LV1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto* dl = new QVBoxLayout(defaults);
    dl->addWidget(LV1, 1);
    dl->addWidget(new QLabel(QStringLiteral("Double Click to Edit Any SMS Template"), defaults));
    return defaults;
}

// The editor of one template, with its field list and counters.
void frmSMSTemplate::buildEditor() {
    fraMessage = new QFrame(this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    fraMessage->setFrameShape(QFrame::StyledPanel);
    lblMessageType = namedLabel(fraMessage, QStringLiteral("lblMessageType"), QStringLiteral("Set SMS Template"));
    txtMessage = new QPlainTextEdit(fraMessage);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    LV2 = new QListWidget(fraMessage);
    LV2->setObjectName(QStringLiteral("LV2"));
    lblLength = namedLabel(fraMessage, QStringLiteral("lblLength"), QStringLiteral("0"));
    // Starts at 1 because an empty text counts as one SMS. The counters are first worked out when
    // the text changes.
    lblSMS = namedLabel(fraMessage, QStringLiteral("lblSMS"), QStringLiteral("1"));
    cmdOK = newScreenButton(QStringLiteral("&OK"), fraMessage);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdDelete = newScreenButton(QStringLiteral("Delete"), fraMessage);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdSaveNew = newScreenButton(QStringLiteral("Make a Copy"), fraMessage);
    cmdSaveNew->setObjectName(QStringLiteral("cmdSaveNew"));
    chkSetDefault = new QCheckBox(QStringLiteral("Send This Meaage By Default"), fraMessage);
    chkSetDefault->setObjectName(QStringLiteral("chkSetDefault"));
    lblClose = linkLabel(fraMessage, "lblClose", QStringLiteral("X"));
    // Room for six lines of text and of fields: the frames below the list share one row of the desk.
    txtMessage->setMaximumHeight(120);
    LV2->setMaximumHeight(120);
    // The field list is as wide as its longest name; the text takes the rest of the frame.
    int widestField = 0;
    // Both field lists are measured, since LV2 shows one or the other. The width then suits either
    // and does not jump between events.
    for (const QStringList* fields : {&patientEntryFields(), &testReportFields()})
        for (const QString& f : *fields) widestField = std::max(widestField, LV2->fontMetrics().horizontalAdvance(f));
    // The longest name plus the frame on both sides, a vertical scroll bar and 12 pixels to spare,
    // so a scroll bar does not cover the names.
    LV2->setMaximumWidth(widestField + 2 * LV2->frameWidth() + LV2->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12);
    auto* ml = new QGridLayout(fraMessage);
    ml->addWidget(lblMessageType, 0, 0, 1, 3);
    ml->addWidget(lblClose, 0, 3, Qt::AlignRight);
    ml->addWidget(new QLabel(QStringLiteral("Edit SMS"), fraMessage), 1, 0, 1, 2);
    ml->addWidget(new QLabel(QStringLiteral("Choose Dynamic Field"), fraMessage), 1, 2, 1, 2);
    ml->addWidget(txtMessage, 2, 0, 1, 2);
    ml->addWidget(LV2, 2, 2, 1, 2);
    auto* counters = new QHBoxLayout;
    counters->addWidget(new QLabel(QStringLiteral("Appx. Characters"), fraMessage));
    counters->addWidget(lblLength);
    counters->addSpacing(20);
    counters->addWidget(new QLabel(QStringLiteral("Appx No. of SMS"), fraMessage));
    counters->addWidget(lblSMS);
    counters->addStretch(1);
    ml->addLayout(counters, 3, 0, 1, 4);
    ml->addWidget(chkSetDefault, 4, 0, 1, 2);
    auto* editButtons = new QHBoxLayout;
    for (FaceButton* b : {cmdOK, cmdDelete, cmdSaveNew}) editButtons->addWidget(b);
    editButtons->addStretch(1);
    ml->addLayout(editButtons, 5, 0, 1, 4);
    ml->setColumnStretch(1, 1);  // a wider frame widens the text, not the field list
}

// Working boxes, never shown.
QFrame* frmSMSTemplate::buildWorkingBoxes() {
    // These boxes remember what the editor is working on: the event's name, the template's id, and
    // "New" or "Update". LV1_DblClick sets them, and cmdOK_Click and cmdDelete_Click read them.
    // The stamp is kept apart in held_.
    auto* working = new QFrame(this);
    working->setObjectName(QStringLiteral("fraWorking"));
    txtMaterialName = namedBox(working, QStringLiteral("txtMaterialName"));
    txtMessageID = namedBox(working, QStringLiteral("txtMessageID"));
    txtMessageType = namedBox(working, QStringLiteral("txtMessageType"));
    working->hide();
    return working;
}

// The window's own buttons below the list.
QHBoxLayout* frmSMSTemplate::buildButtons() {
    cmdSMSAPI = newScreenButton(QStringLiteral("Configure SMS API"), this);
    cmdSMSAPI->setObjectName(QStringLiteral("cmdSMSAPI"));
    cmdSMSLog = newScreenButton(QStringLiteral("View Sent SMS Log"), this);
    cmdSMSLog->setObjectName(QStringLiteral("cmdSMSLog"));
    cmdClose = newScreenButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdSMSAPI, cmdSMSLog}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    return buttons;
}

// The gateway settings.
void frmSMSTemplate::buildGatewaySettings() {
    fraSMSAPI = new QFrame(this);
    fraSMSAPI->setObjectName(QStringLiteral("fraSMSAPI"));
    fraSMSAPI->setFrameShape(QFrame::StyledPanel);
    txtSMSAPI = namedBox(fraSMSAPI, QStringLiteral("txtSMSAPI"));
    txtPart2 = namedBox(fraSMSAPI, QStringLiteral("txtPart2"));
    txtPart3 = namedBox(fraSMSAPI, QStringLiteral("txtPart3"));
    txtOwnerMobile = namedBox(fraSMSAPI, QStringLiteral("txtOwnerMobile"));
    cmdOK1 = newScreenButton(QStringLiteral("&OK"), fraSMSAPI);
    cmdOK1->setObjectName(QStringLiteral("cmdOK1"));
    lblhelp = linkLabel(fraSMSAPI, "lblhelp", QStringLiteral("How to Configure SMS API"));
    lblClose1 = linkLabel(fraSMSAPI, "lblClose1", QStringLiteral("X"));
    auto* al = new QGridLayout(fraSMSAPI);
    al->setVerticalSpacing(4);
    // The heading runs over the label column too, so the frame is no wider than its boxes need.
    auto* apiHeading = new QHBoxLayout;
    apiHeading->addWidget(new QLabel(QStringLiteral("SMS API"), fraSMSAPI));
    apiHeading->addSpacing(20);
    apiHeading->addWidget(new QLabel(QStringLiteral("Integrate Your SMS API in This Software"), fraSMSAPI), 1);
    apiHeading->addWidget(lblClose1);
    al->addLayout(apiHeading, 0, 0, 1, 3);
    // Label and box are paired here, and the order of the pairs is their order on the screen.
    const std::pair<const char*, QLineEdit*> rows[] = {{"Part 1", txtSMSAPI},
                                                       {"Part 2", txtPart2},
                                                       {"Part 3", txtPart3},
                                                       {"Send Auto SMS on this Mobile No.", txtOwnerMobile}};
    // Row 0 is the heading, so the four boxes take rows 1 to 4. The loop leaves r at 5, the row
    // shared by the help link and the OK button.
    int r = 1;
    for (const auto& [label, box] : rows) {
        al->addWidget(new QLabel(QLatin1String(label), fraSMSAPI), r, 0);
        al->addWidget(box, r++, 1, 1, 2);
    }
    al->addWidget(lblhelp, r, 0, 1, 2, Qt::AlignLeft);
    al->addWidget(cmdOK1, r, 2);
}

// The help on the three parts.
void frmSMSTemplate::buildHelp() {
    fraHelp = new QFrame(this);
    fraHelp->setObjectName(QStringLiteral("fraHelp"));
    fraHelp->setFrameShape(QFrame::StyledPanel);
    lblClose2 = linkLabel(fraHelp, "lblClose2", QStringLiteral("X"));
    const QString api = QStringLiteral("http://sms.example.in/api/pushsms.php?usr=USERNAME&pwd=code5871&sndr=CLINIC&Mobile=98xxxxxx01,98xxxxxx02"
                                       "&message=Your appointment is confirmed&type=4");
    auto* hl = new QGridLayout(fraHelp);
    hl->setVerticalSpacing(2);
    hl->addWidget(new QLabel(QStringLiteral("Help :  How to Configure SMS API"), fraHelp), 0, 0);
    hl->addWidget(lblClose2, 0, 1, Qt::AlignRight);
    hl->addWidget(wrapped(fraHelp, QStringLiteral("SMS API is the Http Command that you will get from your Bulk SMS Service Provider. "
                                                  "Using SMS API you can send SMS to your Visitors. You need SMS Pack and Working "
                                                  "Internet Connection in order to Send SMS Successfully.")),
                  1, 0, 1, 2);
    hl->addWidget(new QLabel(QStringLiteral("How to Decide Part 1, Part 2  & Part 3"), fraHelp), 2, 0, 1, 2);
    hl->addWidget(new QLabel(QStringLiteral("Suppose you are got the following API From your Bulk SMS Provider"), fraHelp), 3, 0, 1, 2);
    auto* sampleApi = new QPlainTextEdit(api, fraHelp);
    sampleApi->setReadOnly(true);
    sampleApi->setMaximumHeight(48);
    hl->addWidget(sampleApi, 4, 0, 1, 2);
    hl->addWidget(wrapped(fraHelp, QStringLiteral("Part 1 = Part of SMS From \"Http\" to \"Mobile No.\" is Part 1,  Include '=' Sign  also")),
                  5, 0, 1, 2);
    hl->addWidget(new QLabel(QStringLiteral("Example of Part 1"), fraHelp), 6, 0, 1, 2);
    // The example of part 1 is as long as an address: it wraps instead of scrolling out of view.
    auto* part1 = new QPlainTextEdit(api.left(api.indexOf(QStringLiteral("Mobile=")) + 7), fraHelp);
    part1->setReadOnly(true);
    part1->setMaximumHeight(40);
    hl->addWidget(part1, 7, 0, 1, 2);
    hl->addWidget(wrapped(fraHelp, QStringLiteral("Part 2 = Part of SMS API After Entering Mobile No.'s to Message is Part 2")), 8, 0, 1, 2);
    hl->addWidget(sample(fraHelp, QStringLiteral("&Message=")), 9, 0, 1, 2);
    hl->addWidget(wrapped(fraHelp, QStringLiteral("Part 3 is Optional. if there is some Part of API after entering the whole Message then you "
                                                  "need to define it here")),
                  10, 0, 1, 2);
    hl->addWidget(sample(fraHelp, QStringLiteral("&type=4")), 11, 0, 1, 2);
}


// Fills the boxes with the stored settings. The owner's mobile number is read separately from the
// three parts, though cmdOK1_Click saves all four in one call.
void frmSMSTemplate::GetSMSSetting() {
    const SmsGateway g = readSmsGateway(CompanyDb);
    txtSMSAPI->setText(g.part1);
    txtPart2->setText(g.part2);
    txtPart3->setText(g.part3);
    txtOwnerMobile->setText(readOwnerMobile(CompanyDb));
}

// Rebuilds the whole list from the database. It runs on opening and after each save, delete or
// tick, so the rows carry current ids and stamps.
void frmSMSTemplate::Lvwload() {
    // Setting texts, flags and ticks below fires itemChanged for each row. Without the flag,
    // switched would take the loading for the user's own clicks and write to the database.
    loading_ = true;
    LV1->clear();
    for (const SmsTemplateRow& row : listSmsTemplates(CompanyDb)) {
        auto* item = new QTreeWidgetItem(LV1);
        item->setText(0, row.event);
        item->setText(1, row.text);
        // An event without a template has id 0 and shows a blank cell. The other methods rely on
        // this: blank text converts back to 0, and LV1_DblClick takes it to mean a new template.
        item->setText(2, row.id ? QString::number(row.id) : QString());
        // The stamp travels with the row unseen. Together with the id it makes up the HeldRow by
        // which a later change can tell whether the stored row is still the one that was read.
        item->setData(2, Qt::UserRole, row.held.stamp);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.on ? Qt::Checked : Qt::Unchecked);
    }
    widenToCells(LV1);
    loading_ = false;
}

// Writes a tick in the first column to the database at once, without an OK. Changes in other
// columns and those made while loading are ignored.
void frmSMSTemplate::switched(QTreeWidgetItem* item, int column) {
    if (loading_ || column != 0) return;
    // For an event with no template yet the id is 0, so the switch changes nothing, and the reload
    // below takes the tick away again.
    const HeldRow row(item->text(2).toLongLong(), item->data(2, Qt::UserRole));
    const bool on = item->checkState(0) == Qt::Checked;
    // The result of the guard is not looked at, because the list is reloaded either way. If the
    // switch is refused, the tick goes back to what is stored.
    runGuarded([&] { switchSmsTemplate(CompanyDb, row, on); });
    // Rebuilt later: the list must not be cleared under the signal that reports the tick.
    QMetaObject::invokeMethod(this, [this] { runGuarded([this] { Lvwload(); }); }, Qt::QueuedConnection);
}

// Copies the row into the editor and remembers which template it was. From here on the editor
// works with its own copies and no longer looks at the list.
void frmSMSTemplate::LV1_DblClick() {
    QTreeWidgetItem* item = LV1->currentItem();
    if (!item) return;
    fraMessage->show();
    txtMessage->setPlainText(item->text(1));
    txtMessageID->setText(item->text(2));
    // Held as it was when the editor opened. A reload of the list in the meantime does not renew
    // it, so a save is still checked against the version the user actually saw.
    held_ = HeldRow(item->text(2).toLongLong(), item->data(2, Qt::UserRole));
    txtMaterialName->setText(item->text(0));
    const QString event = item->text(0);
    const bool patientEntry = event == kPatientAtEntry;
    lblMessageType->setText(QStringLiteral("Set SMS Template For ") + event);
    LV2->clear();
    LV2->addItems(patientEntry ? patientEntryFields() : testReportFields());
    // A blank id means the event has no template. "Update" makes cmdOK_Click save under the stored
    // id, "New" makes it pass an empty HeldRow.
    const bool saved = !item->text(2).isEmpty();
    cmdSaveNew->setVisible(saved);
    txtMessageType->setText(saved ? QStringLiteral("Update") : QStringLiteral("New"));
    txtMessage->setFocus();
}

// Adds the field at the end of the text, wherever the cursor is. "Patient Name" becomes {Patient
// Name}, the form that fillSmsTemplate replaces. Setting the text also fires textChanged, so the
// counters follow.
void frmSMSTemplate::LV2_DblClick() {
    QListWidgetItem* item = LV2->currentItem();
    if (!item) return;
    txtMessage->setPlainText(txtMessage->toPlainText() + QLatin1Char('{') + item->text() + QLatin1Char('}'));
}

// Counts the text as typed, placeholders included, so the sent message may be longer or shorter
// once they are filled. The number of parts depends on the script: 100 plain Latin letters make 1
// SMS, 100 Devanagari characters make 2, at 70 a part.
void frmSMSTemplate::count() {
    const QString text = txtMessage->toPlainText();
    lblLength->setText(QString::number(text.size()));
    lblSMS->setText(QString::number(smsParts(text)));
}

// Saves the editor's text for the event that was opened, then closes the editor and reloads the
// list. An empty text is turned away first.
void frmSMSTemplate::cmdOK_Click() {
    if (txtMessage->toPlainText().isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter Mesaage Templates"));
        return;
    }
    // With "Update" and "12" in the boxes the id is 12. With "New" it is 0 whatever the id box
    // holds, and the save below then gets an empty HeldRow.
    const qint64 id = txtMessageType->text() == QLatin1String("Update") ? txtMessageID->text().toLongLong() : 0;
    qint64 saved = 0;
    // If the save fails or is refused, the method ends here with the editor open and the text
    // intact, so nothing typed is lost.
    if (!runGuarded([&] { saved = saveSmsTemplate(CompanyDb, id != 0 ? heldForBox(id, held_) : HeldRow(), txtMaterialName->text(), txtMessage->toPlainText()); })) return;
    txtMessageID->setText(QString::number(saved));
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("SMS Template Saved Sucessfully"));
    txtMessage->clear();
    fraMessage->hide();
    // Needed for the next edit: a new template has just received its id and a changed one may
    // carry another stamp. The row also comes back unticked, since saving switches a template off.
    runGuarded([this] { Lvwload(); });
}

// Deletes the template opened in the editor, not the row now selected in the list. A refused
// delete leaves the editor open.
void frmSMSTemplate::cmdDelete_Click() {
    const qint64 id = txtMessageID->text().toLongLong();
    // An event without a saved template has nothing to delete.
    if (id != 0) {
        if (!runGuarded([&] { deleteSmsTemplate(CompanyDb, heldForBox(id, held_)); })) return;
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("SMS Template Deleted"));
    }
    // Also reached with id 0, where the button just closes the editor and no message claims a
    // deletion.
    fraMessage->hide();
    runGuarded([this] { Lvwload(); });
}

// Saves the three parts and the owner's number together. After an error the method ends without
// the success message; in both cases the settings frame stays open.
void frmSMSTemplate::cmdOK1_Click() {
    if (!runGuarded([this] {
            saveSmsGateway(CompanyDb, {txtSMSAPI->text(), txtPart2->text(), txtPart3->text()}, txtOwnerMobile->text());
        }))
        return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("SMS API Sucessfully Integrated"));
}

} // namespace vantrel
