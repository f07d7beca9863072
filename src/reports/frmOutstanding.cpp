/*
 * Shows what parties owe or are owed as on a date, in alphabetical or grouped lists, and prints,
 * messages or opens the ledger from them. OK gathers the typed boxes and the popup choice into one
 * filter, queries the company database, fills the list of the chosen side and keeps the result
 * with its date. Later actions on an alphabetical list combine the two: the list gives row order
 * and ticks, the kept load gives amounts, joined by account id. The grouped print is instead read
 * back from its list's cells. The constructor creates the widgets before it wires them and loads
 * the opening state last.
 */
#include "reports/frmOutstanding.h"

#include "accounts/AccountScreens.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "common/Worker.h"
#include "messaging/SmsLog.h"
#include "messaging/frmWhatsapp.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/OutstandingReminders.h"
#include "reports/frmLogBook.h"
#include "reports/frmLogBookPrints.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <map>

namespace vantrel {

namespace {

// The value keeps blue in the high byte and red in the low one: 0xF3F3ED is red 0xED = 237, with
// green and blue 0xF3 = 243. Written in the usual red-first order, kGroupFore below would come out
// dark blue.
constexpr OleColor kPanelBack = 0xF3F3ED;        // RGB(237, 243, 243)
constexpr OleColor kGroupFore = 0x000080;        // RGB(128, 0, 0)
constexpr OleColor kWhite = 0xFFFFFF;


// The parent owns the grid, so callers hold a borrowed pointer. Columns are left to the caller
// because the lists differ in them.
EditGrid* newGrid(QWidget* parent, const char* name) {
    auto* g = new EditGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setThemeStyle(2);
    return g;
}

// Both grouped lists share this layout, and LoadGrouped and groupedAsShown address it by number.
// The two unnamed columns of width 0 carry data: column 4 tells a group row from an account row,
// column 5 names the group an account belongs to. A column inserted before them shifts both.
void addGroupedColumns(EditGrid* g) {
    g->AddColumn(QStringLiteral("Account Head"), 7000);
    g->AddColumn(QStringLiteral("AccountID"), 0);
    g->AddColumn(QStringLiteral("Mobile"), 2200);
    g->AddColumn(QStringLiteral("Balance"), 2700, 6, 1, QStringLiteral("0.00"));
    g->AddColumn(QString(), 0);
    g->AddColumn(QString(), 0);
}

// ImageList1: picture 1, a folder, marks a group's header row.
std::shared_ptr<const GridImageList> groupHeaderPictures(const QWidget* w) {
    // LoadGrouped asks for the folder by its number, so a picture added ahead of it would change
    // what the header rows show. The one list is shared by the four grids.
    auto list = std::make_shared<GridImageList>(QSize(16, 16));
    list->add(w->style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16));
    return list;
}

// Hands back two things: the frame as the result and the grid through the pointer argument. The
// caller can therefore add columns as soon as this returns.
QFrame* panelFrame(QWidget* parent, const char* name, EditGrid** grid, const char* gridName) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    // A child frame does not paint its own Window colour unless this is set; the parent's
    // background would show through and the palette below would have no effect.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    // The same colour as kPanelBack, given here in Qt's red, green, blue order.
    pal.setColor(QPalette::Window, QColor(237, 243, 243));
    f->setPalette(pal);
    *grid = newGrid(f, gridName);
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(*grid);
    return f;
}

// A label that acts when clicked anywhere on it.
class ClickAction : public QObject {
public:
    ClickAction(QLabel* label, std::function<void()> act) : QObject(label), act_(std::move(act)) { label->installEventFilter(this); }

protected:
    // Acts when a mouse button is released and then swallows that event, so the label does not
    // handle it as well. Other events pass through untouched.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        act_();
        return true;
    }

private:
    std::function<void()> act_;
};

QLabel* clickLabel(QWidget* parent, const char* name, const QString& caption, std::function<void()> act) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setCursor(Qt::PointingHandCursor);
    // No pointer is kept because the label is the filter's parent and deletes it. The action
    // therefore lives exactly as long as the label it listens to.
    new ClickAction(l, std::move(act));
    return l;
}

// The choice as the popup's hidden box holds it: group ids joined by commas, or the names each in
// apostrophes; with nothing ticked, empty for groups and a lone apostrophe for cities and areas.
QString choiceText(const OutstandingChoice& c, ChoiceKind kind) {
    // Ids 3 and 7 give the text 3,7. The text goes to the hidden box alone; the query works from
    // the choice itself.
    if (kind == ChoiceKind::Group) {
        QStringList ids;
        for (qint64 id : c.groupIds) ids << QString::number(id);
        return ids.join(QLatin1Char(','));
    }
    // The separator closes one name and opens the next, and the outer apostrophes complete the
    // ends: North and South become 'North','South'. The empty case is tested first, as joining no
    // names would give two apostrophes instead of one.
    return c.names.isEmpty() ? QStringLiteral("'") : QLatin1Char('\'') + c.names.join(QStringLiteral("','")) + QLatin1Char('\'');
}

} // namespace

