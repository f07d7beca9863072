/*
 * Builds the parts a consultation screen is put together from: small widget makers, the
 * attachments grid, a prescription panel and a charges panel. Both panels keep their working state
 * in their widgets: the entry boxes fill a row, the row joins a list, and a double-click moves it
 * back into the boxes. Keys come in through onKey, which answers true when it has used the key and
 * false when the caller may go on with it. In the charges panel a change of a line, the discount
 * or a payment leads to TotAmt, which reads the whole entry again and rewrites the figures.
 */
#include "opd/ConsultationPanels.h"

#include "accounts/AccountScreens.h"
#include "books/Posting.h"
#include "accounts/frmAccounts.h"
#include "clinic/ClinicScreens.h"
#include "clinic/Doses.h"
#include "common/EntryBehaviours.h"
#include "clinic/Medicines.h"
#include "clinic/ServiceHeads.h"
#include "clinic/frmItems.h"
#include "clinic/frmServicesHead.h"
#include "common/ColumnWidths.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "messaging/SmsLog.h"
#include "opd/BillLines.h"
#include "opd/ConsultationAttachments.h"
#include "opd/frmOPD.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vantrel {

namespace {

// The answer is true in every case, so a key handler can end with this call and report the key as
// used. Text in a line edit is selected, so typing replaces it.
bool focusTo(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    return true;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// An editable combo has a line edit inside it, and a key meant for the box may name either one as
// its target. lineEdit() is null for a combo that is not editable, so it is tested first; a null
// target would match it otherwise.
bool isBoxOrEdit(QObject* target, QComboBox* box) { return target == box || (box->lineEdit() && target == box->lineEdit()); }

} // namespace

// The layout takes the box over: it becomes a child of the returned widget, whatever parent it was
// made with. Look it up by name from the panel, not as a direct child of it.
QWidget* labelledBox(QWidget* parent, const QString& caption, QWidget* box) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    l->addWidget(new QLabel(caption, w));
    l->addWidget(box);
    return w;
}

QComboBox* namedPickList(QWidget* parent, const QString& name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) {
        // By default Qt adds a typed text to the list on Enter, where it would stand among the
        // loaded rows without an id of its own. The completer removed next would finish a
        // half-typed name from the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);  // what is typed stays as typed
    }
    return c;
}

FaceButton* namedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new FaceButton(parent);
    b->setObjectName(name);
    b->setCaption(caption);
    return b;
}

QTreeWidget* namedLineList(QWidget* parent, const QString& name, const std::vector<LineColumn>& columns) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setRootIsDecorated(false);
    t->setAlternatingRowColors(true);
    t->setUniformRowHeights(true);
    t->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(255,255,255); alternate-background-color: rgb(237,243,243); }"));
    QStringList heads;
    for (const LineColumn& c : columns) heads << c.caption;
    t->setHeaderLabels(heads);
    std::vector<int> twips;
    for (int i = 0; i < int(columns.size()); ++i) {
        twips.push_back(columns[size_t(i)].twips);
        // The header item holds the alignment of its column, and addListRow copies it to the cells
        // of each row. The headers have to be set before this, since they fix the number of
        // columns.
        t->headerItem()->setTextAlignment(i, columns[size_t(i)].align | Qt::AlignVCenter);
    }
    setDesignedWidths(t, twips);
    return t;
}

// Giving the list as parent appends the row at once, with its texts already in place, so a slot on
// rowsInserted sees a filled row. Setting an alignment afterwards reports dataChanged; in the
// charges panel both signals run TotAmt.
QTreeWidgetItem* addListRow(QTreeWidget* list, const QStringList& cells) {
    auto* item = new QTreeWidgetItem(list, cells);
    for (int c = 0; c < list->columnCount(); ++c) item->setTextAlignment(c, Qt::Alignment(list->headerItem()->textAlignment(c)));
    return item;
}

QLabel* titleBar(QWidget* parent, const QString& text, const QString& name) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background: rgb(29,101,160); color: white; font-weight: bold; padding: 2px;"));
    return l;
}

QWidget* calendarDateBox(QLineEdit* box, QDateEdit* picker, const DateBox& date) {
    typedDateBox(box, picker, date);
    return boxWithDropButton(box, pickerDropButton(picker, box, box->parentWidget()));
}

// An id of 0 or below is never looked up, and findData gives -1 for one the list lacks; both end
// in an empty string, so a caller needs no test of its own.
QString listedVisitLine(const QComboBox* visits, qint64 visitId) {
    const int at = visitId > 0 ? visits->findData(visitId) : -1;
    return at >= 0 ? visits->itemText(at) : QString();
}

// Both pickers get the same day, so the period starts out one day long. A failure is logged and
// goes no further: the caller is not told of it and must not count on the dates having been set.
void latestVoucherPeriod(QDateEdit* from, QDateEdit* to) {
    try {
        datepickaa(CompanyDb, {from, to});
        const QDate d = latestVoucherDayOrToday(CompanyDb);
        setPickerDate(from, d);
        setPickerDate(to, d);
    } catch (...) {
        logCaught(QStringLiteral("consultation: the latest voucher date"));
    }
}

namespace {
// These are column positions, in the order of the AddColumn calls in attachmentsGrid: ColPath is 3
// because the path is the fourth column added. A column moved or added there must be moved or
// added here too.
enum GridColumn { ColId, ColTitle, ColAdd, ColPath, ColSee, ColGo, ColDel };

class KeyReleaseWatch : public QObject {
public:
    // The box is the parent, so the watch is deleted with it and nobody else has to keep it.
    KeyReleaseWatch(QWidget* box, std::function<void()> action) : QObject(box), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only a key pressed in the box: the release of the Tab or Enter that brought the focus here
        // is no work in it, and a document only moved through keeps its figures.
        if (event->type() == QEvent::FocusIn) pressed_.clear();
        if (event->type() == QEvent::KeyPress) pressed_.insert(static_cast<QKeyEvent*>(event)->key());
        // A held key sends repeated releases, which are passed over before pressed_ is touched, so
        // it runs the action once, when it is let go. remove answers false for a key that did not
        // go down here, and the action is then not run.
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat() &&
            pressed_.remove(static_cast<QKeyEvent*>(event)->key()))
            action_();
        // The box still gets the event: the watch only looks on and swallows nothing.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
    QSet<int> pressed_;
};
} // namespace

