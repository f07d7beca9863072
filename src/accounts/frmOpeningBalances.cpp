/*
 * Shows the accounts that match up to three filters in an editable grid with a debit and a credit
 * cell per row, and passes the edited amounts to the company database. Lvwload fills the grid and,
 * from the same rows, listed_, which remembers each account as it was read. TotAmt sums whatever
 * the cells hold at that moment. Save pairs each grid row with its listed_ entry by the id in a
 * zero-width column, so grid and listed_ have to be refilled together. The carry-forward from last
 * year writes to the cells only; its amounts reach saveOpeningBalances when Save is clicked.
 */
#include "accounts/frmOpeningBalances.h"

#include "accounts/AccountScreens.h"
#include "common/ColumnWidths.h"
#include "common/EntryBehaviours.h"
#include "common/SharedRoutinesWidgets.h"
#include "accounts/OpeningBalances.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "company/CompanyFiles.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/SpokenNames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

namespace vantrel {

namespace {
// Offered in all three filter combos; the entry picked is passed as text to openingRows, so these
// strings have to be names it accepts.
const QStringList kFilterColumns = {QStringLiteral("AccountName"), QStringLiteral("Group"), QStringLiteral("Address"),
                                    QStringLiteral("City"), QStringLiteral("OpBal"), QStringLiteral("DC")};
// Cell indexes into Grid, in the order of the AddColumn calls in the constructor; a column
// inserted there needs its entry at the same place here.
enum Col { cName, cId, cGroup, cCity, cMobile, cDr, cCr };

// Names one to a line; a long list is cut short, saying how many more there are.
QString namesInBrief(const QStringList& names) {
    constexpr int kShown = 15;
    QString out = names.mid(0, kShown).join(QLatin1Char('\r'));
    // With 18 names, 15 are listed and the tail reads "and 3 more"; with exactly 15 or fewer there
    // is no tail.
    if (names.size() > kShown) out += QStringLiteral("\rand %1 more").arg(names.size() - kShown);
    return out;
}
} // namespace

frmOpeningBalances::frmOpeningBalances(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOpeningBalances"));
    setWindowTitle(QStringLiteral("OPENING BALANCE EDITOR"));

    auto* filters = new QGridLayout;
    // Builds one filter in grid column i, the combo above its text box, and returns both so that
    // std::tie can set the two members in one statement.
    auto filter = [&](int i, const char* combo, const char* box, const QString& chosen) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(combo));
        fillList(c, kFilterColumns);
        // Works only after fillList: on a combo that is not editable, setCurrentText selects an
        // existing entry and does nothing if none matches.
        c->setCurrentText(chosen);
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(box));
        filters->addWidget(c, 0, i);
        filters->addWidget(b, 1, i);
        return std::make_pair(c, b);
    };
    std::tie(cboSearch, txtSearch) = filter(0, "cboSearch", "txtSearch", QStringLiteral("AccountName"));
    std::tie(cboSearch1, txtSearch1) = filter(1, "cboSearch1", "txtSearch1", QStringLiteral("Group"));
    std::tie(cboSearch2, txtSearch2) = filter(2, "cboSearch2", "txtSearch2", QStringLiteral("Address"));
    nameSearchPairs({{cboSearch, txtSearch}, {cboSearch1, txtSearch1}, {cboSearch2, txtSearch2}});

    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->AddColumn(QStringLiteral("AccountName"), 4000, 4, 0, {}, {}, 4, false, 0, true, true);
    // Zero width keeps the id out of sight, yet its cell text is what the save and the
    // carry-forward use to find the account.
    Grid->AddColumn(QStringLiteral("AccountID"), 0, 4, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Group"), 2400, 4, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("City"), 1500, 4, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Mobile No."), 2000, 4, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Dr. Balance"), 1900, 6, 1, QStringLiteral("0.00"));
    Grid->AddColumn(QStringLiteral("Cr. Balance"), 1900, 6, 1, QStringLiteral("0.00"));
    // Measured before ColForceFit stretches the columns, so it keeps the designed width. The
    // factor 15 turns pixels into twips at 96 dpi: 1440 twips to the inch / 96 = 15, so 100 pixels
    // become 1500.
    columnsTwips_ = shownColumnsWidth(Grid) * 15;
    keepDesignedWidths(Grid);
    Grid->setAllowEdit(true);
    Grid->setEditMove(2);
    Grid->ColForceFit();
    Grid->setRedraw(true);
    Grid->setShowRowNumbers(true);
    Grid->setTotalsLineShow(false);
    Grid->setThemeStyle(5);
    Grid->setMinimumHeight(300);

    txtDr = new QLineEdit(this);
    txtDr->setObjectName(QStringLiteral("txtDr"));
    txtCr = new QLineEdit(this);
    txtCr->setObjectName(QStringLiteral("txtCr"));
    lblAutoUpdate = new QLabel(QStringLiteral("<a href=\"#\">Click here to Automatically Update From Previous Year Closing Balances</a>"), this);
    lblAutoUpdate->setObjectName(QStringLiteral("lblAutoUpdate"));
    lblAutoUpdate1 = new QLabel(QStringLiteral("Update Bill By Bill Balances From Previous Year"), this);
    lblAutoUpdate1->setObjectName(QStringLiteral("lblAutoUpdate1"));
    // Never shown: it carries last year's folder from the end of the constructor to
    // lblAutoUpdate_Click, which opens the database found there.
    lblLastDBPath = new QLabel(this);
    lblLastDBPath->setObjectName(QStringLiteral("lblLastDBPath"));
    lblLastDBPath->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    cmdSave = newScreenButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdExcel = newScreenButton(QStringLiteral("Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));

    auto* totals = new QHBoxLayout;
    totals->addWidget(lblAutoUpdate, 1);
    totals->addWidget(new QLabel(QStringLiteral("Dr. Balance"), this));
    totals->addWidget(txtDr);
    totals->addWidget(new QLabel(QStringLiteral("Cr. Balance"), this));
    totals->addWidget(txtCr);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblAutoUpdate1, 1);
    for (FaceButton* b : {cmdExcel, cmdSave, cmdClose}) buttons->addWidget(b);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("OPENING BALANCE EDITOR")));
    outer->addLayout(filters);
    outer->addWidget(Grid, 1);
    outer->addWidget(ProgressBar1);
    outer->addLayout(totals);
    outer->addLayout(buttons);

    // Each change of a filter text reads the list again. The first fill is the explicit Lvwload
    // call further down, since no text changes while the window is built.
    for (QLineEdit* b : {txtSearch, txtSearch1, txtSearch2}) connect(b, &QLineEdit::textChanged, this, &frmOpeningBalances::Lvwload);
    connect(Grid, &EditGrid::AfterEdit, this, [this](int, int, QString&, bool&) { TotAmt(); });
    connect(Grid, &EditGrid::EditKeyPress, this, [this](int, int&) { TotAmt(); });
    connect(Grid, &EditGrid::KeyDown, this, [this](int& key, int) {
        // 13 is the carriage return's character code, which differs from Qt's own key values, so
        // Enter is recognised in either form.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == 13) TotAmt();
    });
    connect(Grid, &EditGrid::MouseLeave, this, &frmOpeningBalances::TotAmt);
    connect(lblAutoUpdate, &QLabel::linkActivated, this, &frmOpeningBalances::lblAutoUpdate_Click);
    connect(cmdSave, &FaceButton::clicked, this, &frmOpeningBalances::cmdSave_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    (new KeyPreview(this))->setEscape([this] { close(); });

    resize(1000, 600);
    move(0, 0);
    Lvwload();
    // Carrying forward needs a previous year's folder, so without one both labels stay hidden.
    const bool previous = !Session.PreviousYearFolder.isEmpty();
    lblAutoUpdate->setVisible(previous);
    lblAutoUpdate1->setVisible(previous);
    lblLastDBPath->setText(Session.PreviousYearFolder);
    // Starts on the first debit cell; an empty list has no row to select.
    if (Grid->Rows() > 0) Grid->RowColSet(0, cDr);
}