frmOutstanding::frmOutstanding(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOutstanding"));
    setWindowTitle(QStringLiteral("OUTSTANDING"));
    // Built in this order, which is also the order Tab takes.
    createViewChoices();
    // The header row places lblHeader and chkSelectAll, and the filter panel places the side
    // buttons, so both must run after createViewChoices has made them.
    QHBoxLayout* head = buildHeaderRow();
    QGridLayout* filters = buildFilterPanel();
    QStackedWidget* lists = buildListPanels();
    QHBoxLayout* bottom = buildTotalRow();
    auto* body = new QHBoxLayout;
    body->addLayout(filters);
    body->addWidget(lists, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(head);
    outer->addLayout(body, 1);
    outer->addLayout(bottom);

    // The popup and the SMS panel belong to no layout. They stay hidden and take their place from
    // the list area each time they are opened. Both must exist before connectActions, which uses
    // their buttons.
    buildSelectionPopup();
    buildSmsPanel();
    connectActions();
    resize(1150, 640);
    // Comes last because it writes to the message box, the date boxes and the panel stack, which
    // the steps above create.
    loadOpeningState();
}

// The title and what is listed: receivable, payable or the standard register, grouped or not.
void frmOutstanding::createViewChoices() {
    // The title is also a setting: both loads pass its text to outstandingBook to learn which book
    // to read, and F9 steps it to the next view. Changing its wording elsewhere changes what is
    // loaded.
    lblHeader = headerLabel(this, outstandingViews().first());
    lblHeader->setObjectName(QStringLiteral("lblHeader"));

    cmdReceivable = new QRadioButton(QStringLiteral("&Receivable"), this);
    cmdReceivable->setObjectName(QStringLiteral("cmdReceivable"));
    cmdPayable = new QRadioButton(QStringLiteral("&Payble"), this);
    cmdPayable->setObjectName(QStringLiteral("cmdPayable"));
    cmdStandard = new QRadioButton(QStringLiteral("Standard Reg."), this);
    cmdStandard->setObjectName(QStringLiteral("cmdStandard"));
    // The group is exclusive, so picking one side releases the others. It reports clicks by the
    // user only; the setChecked below does not reach ButtonValue, which is why loadOpeningState
    // calls it directly.
    auto* sides = new QButtonGroup(this);
    for (QRadioButton* b : {cmdReceivable, cmdPayable, cmdStandard}) sides->addButton(b);
    cmdReceivable->setChecked(true);
    chkGroups = new QCheckBox(QStringLiteral("Show in Groups"), this);
    chkGroups->setObjectName(QStringLiteral("chkGroups"));
    chkSelectAll = new QCheckBox(QStringLiteral("Select &All"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    chkSelectAll->setChecked(true);
    connect(sides, &QButtonGroup::buttonClicked, this, [this] { ButtonValue(); });
}

// The as-on date and the buttons across the top.
QHBoxLayout* frmOutstanding::buildHeaderRow() {
    txtDate = namedBox(this, QStringLiteral("txtDate"));
    txtDate->setMaximumWidth(100);
    dtpDate = datePicker(this, QStringLiteral("dtpDate"));
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSlips = newScreenButton(QStringLiteral("Slips"), this);
    cmdSlips->setObjectName(QStringLiteral("cmdSlips"));
    cmdSMS = newScreenButton(QStringLiteral("SMS"), this);
    cmdSMS->setObjectName(QStringLiteral("cmdSMS"));
    cmdclose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    // The loads take their date from dtpDate alone, so a date typed in the box counts only once it
    // has reached the picker. The connection below covers the other direction.
    typedDateBox(txtDate, dtpDate, {.next = cmdOK, .messageTitle = applicationTitle()});
    // A date chosen in the picker reaches the box when the picker is left.
    connect(dtpDate, &QDateEdit::editingFinished, this, [this] { txtDate->setText(typedDate(dtpDate->date())); });

    auto* head = new QHBoxLayout;
    // The band opens with the screen's icon before its title.
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    head->addWidget(icon);
    head->addWidget(lblHeader, 1);
    head->addWidget(namedLabel(this, QString(), QStringLiteral("As on")));
    head->addWidget(txtDate);
    head->addWidget(dtpDate);
    // The element type is spelled out because the pointers are of different widget classes and the
    // compiler could not settle on one by itself.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdPrint, cmdSlips, cmdSMS, chkSelectAll, cmdclose}) head->addWidget(w);
    return head;
}

// The filters down the left side.
QGridLayout* frmOutstanding::buildFilterPanel() {
    auto* filters = new QGridLayout;
    int row = 0;
    filters->addWidget(cmdReceivable, row++, 0, 1, 2);
    filters->addWidget(cmdPayable, row++, 0, 1, 2);
    filters->addWidget(cmdStandard, row++, 0, 1, 2);
    filters->addWidget(chkGroups, row++, 0, 1, 2);
    // Each entry holds the address of a member pointer, so the loop can create the box and store
    // it in the right member. The order of the entries is the order down the panel.
    const std::pair<QLineEdit**, std::pair<const char*, const char*>> boxes[] = {
        {&txtSearch, {"txtSearch", "Search Account"}}, {&txtSearch1, {"txtSearch1", "Group"}},
        {&txtSearch2, {"txtSearch2", "Mobile"}},       {&txtSearch3, {"txtSearch3", "City"}},
        {&txtSearch4, {"txtSearch4", "Area"}},         {&txtMin, {"txtMin", "Show Amount Less than"}},
        {&txtMax, {"txtMax", "Show Amount Grater than"}}};
    // The small buttons beside Search Account, Group, City and Area; 1 to 3 open the popup.
    const std::map<QString, int> editIndex{{"txtSearch", 0}, {"txtSearch1", 1}, {"txtSearch3", 2}, {"txtSearch4", 3}};
    // Each box takes two grid rows, its caption and the box below. The first four rows are used
    // already, so the first caption lands in row 4 and its box in row 5; the increment at the end
    // of the loop puts the next caption in row 6.
    for (const auto& [box, names] : boxes) {
        filters->addWidget(namedLabel(this, QString(), QString::fromUtf8(names.second)), row++, 0, 1, 2);
        *box = namedBox(this, QString::fromLatin1(names.first));
        filters->addWidget(*box, row, 0);
        const auto it = editIndex.find(QString::fromLatin1(names.first));
        if (it != editIndex.end()) {
            auto* b = new QToolButton(this);
            b->setObjectName(QStringLiteral("cmdEdit(%1)").arg(it->second));
            b->setIcon(QIcon(QPixmap::fromImage(buttonPicture(ButtonPicture::Search))));
            b->setAccessibleName(QStringLiteral("Choose ") + QString::fromUtf8(names.second));
            filters->addWidget(b, row, 1);
            // The button's number picks its kind, so this order must match editIndex: 2 gives
            // City. Number 0 gives None, on which openPopup returns at once.
            const ChoiceKind kinds[] = {ChoiceKind::None, ChoiceKind::Group, ChoiceKind::City, ChoiceKind::Area};
            const ChoiceKind kind = kinds[it->second];
            connect(b, &QToolButton::clicked, this, [this, kind] { openPopup(kind); });
        }
        ++row;
    }
    chkCustomer = new QCheckBox(QStringLiteral("Customers"), this);
    chkCustomer->setObjectName(QStringLiteral("chkCustomer"));
    chkSupplier = new QCheckBox(QStringLiteral("Suppliers"), this);
    chkSupplier->setObjectName(QStringLiteral("chkSupplier"));
    filters->addWidget(chkCustomer, row++, 0, 1, 2);
    filters->addWidget(chkSupplier, row++, 0, 1, 2);
    // The empty row after the last filter takes the spare height, which keeps the filters together
    // at the top when the window grows.
    filters->setRowStretch(row, 1);
    return filters;
}

// The four list panels, one shown at a time.
QStackedWidget* frmOutstanding::buildListPanels() {
    panels = new QStackedWidget(this);
    panels->setObjectName(QStringLiteral("panels"));
    // ButtonValue shows a panel by its index, so these four must be added in the order its index
    // constants count them.
    panels->addWidget(panelFrame(panels, "fraReceivableAlphabetical", &GridReceivableAlphabetical, "GridReceivableAlphabetical"));
    panels->addWidget(panelFrame(panels, "fraReceivableGrouped", &GridRecivableGroup, "GridRecivableGroup"));
    panels->addWidget(panelFrame(panels, "fraPaybleAlphabetical", &GridPaybleAlphabetical, "GridPaybleAlphabetical"));
    panels->addWidget(panelFrame(panels, "fraPaybleGrouped", &GridPaybleGrouped, "GridPaybleGrouped"));
    GridReceivableAlphabetical->setAccessibleName(QStringLiteral("Receivable List"));
    GridRecivableGroup->setAccessibleName(QStringLiteral("Receivable List in Groups"));
    GridPaybleAlphabetical->setAccessibleName(QStringLiteral("Payable List"));
    GridPaybleGrouped->setAccessibleName(QStringLiteral("Payable List in Groups"));
    // Column numbers are used directly elsewhere. The zero-width column 1 ties a row to its loaded
    // party, column 5 is the button whatsapp answers to, and column 6 takes the group name. The
    // balance is in column 4.
    EditGrid* ra = GridReceivableAlphabetical;
    ra->AddColumn(QStringLiteral("Account Head"), 7000);
    ra->AddColumn(QStringLiteral("AccountID"), 0);
    ra->AddColumn(QStringLiteral("City"), 2000);
    ra->AddColumn(QStringLiteral("Mobile"), 2000);
    ra->AddColumn(QStringLiteral("Balance"), 1800, 6, 1, QStringLiteral("0.00"));
    ra->AddColumn(QStringLiteral("W.App"), 700, 5, GridType::Button);
    ra->AddColumn(QString(), 0);
    ra->setRowCheckBoxes(true);
    // Without a city column, the mobile moves to column 2 and the balance to column 3.
    // LoadAlphabetical has a separate branch for this, so a change of columns has to be made in
    // both places.
    EditGrid* pa = GridPaybleAlphabetical;
    pa->AddColumn(QStringLiteral("Account Head"), 7000);
    pa->AddColumn(QStringLiteral("AccountID"), 0);
    pa->AddColumn(QStringLiteral("Mobile"), 2200);
    pa->AddColumn(QStringLiteral("Balance"), 2700, 6, 1, QStringLiteral("0.00"));
    pa->setRowCheckBoxes(true);
    addGroupedColumns(GridRecivableGroup);
    addGroupedColumns(GridPaybleGrouped);
    // The grouped payable list opens with tick boxes, which its first load switches off.
    GridPaybleGrouped->setRowCheckBoxes(true);
    const auto pictures = groupHeaderPictures(this);
    for (EditGrid* g : {ra, GridRecivableGroup, pa, GridPaybleGrouped}) g->setImageList(pictures);
    for (EditGrid* g : {ra, GridRecivableGroup, pa, GridPaybleGrouped}) {
        g->setRedraw(true);
        g->ColForceFit();
    }
    return panels;
}

// The total under the lists, with the progress of a load.
QHBoxLayout* frmOutstanding::buildTotalRow() {
    txtBalance = readOnlyBox(this, QStringLiteral("txtBalance"));
    txtBalance->setAlignment(Qt::AlignRight);
    // Wide enough for a twelve-digit total with paise, and no wider.
    txtBalance->setFixedWidth(txtBalance->fontMetrics().horizontalAdvance(QStringLiteral("99,99,99,99,999.99")) + 24);
    // Stays hidden except during LoadAlphabetical. The stretch beside it keeps the total at the
    // right edge while the bar takes no room.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBar1, 1);
    bottom->addStretch();
    bottom->addWidget(namedLabel(this, QString(), QStringLiteral("Total")));
    bottom->addWidget(txtBalance);
    return bottom;
}

// The selection popup, over the lists.
void frmOutstanding::buildSelectionPopup() {
    fraSearch = new QFrame(this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    lv1 = new QTreeWidget(fraSearch);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setRootIsDecorated(false);
    // The first column carries the name and its tick box. The second holds an id for groups and is
    // empty for cities and areas, and rebuildChoice reads the ids back from it.
    lv1->setHeaderLabels({QStringLiteral("Select Source"), QStringLiteral("ID")});
    // Holds the text form of the choice, never shown. No load reads it; they use choice_.
    txtIndex = namedBox(fraSearch, QStringLiteral("txtIndex"));
    txtIndex->hide();
    cmdContine = newScreenButton(QStringLiteral("Continue"), fraSearch);
    cmdContine->setObjectName(QStringLiteral("cmdContine"));
    // "SELECT" in the middle of the title, "X" at its right end; a click anywhere on it closes.
    lblClose1 = clickLabel(fraSearch, "lblClose1", QString(44, QLatin1Char(' ')) + QStringLiteral("SELECT") + QString(50, QLatin1Char(' ')) +
                                                       QStringLiteral("X"),
                           [this] { fraSearch->hide(); });
    auto* sl = new QVBoxLayout(fraSearch);
    sl->addWidget(lblClose1);
    sl->addWidget(lv1, 1);
    sl->addWidget(cmdContine);
    fraSearch->hide();
}

// The SMS panel, over the lists.
void frmOutstanding::buildSmsPanel() {
    fraSMS = new QFrame(this);
    fraSMS->setObjectName(QStringLiteral("fraSMS"));
    fraSMS->setFrameShape(QFrame::Box);
    fraSMS->setAutoFillBackground(true);
    txtMessage = new QPlainTextEdit(fraSMS);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    cmdSendSMS = newScreenButton(QStringLiteral("Send SMS"), fraSMS);
    cmdSendSMS->setObjectName(QStringLiteral("cmdSendSMS"));
    lblClose = clickLabel(fraSMS, "lblClose", QStringLiteral("X"), [this] {
        fraSMS->hide();
        cmdSMS->setBackColor(kPanelBack);
    });
    auto* ml = new QVBoxLayout(fraSMS);
    auto* mt = new QHBoxLayout;
    mt->addWidget(namedLabel(fraSMS, QStringLiteral("Label11"), QStringLiteral("SEND SMS TO SELECTED PARTIES")), 1);
    mt->addWidget(lblClose);
    ml->addLayout(mt);
    ml->addWidget(namedLabel(fraSMS, QStringLiteral("Label12"), QStringLiteral("Send this message to the selected parties")));
    ml->addWidget(txtMessage, 1);
    // Fixed texts only: the panel offers no template list and counts no SMS parts.
    auto* templates = new QHBoxLayout;
    templates->addWidget(namedLabel(fraSMS, QStringLiteral("lblSelect"), QStringLiteral("Select SMS Template to Send")));
    templates->addStretch();
    templates->addWidget(namedLabel(fraSMS, QStringLiteral("lblDefine"), QStringLiteral("Define a New SMS Template")));
    ml->addLayout(templates);
    auto* gridSms = new QTreeWidget(fraSMS);
    gridSms->setObjectName(QStringLiteral("GridSMS"));
    gridSms->setRootIsDecorated(false);
    gridSms->setHeaderHidden(true);
    gridSms->setMaximumHeight(60);
    ml->addWidget(gridSms);
    auto* counter = new QHBoxLayout;
    counter->addWidget(namedLabel(fraSMS, QStringLiteral("Label14"), QStringLiteral("No. of SMS")));
    counter->addWidget(namedLabel(fraSMS, QStringLiteral("lblSMS"), QString()));
    counter->addWidget(namedLabel(fraSMS, QStringLiteral("lblLength"), QString()));
    counter->addStretch();
    ml->addLayout(counter);
    ml->addWidget(cmdSendSMS);
    ml->addWidget(namedLabel(fraSMS, QStringLiteral("lblStatus"), kSmsNotSetUpText));
    fraSMS->hide();
}

void frmOutstanding::connectActions() {
    // The check boxes are wired to clicked, not toggled, so a box set from code does not trigger
    // the action meant for the user's click.
    connect(chkGroups, &QCheckBox::clicked, this, [this] { ButtonValue(); });
    connect(cmdOK, &FaceButton::clicked, this, &frmOutstanding::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmOutstanding::cmdPrint_Click);
    connect(cmdSlips, &FaceButton::clicked, this, &frmOutstanding::cmdSlips_Click);
    connect(cmdSMS, &FaceButton::clicked, this, [this] {
        fraSMS->setVisible(!fraSMS->isVisible());
        if (fraSMS->isVisible()) {
            // Worked out at each opening, so the panel fits the window's present size. A list area
            // of 800 by 500 gives a panel of 680 by 420, centred over it.
            fraSMS->setGeometry(panels->geometry().adjusted(60, 40, -60, -40));
            fraSMS->raise();
        }
    });
    connect(cmdSendSMS, &FaceButton::clicked, this, &frmOutstanding::cmdSendSMS_Click);
    connect(chkSelectAll, &QCheckBox::clicked, this, &frmOutstanding::chkSelectAll_Click);
    connect(cmdContine, &FaceButton::clicked, this, &frmOutstanding::cmdContine_Click);
    // Ticks live in column 0, and a change in the id column cannot alter the choice. Because each
    // tick rebuilds choice_ at once, Continue has nothing left to collect.
    connect(lv1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0) rebuildChoice();
    });
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    // Ledger and WhatsApp actions are wired to alphabetical lists only. Their column 1 holds an
    // account id in each loaded row, while a header row in a grouped list holds a group id there.
    connect(GridReceivableAlphabetical, &EditGrid::DblClick, this, [this] { openLedger(GridReceivableAlphabetical); });
    connect(GridPaybleAlphabetical, &EditGrid::DblClick, this, [this] { openLedger(GridPaybleAlphabetical); });
    connect(GridReceivableAlphabetical, &EditGrid::CellButtonClick, this, &frmOutstanding::whatsapp);
    auto* keys = new KeyPreview(this, [this](QObject*, QKeyEvent* e) { return onKey(e->key()); });
    // Escape closes one layer at a time. With both the popup and the SMS panel open, the first
    // press hides the popup, the second the panel and the third closes the screen.
    keys->setEscape([this] {
        if (fraSearch->isVisible()) fraSearch->hide();
        else if (fraSMS->isVisible()) fraSMS->hide();
        else close();
    });
}

// The template, the year's dates with the latest voucher's day, and the panel the side shows.
void frmOutstanding::loadOpeningState() {
    // The template has a guard of its own, so a failure to read it does not stop the dates from
    // being set up.
    runGuarded([&] { txtMessage->setPlainText(outstandingSmsTemplate(CompanyDb)); });
    runGuarded([&] {
        // The picker's limits are set before its date, since a date can only be accepted or
        // refused against the limits in force. When the voucher day is refused, the picker falls
        // back to its earliest day.
        datepickaa(CompanyDb, {dtpDate}, BoundFailures::Raise);
        if (!setPickerDate(dtpDate, latestVoucherDayOrToday(CompanyDb))) dtpDate->setDate(dtpDate->minimumDate());
    });
    // Outside the guard on purpose of order: the box copies whatever the picker ended up with,
    // even when the reads above failed.
    txtDate->setText(typedDate(dtpDate->date()));
    ButtonValue();
}

// F9 changes the title and nothing else. The rows and the kept loads stay as they are until the
// next OK, which reads the book from the new title.
bool frmOutstanding::onKey(int key) {
    if (key != Qt::Key_F9) return false;
    lblHeader->setText(nextOutstandingView(lblHeader->text()));
    return true;
}

// No value means "Standard Reg.", which belongs to neither side. Callers must test for it before
// using the result; here they return without acting.
std::optional<OutstandingSide> frmOutstanding::chosenSide() const {
    if (cmdReceivable->isChecked()) return OutstandingSide::Receivable;
    if (cmdPayable->isChecked()) return OutstandingSide::Payable;
    return std::nullopt;
}

// Switches the visible panel without loading anything, so a list comes back with the rows of its
// own last load.
void frmOutstanding::ButtonValue() {
    const auto side = chosenSide();
    if (!side) return;  // "Standard Reg." keeps the panel shown
    const bool grouped = chkGroups->isChecked();
    if (*side == OutstandingSide::Receivable) panels->setCurrentIndex(grouped ? ReceivableGrouped : ReceivableAlpha);
    else panels->setCurrentIndex(grouped ? PayableGrouped : PayableAlpha);
}

// Reads the widgets into plain values once, so the query works on a fixed copy of what the user
// asked for.
OutstandingFilter frmOutstanding::readFilter(bool withBounds) const {
    OutstandingFilter f;
    f.account = txtSearch->text();
    f.group = txtSearch1->text();
    f.city = txtSearch3->text();
    f.customers = chkCustomer->isChecked();
    f.suppliers = chkSupplier->isChecked();
    f.choice = choice_;
    if (!withBounds) return f;
    // The limits follow the captions and not the box names: txtMin supplies the upper limit,
    // lessThan, and txtMax the lower one, greaterThan.
    f.lessThan = amountBound(txtMin->text(), QStringLiteral("Show Amount Less than"), QStringLiteral("txtMin"));
    f.greaterThan = amountBound(txtMax->text(), QStringLiteral("Show Amount Grater than"), QStringLiteral("txtMax"));
    return f;
}

void frmOutstanding::cmdOK_Click() {
    const auto side = chosenSide();
    if (!side) return;
    // The alphabetical lists report a failure themselves, in the box without an icon under the
    // program's title; a failing grouped list ends OK in the error box.
    const bool grouped = chkGroups->isChecked();
    // Both loaders let their exceptions out to this guard, which reports them and returns false.
    // The result is needed below to decide whether the popup choice has been used up.
    const bool loaded = runGuarded([&] {
        if (grouped) LoadGrouped(*side);
        else LoadAlphabetical(*side);
    }, grouped ? ErrorBoxStyle{} : errorBoxWithoutIcon());
    // A popup choice serves one receivable load (a grouped one that fails keeps it); the payable loads keep it.
    if (*side == OutstandingSide::Receivable && (loaded || !grouped)) forgetChoice();
}

// The three members describe one choice and are cleared together, so that none is left pointing to
// a choice the others have dropped. The popup's ticks are not touched here; openPopup empties that
// list when it next opens.
void frmOutstanding::forgetChoice() {
    choice_ = {};
    selectSource_ = ChoiceKind::None;
    txtIndex->clear();
}

void frmOutstanding::LoadAlphabetical(OutstandingSide side) {
    const OutstandingFilter f = readFilter();
    const QDate asOn = dtpDate->date();
    // A range of 0 to 0 makes the bar show a moving busy sign instead of a percentage, as the
    // number of parties is not known until the query returns.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->show();
    std::vector<OutstandingParty> parties;
    try {
        const Book book = outstandingBook(lblHeader->text());
        // The lambda gets copies of the side, book, date and filter and touches no widget, so the
        // query does not depend on the state of the screen while it runs.
        parties = readCompany<std::vector<OutstandingParty>>(
            this, [side, book, asOn, f](Database& company) { return outstandingList(company, side, book, asOn, f); });
    } catch (...) {
        // The bar has to go on the failure path too. At this point the list and the kept load are
        // still untouched, so the earlier rows remain usable; the exception then goes on to the
        // guard in cmdOK_Click.
        ProgressBar1->hide();
        throw;
    }
    const bool receivable = side == OutstandingSide::Receivable;
    EditGrid* g = receivable ? GridReceivableAlphabetical : GridPaybleAlphabetical;
    g->Clear();
    for (const OutstandingParty& p : parties) {
        const int r = g->AddItem(QString(), -1, true);
        g->setCellText(r, 0, p.name);
        // The id is the link back to the loaded party. Row numbers would not do, because sorting
        // the list breaks their match with the load's order.
        g->setCellText(r, 1, QString::number(p.accountId));
        if (receivable) {
            g->setCellText(r, 2, p.city);
            g->setCellText(r, 3, p.mobile);
            g->setCellText(r, 4, money::text(p.amount()));
            g->setCellText(r, 6, p.groupName);
        } else {
            g->setCellText(r, 2, p.mobile);
            g->setCellText(r, 3, money::text(p.amount()));
        }
        g->setRowFontBold(r, true);
    }
    g->setRedraw(true);
    g->ColForceFit();
    g->Refresh();
    ProgressBar1->hide();
    (receivable ? receivable_ : payable_) = AlphaLoad{std::move(parties), asOn};
    // Must follow the assignment above, since it sums the kept load. The local list has been moved
    // into it and can no longer be used.
    fillTotal(side);
}

void frmOutstanding::LoadGrouped(OutstandingSide side) {
    // The amount bounds do not apply to grouped lists, so their boxes are not read.
    const OutstandingFilter f = readFilter(false);
    const QDate asOn = dtpDate->date();
    // A load that fails leaves the rows and the print of the one before.
    EditGrid* g = side == OutstandingSide::Receivable ? GridRecivableGroup : GridPaybleGrouped;
    // A reference to the member itself, so the assignment at the end replaces the load of the
    // right side.
    std::optional<GroupedLoad>& kept = side == OutstandingSide::Receivable ? receivableGroups_ : payableGroups_;
    const Book book = outstandingBook(lblHeader->text());
    std::vector<OutstandingGroup> groups = readCompany<std::vector<OutstandingGroup>>(
        this, [side, book, asOn, f](Database& company) { return groupedOutstanding(company, side, book, asOn, f); });
    g->Clear();
    g->setRowCheckBoxes(false);
    for (const OutstandingGroup& grp : groups) {
        const int h = g->AddItem(QString());
        g->setCellText(h, 0, grp.name);
        g->setCellText(h, 1, QString::number(grp.groupId));
        // Marks the row as a header. groupedAsShown skips such rows by this word, which keeps the
        // group id in column 1 from being taken for an account id.
        g->setCellText(h, 4, QStringLiteral("Group"));
        g->setRowFontBold(h, true);
        g->setRowBackColor(h, kPanelBack);
        g->setRowForeColor(h, kGroupFore);
        g->setRowImage(h, 1);
        for (const OutstandingParty& p : grp.parties) {
            const int r = g->AddItem(QString());
            g->setCellText(r, 0, p.name);
            g->setCellText(r, 1, QString::number(p.accountId));
            g->setCellText(r, 2, p.mobile);
            g->setCellText(r, 3, money::text(p.amount()));
            g->setCellText(r, 4, QStringLiteral("Account"));
            // The group name is repeated on each account row so that it is still known after a
            // sort has moved the row away from its header.
            g->setCellText(r, 5, grp.name);
            g->setRowFontBold(r, true);
            g->setRowBackColor(r, kWhite);
        }
    }
    g->setRedraw(true);
    g->ColForceFit();
    g->Refresh();
    // Done last because the loop above still reads the groups, which are moved away here.
    kept = GroupedLoad{std::move(groups), asOn};
}

void frmOutstanding::fillTotal(OutstandingSide side) {
    // Summed from the loaded amounts (never parsed back from the cells), every row, ticked or not.
    const auto& load = side == OutstandingSide::Receivable ? receivable_ : payable_;
    money::Total total;
    // A side that has not been loaded yet adds nothing. Amounts of 1,250.50 and 749.50 give
    // 2,000.00.
    if (load)
        for (const OutstandingParty& p : load->parties) total += p.amount();
    txtBalance->setText(money::indian(total.value()));
}

std::vector<OutstandingParty> frmOutstanding::tickedParties(OutstandingSide side) const { return listedParties(side, true); }

// Returns the loaded records in the list's present order. With accounts 11, 12 and 13 loaded, the
// list sorted to 13, 11, 12 and 11 unticked, the ticked result is 13, 12.
std::vector<OutstandingParty> frmOutstanding::listedParties(OutstandingSide side, bool tickedOnly) const {
    const bool receivable = side == OutstandingSide::Receivable;
    const auto& load = receivable ? receivable_ : payable_;
    std::vector<OutstandingParty> out;
    if (!load) return out;
    std::map<qint64, const OutstandingParty*> byId;
    // The map points into the kept load instead of copying it, so it is valid only while that load
    // stays unchanged, as it does in this method.
    for (const OutstandingParty& p : load->parties) byId[p.accountId] = &p;
    const EditGrid* g = receivable ? GridReceivableAlphabetical : GridPaybleAlphabetical;
    for (int r = 0; r < g->Rows(); ++r) {
        if (tickedOnly && !g->RowChecked(r)) continue;
        // A row whose id is not in the load is skipped, so only parties with loaded figures are
        // returned.
        const auto it = byId.find(g->CellText(r, 1).toLongLong());
        if (it != byId.end()) out.push_back(*it->second);
    }
    return out;
}

std::vector<OutstandingGroup> frmOutstanding::groupedAsShown(const EditGrid* g) const {
    // The account rows in the list's display order (a sort the user made carries over), each under
    // the group it is listed with; the header rows are not staged.
    std::vector<OutstandingGroup> out;
    for (int r = 0; r < g->Rows(); ++r) {
        if (g->CellText(r, 4) != QLatin1String("Account")) continue;
        const QString group = g->CellText(r, 5);
        // A new group begins whenever the name differs from the row before. Rows sorted as A, A,
        // B, A therefore give three groups, with two, one and one accounts, which keeps the
        // printed order equal to the shown one.
        if (out.empty() || out.back().name != group) out.push_back({0, group, {}});
        OutstandingParty p;
        p.accountId = g->CellText(r, 1).toLongLong();
        p.name = g->CellText(r, 0);
        p.mobile = g->CellText(r, 2);
        // The cell holds what LoadGrouped wrote from the party's amount, so the shown figure is
        // what gets staged. Fields the list does not show, such as the city, keep their defaults.
        p.balance = money::round(Val(g->CellText(r, 3)));
        out.back().parties.push_back(std::move(p));
    }
    return out;
}

// Shared by Print and Slips. False means that no side is chosen; an empty list is still staged and
// gives true.
bool frmOutstanding::stageAlphabetical() {
    const auto side = chosenSide();
    if (!side) return false;
    const bool receivable = *side == OutstandingSide::Receivable;
    const auto& load = receivable ? receivable_ : payable_;
    // The date of the load goes with its figures, even if the picker has been changed since. The
    // picker's date is used only when nothing has been loaded.
    const QDate asOn = load ? load->asOn : dtpDate->date();
    // The receivables print their ticked rows, the payables every row.
    const std::vector<OutstandingParty> parties = listedParties(*side, receivable);
    stageOutstanding(RegisterDb, bookHeader(readCompanyRow(CompanyDb), {QStringLiteral("email"), QStringLiteral("DutyType")}), *side, asOn, parties,
                     receivable ? &CompanyDb : nullptr);
    return true;
}

void frmOutstanding::cmdPrint_Click() {
    runGuarded([&] {
        const auto side = chosenSide();
        if (!side) return;
        // Only receivables have a grouped print. Payables go on to the alphabetical staging below,
        // whether or not groups are ticked.
        if (*side == OutstandingSide::Receivable && chkGroups->isChecked()) {
            const auto& load = receivableGroups_;
            stageGroupedOutstanding(RegisterDb, bookHeader(readCompanyRow(CompanyDb), {QStringLiteral("email"), QStringLiteral("DutyType")}), *side,
                                    load ? load->asOn : dtpDate->date(), groupedAsShown(GridRecivableGroup));
            previewReport(reportsFile(QStringLiteral("Outstanding Grouped.rpt")));
            return;
        }
        // The result can be ignored because the side was tested above. Staging has to finish
        // before the preview opens the report.
        stageAlphabetical();
        previewReport(reportsFile(QStringLiteral("Outstanding.rpt")));
    });
}

void frmOutstanding::cmdSlips_Click() {
    runGuarded([&] {
        if (!stageAlphabetical()) return;
        previewReport(programFile(QStringLiteral("Slips.rpt")));
    });
}

void frmOutstanding::chkSelectAll_Click() {
    const auto side = chosenSide();
    if (!side) return;
    // The alphabetical list is the target even while the grouped panel is shown, because the
    // receivable print and the reminders take their ticks from there.
    EditGrid* g = *side == OutstandingSide::Receivable ? GridReceivableAlphabetical : GridPaybleAlphabetical;
    for (int r = 0; r < g->Rows(); ++r) g->setRowChecked(r, chkSelectAll->isChecked());
    g->Refresh();
}

namespace {
// Set while a batch of reminders is being sent, whichever window started it and whether it is still
// open; cleared by the batch itself once its last message has gone.
std::atomic<bool> reminderBatchRunning{false};
} // namespace

void frmOutstanding::cmdSendSMS_Click() {
    // One batch at a time: a second one started meanwhile would send the first one's messages again.
    if (reminderBatchRunning) {
        showMessageBox(QMessageBox::Information, QString(), kSmsStillSendingText);
        return;
    }
    // Always the receivable list, whichever is shown.
    std::vector<PartyReminder> parties;
    // Amounts come from the loaded parties, not from the cells. With no receivable load the list
    // is simply empty.
    for (const OutstandingParty& p : tickedParties(OutstandingSide::Receivable)) parties.push_back({p.accountId, p.amount()});
    // Without a gateway every message would fail: nothing is sent and the user is told where it is set.
    const SmsGateway gateway = currentSmsGateway();
    if (!gateway.configured()) {
        showMessageBox(QMessageBox::Information, QString(), kSmsNotSetUpText);
        return;
    }
    ReminderBatch batch;
    // The reminders carry the date their amounts were worked out for, not a date picked
    // afterwards.
    const QDate asOn = receivable_ ? receivable_->asOn : dtpDate->date();
    if (!runGuarded([&] {
            // The SMS database, opened at start-up when its file is there, keeps what is sent: without
            // it nothing is sent.
            if (!SmsDb.isOpen()) throw DbError(91, QStringLiteral("Object variable or With block variable not set"));
            batch = outstandingReminders(CompanyDb, txtMessage->toPlainText(), parties, asOn, Session.CurrentCompanyName);
        }))
        return;
    QString text = QStringLiteral("SMS Sending process has been started in the background.");
    if (batch.withoutMobile > 0)
        text += QStringLiteral("\n%1 of the selected parties have no mobile number and were left out.").arg(batch.withoutMobile);
    showMessageBox(QMessageBox::Information, QString(), text);
    // With no message to send, the method ends before the flag is set, so the next click can start
    // a batch.
    if (batch.messages.empty()) return;
    // Copied into both lambdas below, which run after this method has returned and its local batch
    // is gone.
    const std::vector<SmsReminder> messages = batch.messages;
    WorkOptions o;
    o.dialog = false;
    // The limit grows with the batch: 3 messages get three times kSmsTimeoutMs plus 5 seconds. The
    // count is capped at 1000 so that the product stays bounded; 1500 messages get the same limit
    // as 1000.
    o.timeoutMs = kSmsTimeoutMs * static_cast<int>(std::min<size_t>(messages.size(), 1000)) + 5000;
    // Set before the worker starts. If the job set it itself, a quick second click could pass the
    // test at the top before the job had begun.
    reminderBatchRunning = true;
    Worker::start<std::vector<SmsResult>>(
        [gateway, messages] {
            // The guard clears the flag however the job ends, also when sending throws. Otherwise
            // no further batch could start while the program runs.
            const auto sent = qScopeGuard([] { reminderBatchRunning = false; });
            return sendReminders(gateway, messages);
        },
        [gateway, messages](WorkResult<std::vector<SmsResult>> r) {
            // Without a value there are no results to match to messages, so nothing is logged.
            if (!r.value) return;
            // Result i belongs to message i. The loop stops at the shorter of the two lists, so
            // five messages with three results write three log rows.
            for (size_t i = 0; i < r.value->size() && i < messages.size(); ++i)
                logSms(SmsDb, gateway, messages[i].mobile, messages[i].message, (*r.value)[i]);
        },
        o);  // no context: the log rows are written even when the screen has been closed meanwhile
}

void frmOutstanding::openPopup(ChoiceKind kind) {
    if (kind == ChoiceKind::None) return;
    selectSource_ = kind;
    // The list comes back with nothing ticked; the choice in force stays until a tick rebuilds it.
    const QSignalBlocker quiet(lv1);
    lv1->clear();
    // If the entries cannot be read, the error is reported and the popup still opens, with an
    // empty list.
    runGuarded([&] {
        QList<QTreeWidgetItem*> items;
        for (const ChoiceEntry& e : choiceEntries(CompanyDb, kind)) {
            auto* it = new QTreeWidgetItem({e.text, kind == ChoiceKind::Group ? QString::number(e.groupId) : QString()});
            it->setCheckState(0, Qt::Unchecked);
            items << it;
        }
        lv1->addTopLevelItems(items);
        lv1->resizeColumnToContents(0);  // a long group, city or area name is never cut
    });
    fraSearch->setGeometry(panels->geometry().adjusted(80, 20, -80, -20));
    fraSearch->show();
    fraSearch->raise();
}

void frmOutstanding::rebuildChoice() {
    // Every entry ticked, in the list's order; the whole list is kept, never cut to a length.
    OutstandingChoice c;
    c.kind = selectSource_;
    // The choice is built anew from the whole list at each tick, not adjusted by one entry, so it
    // cannot drift from what is ticked. Groups 4 and 9 ticked give exactly those two ids, and 4,9
    // in the hidden box.
    for (int i = 0; i < lv1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lv1->topLevelItem(i);
        if (it->checkState(0) != Qt::Checked) continue;
        if (c.kind == ChoiceKind::Group) c.groupIds.push_back(it->text(1).toLongLong());
        else c.names << it->text(0);
    }
    txtIndex->setText(choiceText(c, selectSource_));
    // Nothing ticked leaves no choice: the lists then follow the typed boxes.
    choice_ = c.isEmpty() ? OutstandingChoice{} : c;
}

void frmOutstanding::cmdContine_Click() {
    fraSearch->hide();
    // Runs a normal OK, so the typed boxes and the date apply together with the popup's choice.
    cmdOK_Click();
}

void frmOutstanding::openLedger(EditGrid* grid) {
    const int row = grid->Row();
    // A double click with no row selected, or on an empty list, opens nothing.
    if (row < 0 || row >= grid->Rows()) return;
    runGuarded([&] {
        // The ledger screen is set by account name, so the name is looked up by id at this moment
        // instead of being taken from the cell, which may be older. No name found means no ledger
        // is opened.
        const QString name = CompanyDb.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"),
                                              {grid->CellText(row, 1).toLongLong()})
                                 .toString();
        if (name.isEmpty()) return;
        auto* book = Screens::get<frmLogBook>();
        if (!book) return;  // refused, in words
        // The box is found by its object name, which must match the one the ledger screen gives
        // it. The account has to be set before GetLedgerLoad is called.
        if (auto* box = book->findChild<QComboBox*>(QStringLiteral("cboAccountName"))) box->setCurrentText(name);
        book->GetLedgerLoad();
    });
}

void frmOutstanding::whatsapp(int row, int col) {
    // Column 5 is the W.App button. Without a load there is no party to write to.
    if (col != 5 || !receivable_) return;
    const qint64 id = GridReceivableAlphabetical->CellText(row, 1).toLongLong();
    // The party is looked up in the load by id, so the message gets the loaded name and amount,
    // whatever order the rows are in.
    for (const OutstandingParty& p : receivable_->parties) {
        if (p.accountId != id) continue;
        Screens::get<frmWhatsapp>()->fill(p.mobile, outstandingWhatsappText(p.name, p.amount(), Session.CurrentCompanyName));
        return;
    }
}

void frmOutstanding::closeEvent(QCloseEvent* e) {
    // Closing a widget normally only hides it, so the same object may be shown again. Dropping the
    // choice here makes its next load follow the typed boxes.
    forgetChoice();
    QWidget::closeEvent(e);
}


} // namespace vantrel