// Calls add up: each installs a watch of its own, and none takes the place of an earlier one.
void onKeyRelease(QWidget* box, std::function<void()> action) { box->installEventFilter(new KeyReleaseWatch(box, std::move(action))); }

// The action holds plain pointers to date and next, so both must live as long as the days box.
void followVisitDays(QLineEdit* days, const QDateEdit* date, QDateEdit* next) {
    onKeyRelease(days, [=] {
        // Far beyond any calendar: the picker keeps its date.
        const double whole = std::floor(Val(days->text()));
        if (std::abs(whole) > 3e6) return;
        // The days count from the visit date, not from what the picker shows, so typing 1 and then
        // 0 ends at 10 days after the visit and not at 11. A fraction is rounded down before this:
        // 5.5 counts as 5.
        next->setDate(date->date().addDays(static_cast<qint64>(whole)));
    });
}

EditGrid* attachmentsGrid(QWidget* parent) {
    auto* g = new EditGrid(parent);
    g->setObjectName(QStringLiteral("Grid2"));
    g->AddColumn(QStringLiteral("id"), 0, 4, 1);
    g->AddColumn(QStringLiteral("Title"), 1300, 4);
    g->AddColumn(QStringLiteral("Add"), 600, 5, 6);
    g->AddColumn(QStringLiteral("File Name & Path"), 2500, 4);
    g->AddColumn(QStringLiteral("See"), 600, 5, 6);
    g->AddColumn(QStringLiteral("Go"), 600, 5, 6);
    g->AddColumn(QStringLiteral("Del"), 600, 5, 6);
    g->setRedraw(true);
    g->setAllowEdit(true);
    g->ColForceFit();
    return g;
}

// Eleven empty rows take the place of whatever the grid held, which gives attachmentButton rows to
// fill. Rows left blank cost nothing later: attachedFiles does not count them and
// titledAttachments leaves them out.
void blankAttachmentRows(EditGrid* grid) {
    grid->Clear();
    grid->setRedraw(false);
    for (int i = 0; i < 11; ++i) grid->AddItem();
    grid->setRedraw(true);
    grid->ColForceFit();
}

void attachmentButton(EditGrid* grid, int row, int col) {
    // A row outside the grid is ignored, so the cases below can use the row without a test of
    // their own.
    if (row < 0 || row >= grid->ItemCount()) return;
    switch (col) {
    case ColAdd: {
        const QString path =
            chooseFile(QStringLiteral("Select File"), {}, QStringLiteral("Apps (*.jpg);;All files (*.*)")).value_or(QString());
        // A dialog that is cancelled gives an empty path here, and the row keeps the file it had.
        if (path.isEmpty()) return;
        // The title starts as the file name without its folders: /scans/chest.jpg gives chest.jpg.
        // It also decides whether titledAttachments takes the row at all, so a row with a path
        // alone would be dropped there.
        grid->setCellText(row, ColTitle, QFileInfo(path).fileName());
        grid->setCellText(row, ColPath, path);
        break;
    }
    case ColSee: openStoredFile(grid->CellText(row, ColPath)); break;
    case ColDel: grid->RemoveItem(row); break;
    default: break;
    }
}

// Rows are counted by their path, while titledAttachments chooses them by their title. A row with
// a typed title and no file adds nothing here but is still returned there, so the two numbers can
// differ.
int attachedFiles(const EditGrid* grid) {
    int files = 0;
    for (int i = 0; i < grid->ItemCount(); ++i)
        if (!grid->CellText(i, ColPath).isEmpty()) ++files;
    return files;
}

// The first value of each entry is the row's position in the grid, not its place in the result:
// with rows 0 and 2 titled and row 1 blank, the entries carry 0 and 2.
std::vector<Attachment> titledAttachments(const EditGrid* grid) {
    std::vector<Attachment> out;
    for (int i = 0; i < grid->ItemCount(); ++i)
        if (!grid->CellText(i, ColTitle).isEmpty()) out.push_back({i, grid->CellText(i, ColTitle), grid->CellText(i, ColPath)});
    return out;
}

// The rows go in one after another in the order given, so gaps left by blank rows close up. No
// spare blank rows are added after them, unlike blankAttachmentRows.
void showAttachments(EditGrid* grid, const std::vector<Attachment>& rows, qint64 voucherId) {
    grid->setRedraw(false);
    grid->Clear();
    for (const Attachment& a : rows) {
        const int row = grid->AddItem(QString::number(voucherId));
        grid->setCellText(row, ColTitle, a.title);
        grid->setCellText(row, ColPath, a.path);
    }
    grid->setRedraw(true);
    grid->ColForceFit();
}

namespace {
// The visit screen takes the tag once it has a tag box of its own.
void tagVisitScreen(frmOPD* w) {
    if (auto* tag = w->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))) tag->setText(QStringLiteral("PATIENT"));
}
} // namespace

// A new visit: a saved visit the screen shows is left, so its link and numbers are never written
// again as new; typing the screen holds is given up only when the desk says so.
void openNewVisit() {
    if (auto* w = masterForNew<frmOPD>()) tagVisitScreen(w);
}

void openVisit(qint64 visitId) {
    if (auto* w = masterForEdit<frmOPD>()) {
        w->LoadOpdEntryForEdit(visitId);
        tagVisitScreen(w);
    }
}

void openNewMedicine() {
    if (auto* w = masterForNew<frmItems>()) w->setEntryFocus(QStringLiteral("PATIENTENTRY"));
}

bool openMedicine(const RowPick& pick) {
    // The medicine master opens medicines only: the one picked, by its id; typed text the one of that name.
    const std::optional<qint64> id = pick.picked() ? (loadMedicine(CompanyDb, pick.id) ? std::optional<qint64>(pick.id) : std::nullopt)
                                                   : itemIdNamed(CompanyDb, pick.name, ItemKinds::Medicines);
    // The id is settled before the medicine screen is fetched, so a pick that leads to no medicine
    // returns false and leaves that screen alone.
    if (!id) return false;
    Screens::get<frmItems>()->LoadItemForEdit(*id);
    return true;
}

void openNewServiceHead() {
    if (auto* w = masterForNew<frmServicesHead>()) w->setEntryFocus(QStringLiteral("PatientEntry"));
}