void frmOpeningBalances::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Grid->ColForceFit();  // the grid has its real width only now
}

// The list's and the save's error box: information icon, under the program's title.
static ErrorBoxStyle titledErrorBox() { return {ErrorBoxStyle::Text::Standard, QMessageBox::Information, applicationTitle()}; }

// Replaces the whole list with the accounts matching the three column and text pairs. The totals
// are worked out after the guarded part, so they follow what the grid holds even when the read
// fails.
void frmOpeningBalances::Lvwload() {
    runGuarded(this, [this] {
        // Read before anything is cleared: if this throws, the grid and listed_ both still hold
        // the previous list and still agree.
        const auto rows = openingRows(CompanyDb, {cboSearch->currentText(), txtSearch->text()},
                                      {cboSearch1->currentText(), txtSearch1->text()},
                                      {cboSearch2->currentText(), txtSearch2->text()});
        Grid->setRedraw(false);
        Grid->Clear();
        listed_.clear();
        for (const OpeningRow& r : rows) {
            // Keyed by the same id that goes into the row's cId cell, which is how Save finds it
            // again.
            listed_.insert(r.accountId, r.held);
            const int row = Grid->AddItem(r.name);
            Grid->setCellText(row, cId, QString::number(r.accountId));
            Grid->setCellText(row, cGroup, r.group);
            Grid->setCellText(row, cCity, r.city);
            Grid->setCellText(row, cMobile, r.mobile);
            Grid->setCellText(row, cDr, r.debit);
            Grid->setCellText(row, cCr, r.credit);
        }
        Grid->setRedraw(true);
        Grid->Refresh();
        // The grid as wide as its columns as designed, beside the row numbers they are listed with.
        fitGridColumns(Grid, columnsTwips_ + Grid->RowNumberWidth() * 15);
        Grid->ColForceFit();
    }, titledErrorBox());
    TotAmt();
}