// As in openMedicine, the pick is resolved first, and false tells the caller that no service head
// answers to it and nothing was loaded.
bool openServiceHead(const RowPick& pick) {
    const auto s = shownServiceHead(CompanyDb, pick);
    if (!s) return false;
    Screens::get<frmServicesHead>()->LoadServiceHeadForEdit(s->id);
    return true;
}

// ---- prescription ----------------------------------------------------------------------------------

PrescriptionPanel::PrescriptionPanel(const PrescriptionStyle& style, QWidget* parent) : QWidget(parent), style_(style) {
    setObjectName(QStringLiteral("PrescriptionPanel"));
    // Whether a name can be typed or only picked is a matter of style_. The rest of the panel has
    // to work with both, which is why onKey goes through isBoxOrEdit.
    cboItemName = namedPickList(this, QStringLiteral("cboItemName"), style_.typedNames);
    txtMorning = namedBox(this, QStringLiteral("txtMorning"));
    txtAfternoon = namedBox(this, QStringLiteral("txtAfternoon"));
    txtEvening = namedBox(this, QStringLiteral("txtEvening"));
    txtNoon = namedBox(this, QStringLiteral("txtNoon"));
    txtDuration = namedBox(this, QStringLiteral("txtDuration"));
    txtTotal = namedBox(this, QStringLiteral("txtTotal"));
    txtMedicineRemarks = namedBox(this, QStringLiteral("txtMedicineRemarks"));
    auto* rx = new QVBoxLayout(this);
    rx->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    // A medicine name of fifty letters is read whole; a dose is a digit or two.
    cboItemName->setMinimumWidth(260);
    for (QLineEdit* e : {txtMorning, txtAfternoon, txtEvening, txtNoon}) {
        e->setFixedWidth(44);
        e->setAlignment(Qt::AlignCenter);
    }
    txtDuration->setFixedWidth(56);
    txtTotal->setFixedWidth(64);
    for (QLineEdit* e : {txtDuration, txtTotal}) e->setAlignment(Qt::AlignCenter);
    txtMedicineRemarks->setMinimumWidth(180);
    const std::pair<const char*, QWidget*> boxes[] = {{"Medicine Name", cboItemName}, {"M", txtMorning},  {"A", txtAfternoon},
                                                      {"E", txtEvening},               {"N", txtNoon},      {"Days", txtDuration},
                                                      {"Total", txtTotal},             {"Remarks", txtMedicineRemarks}};
    // Spare width is shared 4 to 3 between the medicine name and the remarks; the 0 of the others
    // keeps them at the widths fixed above.
    for (const auto& [caption, box] : boxes)
        row->addWidget(labelledBox(this, QString::fromLatin1(caption), box), box == cboItemName ? 4 : box == txtMedicineRemarks ? 3 : 0);
    rx->addLayout(row);
    // The order of these columns is a contract with addLine, which hands over its twelve texts by
    // position. A column put in here needs a text at the same place there.
    LV1 = namedLineList(this, QStringLiteral("LV1"),
                        {{QStringLiteral("ID"), 0},
                         {QStringLiteral("Medicine Name"), 3500},
                         {QStringLiteral("Type"), 1500},
                         {QStringLiteral("Company"), style_.companyTwips},
                         {QStringLiteral("Dosage"), 1500, Qt::AlignCenter},
                         {QStringLiteral("Days"), 1200, Qt::AlignCenter},
                         {QStringLiteral("Total"), 1200, Qt::AlignCenter},
                         {style_.remarksHead, 3500},
                         {QStringLiteral("M"), 0},
                         {QStringLiteral("A"), 0},
                         {QStringLiteral("E"), 0},
                         {QStringLiteral("N"), 0}});
    LV1->setAccessibleName(QStringLiteral("Medicines"));
    rx->addWidget(LV1, 1);
    // The slot ignores the item the signal carries and works on the current row, which the press
    // of the double-click has already made the clicked one.
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &PrescriptionPanel::takeLineBack);
    // eventFilter is installed on these two boxes alone, so its recalculation and its select-all
    // on focus do not touch the dose boxes.
    txtTotal->installEventFilter(this);
    txtMedicineRemarks->installEventFilter(this);
    if (style_.typedNames) dropListOnFocus(cboItemName);
}

// These are the boxes Enter goes through after the medicine name. onKey handles Enter in the name
// and in the remarks and answers false for those in between, so moving between them is left to the
// caller, by this order. The names must stay equal to the object names set in the constructor.
QStringList PrescriptionPanel::enterOrder() {
    return {QStringLiteral("txtMorning"), QStringLiteral("txtAfternoon"), QStringLiteral("txtEvening"), QStringLiteral("txtNoon"),
            QStringLiteral("txtDuration"), QStringLiteral("txtTotal"), QStringLiteral("txtMedicineRemarks")};
}

bool PrescriptionPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The total is worked out anew each time its box is entered; the remarks of the second
        // layout become the doses in words.
        if (watched == txtTotal) GetTotal();
        if (watched == txtMedicineRemarks && style_.dosageRemarks) GetDosageRemarks();
        // The selection has to come after the two calls above, because setText drops it.
        if (auto* e = qobject_cast<QLineEdit*>(watched)) e->selectAll();
    }
    return QWidget::eventFilter(watched, event);
}

bool PrescriptionPanel::onKey(QObject* target, int key) {
    if (key == Qt::Key_Delete && target == LV1) {
        // currentItem is null when no row is current, and deleting null does nothing. Deleting a
        // row also takes it out of the list, so no separate removal is needed.
        delete LV1->currentItem();
        return true;
    }
    if (key == Qt::Key_F3 && isBoxOrEdit(target, cboItemName)) {
        runGuarded(this, [] { openNewMedicine(); });
        return true;
    }
    if (!isEnter(key)) return false;
    if (isBoxOrEdit(target, cboItemName)) {
        // The doses are filled in before the focus moves, so focusTo selects the proposed morning
        // dose and typing replaces it.
        GetItemDetail();
        return focusTo(txtMorning);
    }
    if (target == txtMedicineRemarks) {
        // Enter in the remarks, the last box, adds the line. The key counts as used even when the
        // line is refused, so the caller does not move the focus away from the entry.
        GetAddValue();
        return true;
    }
    return false;
}

void PrescriptionPanel::LoadAllItem() {
    std::vector<ListRow> rows;
    // The pair is turned round here: medicineNames gives the id first, a ListRow takes the name
    // first.
    for (const auto& [id, name] : medicineNames(CompanyDb)) rows.push_back({name, id});
    fillList(cboItemName, rows);
}

std::vector<PrescriptionLine> PrescriptionPanel::lines() const {
    std::vector<PrescriptionLine> out;
    // Each row hands back the line stored on it by addLine, so nothing is parsed from the cells. A
    // row put in by another route would come back as a default line.
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) out.push_back(LV1->topLevelItem(i)->data(0, Qt::UserRole).value<PrescriptionLine>());
    return out;
}

void PrescriptionPanel::setLines(const std::vector<PrescriptionLine>& lines) {
    LV1->clear();
    for (const PrescriptionLine& l : lines) addLine(l);
}

// Doses, days and remarks come from the medicine's defaults and overwrite what the boxes hold. The
// total is left alone until its box is entered. When no medicine is found, the boxes keep what was
// typed.
void PrescriptionPanel::GetItemDetail() {
    const auto m = medicineDefaults(CompanyDb, shownPick(cboItemName));
    if (!m) return;
    txtMorning->setText(numberText(m->morning));
    txtAfternoon->setText(numberText(m->afternoon));
    txtEvening->setText(numberText(m->evening));
    // txtNoon is the box of the night dose, captioned N; GetDosageRemarks, addLine and
    // takeLineBack treat it the same way.
    txtNoon->setText(numberText(m->night));
    txtDuration->setText(numberText(m->days));
    txtMedicineRemarks->setText(style_.dosageRemarks ? m->dosageRemarks : m->remarks);
}

void PrescriptionPanel::GetTotal() {
    // The slots follow the order in which lineTotal is called: the four doses, then the days. The
    // box list below must keep that order.
    double q[5] = {};
    QLineEdit* boxes[] = {txtMorning, txtAfternoon, txtEvening, txtNoon, txtDuration};
    for (int i = 0; i < 5; ++i) {
        const auto v = readQuantity(boxes[i]->text());
        // A box that holds no exact figure gives no total; adding the line names it.
        if (!v) {
            txtTotal->clear();
            return;
        }
        q[i] = *v;
    }
    txtTotal->setText(quantityText(lineTotal(q[0], q[1], q[2], q[3], q[4])));
}

void PrescriptionPanel::GetDosageRemarks() {
    const std::pair<QLineEdit*, const char*> doses[] = {
        {txtMorning, " Morning - "}, {txtAfternoon, " Noon - "}, {txtEvening, " Evening - "}, {txtNoon, " Night"}};
    QString text;
    for (const auto& [box, word] : doses) {
        const auto dose = readQuantity(box->text());
        // The doses in words only when every one reads exactly; the remarks stay as they are else.
        if (!dose) return;
        // A dose of 0 is left out: doses of 1, 0, 1 and 1 read "1 Morning - 1 Evening - 1 Night".
        if (*dose != 0) text += numberText(*dose) + QString::fromLatin1(word);
    }
    // Whatever the remarks box held is replaced, so in this layout a remark typed by hand lasts
    // only until the box is entered again with readable doses. Doses that are all 0 leave it
    // empty.
    txtMedicineRemarks->setText(text);
}

void PrescriptionPanel::addLine(const PrescriptionLine& l) {
    auto* it = addListRow(LV1, {QString::number(l.itemId), l.medicine, l.type, l.company, l.dosage(), numberText(l.days), quantityText(l.total),
                                l.remarks, numberText(l.morning), numberText(l.afternoon), numberText(l.evening), numberText(l.night)});
    // The row's real content is this stored line, which lines and takeLineBack read; the cell
    // texts are for the eye. Changing a cell alone would therefore not change what is saved.
    it->setData(0, Qt::UserRole, QVariant::fromValue(l));
}

void PrescriptionPanel::GetAddValue() {
    // A refusal is thrown and ends in runGuarded before addLine and the clearing are reached, so
    // the boxes keep what was typed and can be corrected.
    runGuarded(this, [this] {
        const QString name = cboItemName->currentText();
        if (name.isEmpty())
            throw MasterRefused(QStringLiteral("Fill Up Medicine Name"), QStringLiteral("Can't be Blank"), Refused::Information);
        // A text that readQuantity cannot read gives no value, which is not equal to 0.0. It
        // passes this test and goes on to prescriptionLine as it was typed.
        if (style_.dosageRemarks && readQuantity(txtDuration->text()) == 0.0)
            throw MasterRefused(QStringLiteral("Enter Days"), {}, Refused::Information);
        // A name that is no medicine is a line all the same, with no medicine behind it.
        const auto m = showsNoRow(cboItemName) ? std::nullopt : medicineDefaults(CompanyDb, shownPick(cboItemName));
        // The total is the box's as it stands.
        PrescriptionLine l = prescriptionLine(m ? m->itemId : 0, name, txtMorning->text(), txtAfternoon->text(), txtEvening->text(),
                                              txtNoon->text(), txtDuration->text(), txtTotal->text(), txtMedicineRemarks->text());
        // Type and company belong to the medicine, so a free name, which goes in with item id 0,
        // has none to take over.
        if (m) {
            l.type = m->type;
            l.company = m->company;
        }
        addLine(l);
        // The medicine name is not cleared with the others; the focus goes back to it for the next
        // line.
        for (QLineEdit* e : {txtMorning, txtAfternoon, txtEvening, txtNoon, txtDuration, txtTotal, txtMedicineRemarks}) e->clear();
        cboItemName->setFocus(Qt::TabFocusReason);
    });
}