// Sums debits and credits separately, without netting them, over the listed rows only; with a
// filter active the totals are those of the filtered accounts. An empty grid shows a plain 0.
void frmOpeningBalances::TotAmt() {
    money::Total dr, cr;
    for (int r = 0; r < Grid->Rows(); ++r) {
        dr += Val(Grid->CellText(r, cDr));
        cr += Val(Grid->CellText(r, cCr));
    }
    txtDr->setText(Grid->Rows() ? money::text(dr.value()) : QStringLiteral("0"));
    txtCr->setText(Grid->Rows() ? money::text(cr.value()) : QStringLiteral("0"));
}

// Collects every listed row, changed or not, with its amounts as cell text; accounts filtered out
// of the list are not part of the save. listed_ is passed by pointer so the save can bring it up
// to date, which lets a second Save start from the new state.
void frmOpeningBalances::cmdSave_Click() {
    std::vector<OpeningEntry> rows;
    for (int r = 0; r < Grid->Rows(); ++r) {
        const qint64 id = Grid->CellText(r, cId).toLongLong();
        // value() gives a default HeldRow for an id that listed_ lacks, rather than failing.
        rows.push_back({heldForBox(id, listed_.value(id)), Grid->CellText(r, cDr), Grid->CellText(r, cCr), Grid->CellText(r, cName)});
    }
    // The list is not read again: it holds the accounts as this save left them.
    if (!runGuarded(this, [&] { saveOpeningBalances(CompanyDb, rows, &listed_); }, titledErrorBox())) return;
    // Reached only when the save went through; a failure has already returned above.
    showMessageBox(QMessageBox::NoIcon, applicationTitle(), QStringLiteral("Opening Balance Updated Sucessfully"));
}

// Reads last year's closing balances first and touches the grid only once that has succeeded, so a
// failed read leaves the cells as they were. Only listed rows are filled.
void frmOpeningBalances::lblAutoUpdate_Click() {
    const QString question = QStringLiteral(
        "Are you sure to pick Opening Balances from last year's Closing\rBalances\rIt may take several minutes to complete\r"
        "DO NOT STOP THIS PROCESS ONCE IT STARTS\rDon't Click Anywhere on the screen or Close Button\r\rAre you  sure to Continue.....?\r");
    if (!askYesNo(QStringLiteral("Are you sure to pick Last Year Closing Balance....?"), question)) return;
    // Declared outside the guarded block because the result is used after the previous year's
    // database object has gone out of scope.
    CarriedClosing carried;
    const bool ok = runGuarded(this, [&] {
        Database previous = Database::open(companyDatabaseFile(lblLastDBPath->text()), commonDbPassword());
        carried = carriedClosing(CompanyDb, previous);
    });
    const QHash<qint64, double>& closing = carried.closing;
    QStringList left;
    if (!ok) return;
    ProgressBar1->setRange(0, Grid->Rows());
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    for (int r = 0; r < Grid->Rows(); ++r) {
        const QString id = Grid->CellText(r, cId);
        const auto it = closing.constFind(id.toLongLong());
        // Three outcomes: a closing balance fills the row, an unpaired account is noted for the
        // message, and an account in neither set keeps its opening without being mentioned.
        if (!id.isEmpty() && it != closing.constEnd()) {
            // Rounded before the sign is tested, so a tiny remainder that rounds to zero gives
            // zero on both sides.
            const double v = money::round(it.value());
            // The closing is one signed figure, positive for debit. 1250.5 gives debit 1250.5 and
            // credit 0; -300 gives debit 0 and credit 0 - (-300) = 300.
            Grid->setCellText(r, cDr, money::text(v > 0 ? v : 0.0));
            // Subtracting from 0.0 instead of negating keeps a zero balance from becoming negative
            // zero, which could print with a minus sign.
            Grid->setCellText(r, cCr, money::text(v > 0 ? 0.0 : 0.0 - v));
        } else if (!id.isEmpty() && carried.unpaired.contains(id.toLongLong())) {
            left << Grid->CellText(r, cName);
        }
        // r + 1 lets the bar reach its maximum, the row count, on the last row.
        ProgressBar1->setValue(r + 1);
    }
    ProgressBar1->hide();
    QString said = QStringLiteral("Opening Balances has been sucessfully picked from Last year's Closing Balances");
    // Added only when some listed account was left out; namesInBrief keeps the box from growing
    // with a long list.
    if (!left.isEmpty())
        said += QStringLiteral("\r\rNot picked, as last year's file no longer holds them as they were carried; their openings are left "
                               "as they are:\r") + namesInBrief(left);
    showMessageBox(QMessageBox::Information, QStringLiteral("Opening Balnces changed"), said);
}

} // namespace vantrel