void PrescriptionPanel::takeLineBack() {
    QTreeWidgetItem* it = LV1->currentItem();
    if (!it) return;
    // This is a copy, so it does not depend on the row, which is deleted at the end. The boxes are
    // overwritten without asking, and an entry typed but not yet added is lost.
    const PrescriptionLine l = it->data(0, Qt::UserRole).value<PrescriptionLine>();
    // The line's own medicine by its id (another company's medicine of its name is another); a line
    // with none is its stored name, never a namesake's.
    showPick(cboItemName, {l.itemId, l.medicine});
    // The figures are the line's own and not the medicine's defaults. Enter in the name box runs
    // GetItemDetail and would put the defaults back over them.
    txtDuration->setText(numberText(l.days));
    txtTotal->setText(quantityText(l.total));
    txtMedicineRemarks->setText(l.remarks);
    txtMorning->setText(numberText(l.morning));
    txtAfternoon->setText(numberText(l.afternoon));
    txtEvening->setText(numberText(l.evening));
    txtNoon->setText(numberText(l.night));
    // From here the line exists in the boxes only: unless it is added again, lines() no longer
    // returns it.
    delete it;
}

// ---- charges and payment ---------------------------------------------------------------------------

ChargesPanel::ChargesPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChargesPanel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    // Left: the service entry, its list, the count and the total charges.
    auto* left = new QWidget(this);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    cboServiceName = namedPickList(left, QStringLiteral("cboServiceName"));
    txtAmount = namedBox(left, QStringLiteral("txtAmount"));
    txtAmount->setAlignment(Qt::AlignCenter);
    txtAmount->setFixedWidth(110);
    selectAllOnFocus(txtAmount);  // however it is reached, a typed amount replaces the proposed price
    // This hidden box carries the service head's id from GetServiceID to addServiceLine.
    txtServiceID = namedBox(left, QStringLiteral("txtServiceID"));
    txtServiceID->hide();
    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(labelledBox(left, QStringLiteral("Services Name"), cboServiceName), 1);
    entryRow->addWidget(labelledBox(left, QStringLiteral("Amount"), txtAmount));
    lv->addLayout(entryRow);
    // Here the cells themselves are the data, unlike in the medicine list: entryRead and
    // takeLineBack read the id from column 0, the name from column 1 and the amount from column 2.
    // Moving a column means changing both, as well as the two places that add rows.
    LvTransaction = namedLineList(left, QStringLiteral("LvTransaction"),
                                  {{QStringLiteral("ID"), 0}, {QStringLiteral("Service Name"), 5000}, {QStringLiteral("Amount"), 2000, Qt::AlignRight}});
    LvTransaction->setAccessibleName(QStringLiteral("Services"));
    lv->addWidget(LvTransaction, 1);
    lblCount = new QLabel(left);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setMinimumWidth(110);
    lblTotalCharges = new QLabel(left);
    lblTotalCharges->setObjectName(QStringLiteral("lblTotalCharges"));
    lblTotalCharges->setMinimumWidth(120);
    lblTotalCharges->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(lblCount);
    countRow->addStretch(1);
    countRow->addWidget(new QLabel(QStringLiteral("Total Charges : "), left));
    countRow->addWidget(lblTotalCharges);
    lv->addLayout(countRow);
    grid->addWidget(left, 0, 0);

    // Right: totals, discount, the amount adjusted with its payment options, the balance, remarks.
    auto* right = new QWidget(this);
    auto* rg = new QGridLayout(right);
    rg->setContentsMargins(4, 0, 0, 0);
    // The worked-out figures show what the save stores: they take no typing.
    txtSubTotal = readOnlyBox(right, QStringLiteral("txtSubTotal"));
    txtDiscountPercentage = namedBox(right, QStringLiteral("txtDiscountPercentage"));
    txtDiscountAmt = namedBox(right, QStringLiteral("txtDiscountAmt"));
    txtTotalAmount = readOnlyBox(right, QStringLiteral("txtTotalAmount"));
    txtReceiptAmt = readOnlyBox(right, QStringLiteral("txtReceiptAmt"));
    txtBalanceAmt = readOnlyBox(right, QStringLiteral("txtBalanceAmt"));
    // A twelve-digit amount with its paise reads whole.
    for (QLineEdit* e : {txtSubTotal, txtDiscountPercentage, txtDiscountAmt, txtTotalAmount, txtReceiptAmt, txtBalanceAmt}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(140);
    }
    cmdPaymentOptions = namedButton(right, QStringLiteral("cmdPaymentOptions"), QStringLiteral("Options"));
    txtLongNarration = new QPlainTextEdit(right);
    txtLongNarration->setObjectName(QStringLiteral("txtLongNarration"));
    txtLongNarration->setMaximumHeight(70);
    const std::pair<const char*, QWidget*> rows[] = {{"Total Charges", txtSubTotal},       {"Discount Percentage", txtDiscountPercentage},
                                                     {"Discount Amount", txtDiscountAmt},  {"Total Amount", txtTotalAmount},
                                                     {"Amt. Adjusted", txtReceiptAmt},     {"Bal./ (-) Change", txtBalanceAmt}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        rg->addWidget(new QLabel(QString::fromLatin1(caption), right), r, 0);
        // The button goes in before r is raised in the next line, so it lands in the same row as
        // its amount, between caption and box.
        if (w == txtReceiptAmt) rg->addWidget(cmdPaymentOptions, r, 1);
        rg->addWidget(w, r++, 2);
    }
    rg->addWidget(new QLabel(QStringLiteral("Remarks"), right), r++, 0);
    rg->addWidget(txtLongNarration, r++, 0, 1, 3);
    // r is now the first row below the remarks; giving it the stretch keeps the rows above
    // together at the top.
    rg->setRowStretch(r, 1);
    grid->addWidget(right, 0, 1);
    grid->setColumnStretch(0, 1);

    // The payment options lie over the service entry and its list; the totals stay in view.
    fraPayment = new QFrame(this);
    fraPayment->setObjectName(QStringLiteral("fraPayment"));
    fraPayment->setFrameShape(QFrame::Box);
    fraPayment->setAutoFillBackground(true);
    auto* pg = new QGridLayout(fraPayment);
    auto* title = titleBar(fraPayment, QStringLiteral("Payment Options"));
    auto* x = titleBar(fraPayment, QStringLiteral("X"));
    x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pg->addWidget(title, 0, 0, 1, 3);
    pg->addWidget(x, 0, 3);
    txtCashAmt = namedBox(fraPayment, QStringLiteral("txtCashAmt"));
    txtCardAmt = namedBox(fraPayment, QStringLiteral("txtCardAmt"));
    cboCardAccountName1 = namedPickList(fraPayment, QStringLiteral("cboCardAccountName1"));
    txtCardTransactionNo1 = namedBox(fraPayment, QStringLiteral("txtCardTransactionNo1"));
    txteWalletAmt = namedBox(fraPayment, QStringLiteral("txteWalletAmt"));
    cboeWalletAccountName = namedPickList(fraPayment, QStringLiteral("cboeWalletAccountName"));
    txteWalletTransactionNo = namedBox(fraPayment, QStringLiteral("txteWalletTransactionNo"));
    txtChequeAmt = namedBox(fraPayment, QStringLiteral("txtChequeAmt"));
    txtChequeNo = namedBox(fraPayment, QStringLiteral("txtChequeNo"));
    txtBankName = namedBox(fraPayment, QStringLiteral("txtBankName"));
    dtpChequeDate = datePicker(fraPayment, QStringLiteral("dtpChequeDate"));
    dtpChequeDate->setDate(QDate::currentDate());
    cboBankAccountName = namedPickList(fraPayment, QStringLiteral("cboBankAccountName"));
    txtBankTransactionNo = namedBox(fraPayment, QStringLiteral("txtBankTransactionNo"));
    txtCreditAmt = namedBox(fraPayment, QStringLiteral("txtCreditAmt"));
    cboPaymentMode = namedPickList(fraPayment, QStringLiteral("cboPaymentMode"));
    cmdOK = namedButton(fraPayment, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    for (QLineEdit* e : {txtCashAmt, txtCardAmt, txteWalletAmt, txtChequeAmt, txtCreditAmt}) e->setAlignment(Qt::AlignRight);
    const std::pair<const char*, QWidget*> pay[] = {
        {"Cash Amt.", txtCashAmt},           {"Card Amt. 1", txtCardAmt},
        {"Card Account", cboCardAccountName1}, {"Transaction Ref. No.", txtCardTransactionNo1},
        {"eWallet Amt", txteWalletAmt},      {"eWallet Account", cboeWalletAccountName},
        {"Transaction Ref. No.", txteWalletTransactionNo}, {"Cheque Amt", txtChequeAmt},
        {"Cheque No.", txtChequeNo},         {"Bank Name", txtBankName},
        {"Cheque Date", dtpChequeDate},      {"Bank Account", cboBankAccountName},
        {"Transaction Ref. No.", txtBankTransactionNo}, {"Credit Amt", txtCreditAmt},
        {"To Account of", cboPaymentMode},   {nullptr, cmdOK}};
    // Two columns of eight, in the order Enter walks them.
    for (int i = 0; i < 16; ++i) {
        // Row 0 holds the title, so the boxes start at row 1. For i = 9, the bank name, 9 % 8 = 1
        // gives row 2 and 9 / 8 * 2 = 2 gives caption column 2, with the box in column 3.
        const int prow = 1 + i % 8, pcol = (i / 8) * 2;
        // The OK button has a null caption and gets no label, since fromLatin1 would only make an
        // empty one.
        if (pay[i].first) pg->addWidget(new QLabel(QString::fromLatin1(pay[i].first), fraPayment), prow, pcol);
        pg->addWidget(pay[i].second, prow, pcol + 1);
    }
    pg->setColumnStretch(1, 1);
    pg->setColumnStretch(3, 1);
    pg->setRowStretch(9, 1);
    // The frame shares cell 0, 0 with the service entry, which stays in place beneath it, so
    // opening the options does not shift the layout. raise puts the frame on top of that
    // neighbour.
    grid->addWidget(fraPayment, 0, 0);
    fraPayment->raise();
    fraPayment->hide();

    // Tab walks the view as it reads: the service entry and its list, then the totals column.
    QWidget* tabs[] = {cboServiceName, txtAmount,     LvTransaction,     txtSubTotal,   txtDiscountPercentage, txtDiscountAmt,
                       txtTotalAmount, cmdPaymentOptions, txtReceiptAmt, txtBalanceAmt, txtLongNarration};
    // One call links one pair, so the pairs have to run from first to last for the whole chain to
    // hold.
    for (size_t i = 0; i + 1 < std::size(tabs); ++i) setTabOrder(tabs[i], tabs[i + 1]);

    connect(cmdPaymentOptions, &FaceButton::clicked, this, &ChargesPanel::togglePayment);
    connect(cmdOK, &FaceButton::clicked, this, [this] {
        // OK has nothing to commit: the amounts reached the totals as they were typed, through
        // textChanged. It only puts the frame away and moves on to the remarks.
        fraPayment->hide();
        txtLongNarration->setFocus(Qt::TabFocusReason);
    });
    connect(LvTransaction, &QTreeWidget::itemDoubleClicked, this, &ChargesPanel::takeLineBack);
    // The percentage gives the discount amount when the desk works in its box (each key released
    // there, whether it changed the box or not, and any edit by the mouse; not a key that only arrives).
    const auto discountFromPercentage = [this] {
        // A subtotal of 800 at 5 percent puts 40 into the discount box, and the change of that box
        // in turn runs TotAmt. This runs from work in the percentage box only, so the amount can
        // still be typed over afterwards.
        txtDiscountAmt->setText(amountText(discountForPercentage(chargeTotals(entry()).subtotal, Val(txtDiscountPercentage->text()))));
    };
    onKeyRelease(txtDiscountPercentage, discountFromPercentage);
    // textEdited is not sent for setText, while textChanged is. With textChanged, setEntry showing
    // a saved percentage would work out a new discount from it.
    connect(txtDiscountPercentage, &QLineEdit::textEdited, this, discountFromPercentage);
    // Every change of a line, the discount amount or a payment, however it is made, works the
    // figures out again.
    for (QLineEdit* e : {txtDiscountAmt, txtCashAmt, txtCardAmt, txteWalletAmt, txtChequeAmt, txtCreditAmt})
        connect(e, &QLineEdit::textChanged, this, &ChargesPanel::TotAmt);
    // Listening to the model covers the list however it is changed: added rows, deleted rows, and
    // clear, which arrives as modelReset. rowsRemoved is sent once the row is gone, so TotAmt no
    // longer counts it.
    QAbstractItemModel* lines = LvTransaction->model();
    connect(lines, &QAbstractItemModel::rowsInserted, this, &ChargesPanel::TotAmt);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, &ChargesPanel::TotAmt);
    connect(lines, &QAbstractItemModel::modelReset, this, &ChargesPanel::TotAmt);
    connect(lines, &QAbstractItemModel::dataChanged, this, &ChargesPanel::TotAmt);
}

bool ChargesPanel::onKey(QObject* target, int key) {
    if (key == Qt::Key_Delete && target == LvTransaction) {
        // No call to TotAmt is needed, as the removal itself sets it off.
        delete LvTransaction->currentItem();
        return true;
    }
    if (key == Qt::Key_F3) {
        const std::pair<QComboBox*, std::pair<const char*, const char*>> masters[] = {
            {cboCardAccountName1, {"Bank Accounts", "PATIENTCARD"}},
            {cboeWalletAccountName, {"Bank Accounts", "PATIENTEWALLET"}},
            {cboBankAccountName, {"Bank Accounts", "PATIENTBANK"}},
            {cboPaymentMode, {"CUSTOMERS", "PATIENTCREDIT"}}};
        if (target == cboServiceName) {
            runGuarded(this, [] { openNewServiceHead(); });
            return true;
        }
        for (const auto& [box, master] : masters)
            if (target == box) {
                // The table holds the account group first and the tag second, while
                // openAccountMaster is called with the tag first.
                runGuarded(this, [&] { openAccountMaster(QString::fromLatin1(master.second), QString::fromLatin1(master.first)); });
                return true;
            }
        return false;
    }
    if (!isEnter(key)) return false;
    if (target == cboServiceName) {
        GetServiceID();
        // A name that matches no service head leaves the amount box as it stands. The focus moves
        // on all the same, because such a name can be added as a line too.
        if (const auto s = shownServiceHead(CompanyDb, shownPick(cboServiceName))) txtAmount->setText(numberText(s->price));
        return focusTo(txtAmount);
    }
    if (target == txtAmount) {
        addServiceLine();
        return true;
    }
    if (target == txtDiscountPercentage) return focusTo(txtDiscountAmt);
    if (target == txtDiscountAmt) return focusTo(cmdPaymentOptions);
    if (target == cmdPaymentOptions) {
        togglePayment();
        return true;
    }
    QWidget* order[] = {txtCashAmt, txtCardAmt, cboCardAccountName1, txtCardTransactionNo1, txteWalletAmt, cboeWalletAccountName,
                        txteWalletTransactionNo, txtChequeAmt, txtChequeNo, txtBankName, dtpChequeDate, cboBankAccountName,
                        txtBankTransactionNo, txtCreditAmt, cboPaymentMode, cmdOK};
    const int n = int(std::size(order));
    // The walk stops one short of the end, since OK has no next box and is clicked below instead.
    // The date picker has a line edit inside it that may be named as the target, so that one is
    // accepted as well.
    for (int i = 0; i + 1 < n; ++i)
        if (target == order[i] || (order[i] == dtpChequeDate && target == dtpChequeDate->findChild<QLineEdit*>()))
            return focusTo(order[i + 1]);
    if (target == cmdOK) {
        // Going through click runs the same slot as the mouse does, so both ways of leaving the
        // frame stay alike.
        cmdOK->click();
        return true;
    }
    return false;
}

void ChargesPanel::LoadAllService() { fillList(cboServiceName, keyedRows(serviceHeadList(CompanyDb))); }
void ChargesPanel::LoadAllBank(ListStart start) {
    // The accounts are read once and put into all three boxes, so card, e-wallet and bank choose
    // from the same list.
    const std::vector<ListRow> banks = keyedRows(bankTypeAccounts(CompanyDb));
    for (QComboBox* c : {cboCardAccountName1, cboeWalletAccountName, cboBankAccountName}) fillList(c, banks, start);
}
void ChargesPanel::LoadAllPaymetMode() {
    // No credit account stands chosen until the desk picks one: an unpaid rest is never put on the
    // account that happens to come first.
    fillList(cboPaymentMode, keyedRows(creditAccounts(CompanyDb)), ListStart::None);
}

// Index -1 is the state of no row chosen, the same one setEntry uses for a consultation without a
// credit account.
void ChargesPanel::forgetCreditAccount() { cboPaymentMode->setCurrentIndex(-1); }

ChargesEntry ChargesPanel::entry() const {
    // This is the lenient reading, for totals that follow the typing; the field name and the kind
    // of figure are ignored. chargesToSave reads the same boxes through the same entryRead, but
    // with a reader that can refuse.
    return entryRead([](const QLineEdit* box, const char*, Figure) { return Val(box->text()); });
}

// e is written only once every figure has been read and the split has passed, so after a problem
// the caller still has the entry it came with. An error other than Refused is not caught here and
// goes on to the caller.
std::optional<SplitProblem> ChargesPanel::chargesToSave(ChargesEntry& e) const {
    ChargesEntry typed;
    try {
        typed = entryRead([](const QLineEdit* box, const char* field, Figure figure) {
            return typedAmount(box->text(), QLatin1String(field), box->objectName(), figure);
        });
    } catch (const Refused& r) {
        // A refused figure is turned into the same kind of answer as a failed check, so
        // showProblem can serve both.
        return SplitProblem{r.text(), r.focus()};
    }
    if (auto problem = checkSplit(typed)) return problem;
    e = typed;
    return std::nullopt;
}

ChargesEntry ChargesPanel::entryRead(const std::function<double(const QLineEdit*, const char*, Figure)>& read) const {
    ChargesEntry e;
    for (int i = 0; i < LvTransaction->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = LvTransaction->topLevelItem(i);
        // These cells were written by addServiceLine or setEntry and not typed by hand, so they
        // are read with Val whichever reader was passed in.
        e.services.push_back({wholeValue(it->text(0)), it->text(1), Val(it->text(2))});
    }
    // The order of the reads matters for a reader that throws: the first bad box in this order is
    // the one reported, from the percentage and the discount through cash, card, e-wallet and
    // cheque to credit.
    e.discountPercentage = read(txtDiscountPercentage, "Discount Percentage", Figure::Rate);
    e.discount = read(txtDiscountAmt, "Discount Amount", Figure::Money);
    PaymentSplit& s = e.split;
    s.cash = read(txtCashAmt, "Cash Amt.", Figure::Money);
    s.card = read(txtCardAmt, "Card Amt. 1", Figure::Money);
    s.cardAccount = shownPick(cboCardAccountName1);
    s.cardReference = txtCardTransactionNo1->text();
    s.eWallet = read(txteWalletAmt, "eWallet Amt", Figure::Money);
    s.eWalletAccount = shownPick(cboeWalletAccountName);
    s.eWalletReference = txteWalletTransactionNo->text();
    s.cheque = read(txtChequeAmt, "Cheque Amt", Figure::Money);
    s.bankAccount = shownPick(cboBankAccountName);
    s.bankReference = txtBankTransactionNo->text();
    s.credit = read(txtCreditAmt, "Credit Amt", Figure::Money);
    s.creditAccount = shownPick(cboPaymentMode);
    return e;
}

// The account boxes must be filled before this is called, because accounts are looked up by id
// among the rows they hold.
void ChargesPanel::setEntry(const ChargesEntry& e) {
    // From here on a step may set off TotAmt while the boxes hold a mix of the old entry and the
    // new; only the call at the end works from the whole new one.
    LvTransaction->clear();
    for (const ServiceLine& sv : e.services) addListRow(LvTransaction, {QString::number(sv.serviceId), sv.name, numberText(sv.amount)});
    txtDiscountPercentage->setText(numberText(e.discountPercentage));
    txtDiscountAmt->setText(numberText(e.discount));
    const PaymentSplit& p = e.split;
    txtCashAmt->setText(numberText(p.cash));
    txtCardAmt->setText(numberText(p.card));
    // An account that is no longer in its list leaves the list's choice as it was; one it holds is
    // shown by its id, under its name now.
    auto pick = [](QComboBox* c, const RowPick& account) {
        // Both tests are needed: an account that was not picked must not match a row by its id,
        // and a result of -1 would empty the box instead of leaving it.
        if (const int i = c->findData(QVariant::fromValue(account.id)); account.picked() && i >= 0) c->setCurrentIndex(i);
    };
    pick(cboCardAccountName1, p.cardAccount);
    txtCardTransactionNo1->setText(p.cardReference);
    txteWalletAmt->setText(numberText(p.eWallet));
    pick(cboeWalletAccountName, p.eWalletAccount);
    txteWalletTransactionNo->setText(p.eWalletReference);
    txtChequeAmt->setText(numberText(p.cheque));
    pick(cboBankAccountName, p.bankAccount);
    txtBankTransactionNo->setText(p.bankReference);
    txtCreditAmt->setText(numberText(p.credit));
    // The credit account is the consultation's own, or none.
    cboPaymentMode->setCurrentIndex(p.creditAccount.picked() ? cboPaymentMode->findData(QVariant::fromValue(p.creditAccount.id)) : -1);
    TotAmt();
}

void ChargesPanel::showProblem(const SplitProblem& p) {
    showMessageBox(QMessageBox::Information, applicationTitle(), p.text);
    QWidget* w = findChild<QWidget*>(p.focus);
    // The frame is opened before the focus is set, since a box inside it cannot take the focus
    // while hidden. It is also opened when no box of that name is found, and the focus then stays
    // where it was.
    if (!w || fraPayment->isAncestorOf(w)) fraPayment->show();
    if (w) w->setFocus();
}

// Everything is read anew each time and no running sum is kept, so the figures cannot drift from
// the boxes. It writes to labels and read-only boxes only, none of which is connected to it, so it
// does not set itself off. Lines of 500 and 300 with a discount of 50 and 700 in cash show a total
// of 750, 700 adjusted and a balance of 50.
void ChargesPanel::TotAmt() {
    const ChargeTotals t = chargeTotals(entry());
    lblTotalCharges->setText(t.count == 0 ? QStringLiteral("0") : amountText(t.subtotal));
    lblCount->setText(QStringLiteral("Count : %1").arg(t.count));
    txtSubTotal->setText(amountText(t.subtotal));
    txtTotalAmount->setText(amountText(t.total));
    txtReceiptAmt->setText(amountText(t.adjusted));
    txtBalanceAmt->setText(amountText(t.balance));
}

void ChargesPanel::addServiceLine() {
    if (cboServiceName->currentText().isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Fill Up ServiceName"));
        return;
    }
    double amount = 0;
    // When the amount is refused, runGuarded gives false and the method ends before a row is
    // added, with both boxes as they were typed.
    if (!runGuarded(this, [&] { amount = typedAmount(txtAmount->text(), QStringLiteral("Amount"), QStringLiteral("txtAmount")); })) return;
    // The id is looked up again at this point because the name may have changed since Enter was
    // pressed in it; the hidden box could still hold the id of the earlier name.
    GetServiceID();
    // A free name goes in with id 0. Inserting the row brings the totals up to date.
    addListRow(LvTransaction, {numberText(Val(txtServiceID->text())), cboServiceName->currentText(), numberText(amount)});
    txtAmount->clear();
    cboServiceName->setFocus(Qt::TabFocusReason);
}

void ChargesPanel::takeLineBack() {
    QTreeWidgetItem* it = LvTransaction->currentItem();
    if (!it) return;
    // The line's own head by its id (an older file's twin of its name is another); a line with none
    // is its stored name, never a namesake's.
    showPick(cboServiceName, {wholeValue(it->text(0)), it->text(1)});
    txtAmount->setText(numberText(Val(it->text(2))));
    // The row goes last because its texts are read up to here. The removal runs TotAmt, so the
    // line counts in no total until it is added again.
    delete it;
}

// The result is left in the hidden txtServiceID and not returned. Since 0 is written before the
// look-up, a look-up that fails leaves 0 there as well.
void ChargesPanel::GetServiceID() {
    runGuarded(this, [this] {
        txtServiceID->setText(QStringLiteral("0"));  // a name that is no head carries no other line's id
        if (showsNoRow(cboServiceName)) return;
        if (const auto s = shownServiceHead(CompanyDb, shownPick(cboServiceName))) txtServiceID->setText(QString::number(s->id));
    });
}

void ChargesPanel::togglePayment() {
    if (fraPayment->isVisible()) {
        // Closing the frame changes no amount: entryRead reads the hidden boxes too, so the
        // payments typed in them still count.
        fraPayment->hide();
        return;
    }
    fraPayment->show();
    fraPayment->raise();
    txtCashAmt->setFocus(Qt::TabFocusReason);
}

} // namespace vantrel
