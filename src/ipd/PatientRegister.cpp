/*
 * Builds the register window and runs its cycle of loading, totalling, printing and exporting,
 * while a subclass supplies the rows and the actions through virtual methods. The constructor only
 * places and connects widgets; the subclass calls start() at the end of its own constructor,
 * because the first load needs its listRows(). LvLoad1 hands the rows to Lv1, notes their period
 * in loadedFrom_ and loadedTo_, and lets TotAmt sum the texts Lv1 shows. Failures in loading,
 * printing and exporting are caught by runGuarded, so the window stays usable.
 */
#include "ipd/PatientRegister.h"

#include "accounts/AccountScreens.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "ipd/Treatment.h"
#include "platform/Desktop.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/SpokenNames.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

constexpr qint64 kWhiteColour = 16777215;

QLineEdit* totalBox(QWidget* parent, const char* name) {
    auto* b = named(new QLineEdit(parent), name);
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    // 12-digit totals with paise.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("999999999999.00")) + 14);
    return b;
}

// Carries over caption, width and alignment. `holds` is dropped, so marking a column as Amount
// does not widen it in Lv1.
std::vector<RowsColumn> rowsColumns(const std::vector<RegisterColumn>& columns) {
    std::vector<RowsColumn> out;
    for (const RegisterColumn& c : columns) out.push_back({QLatin1String(c.caption), c.twips, c.align});
    return out;
}

} // namespace

// Calls none of the pure virtual methods, as the subclass does not exist yet at this point. shape_
// is a copy, but its char pointers still point at the caller's text, and cmdSendtoExcel_Click
// reads objectName much later: pass string literals.
PatientRegister::PatientRegister(const RegisterShape& shape, QWidget* parent) : QWidget(parent), shape_(shape) {
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(shape.title);
    lblHeader = named(headerLabel(this, shape.title), "lblHeader");
    period = periodBoxes(this, {.face = PeriodFace::HiddenPickers});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    cmdOK = named(newScreenButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdNew = named(newScreenButton(QStringLiteral("&New"), this), "cmdNew");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdSendtoExcel = named(newScreenButton(QStringLiteral("E&xport"), this), "cmdSendtoExcel");
    cmdSearch = named(newScreenButton(QStringLiteral("&Search"), this), "cmdSearch");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    // Takes cmdOK, so the button has to be created before this call.
    typedPeriod(period, cmdOK, {.rules = {.keepTypedYear = true}});

    auto* frame5 = named(new QFrame(this), "Frame5");
    auto* top = new QHBoxLayout(frame5);
    top->setContentsMargins(0, 0, 0, 0);
    if (shape.headerFirst) {
        top->addWidget(lblHeader);
        top->addStretch(1);
    }
    top->addWidget(new QLabel(QStringLiteral("From Date"), frame5));
    top->addWidget(txtFromDate);
    top->addWidget(period.fromButton);
    top->addWidget(new QLabel(QStringLiteral("To Date"), frame5));
    top->addWidget(txtToDate);
    top->addWidget(period.toButton);
    if (!shape.headerFirst) top->addWidget(lblHeader, 1, Qt::AlignCenter);
    // The two layouts differ in the place of Search: after Export when the header comes first,
    // otherwise straight after OK.
    const std::array<FaceButton*, 6> buttons = shape.headerFirst
                                                   ? std::array{cmdOK, cmdNew, cmdPrint, cmdSendtoExcel, cmdSearch, cmdClose}
                                                   : std::array{cmdOK, cmdSearch, cmdNew, cmdPrint, cmdSendtoExcel, cmdClose};
    for (FaceButton* b : buttons) top->addWidget(b);

    Lv1 = new RowsList(QStringLiteral("Lv1"), rowsColumns(shape.columns), this);

    Frame2 = new PatientPanel(this);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->hide();

    auto* frame3 = named(new QFrame(this), "Frame3");
    totalsBar = new QHBoxLayout(frame3);
    totalsBar->setContentsMargins(0, 0, 0, 0);
    totalsBar->addStretch(1);
    // Names, captions and boxes share one index: 0 is the count, 1 to 3 the sums, as TotAmt fills
    // them.
    for (size_t i = 0; i < totals.size(); ++i) {
        totals[i] = totalBox(frame3, shape.totalNames[i]);
        totalsBar->addWidget(new QLabel(shape.totalCaptions[i], frame3));
        totalsBar->addWidget(totals[i]);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame5);
    outer->addWidget(Lv1, 1);
    outer->addWidget(Frame2);
    outer->addWidget(ProgressBar1);
    outer->addWidget(frame3);

    // The search panel lies over the right part of the list.
    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    auto* sg = new QGridLayout(fraSearch);
    auto* lblClose1 = named(new QLabel(QStringLiteral("      SEARCH OPTIONS                                   X"), fraSearch), "lblClose1");
    // A QLabel has no clicked signal, so eventFilter waits for the mouse release on it.
    lblClose1->installEventFilter(this);
    cboSearch = named(new QComboBox(fraSearch), "cboSearch");
    cboSearch1 = named(new QComboBox(fraSearch), "cboSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1}) fillList(c, shape.searchFields);
    txtSearch = named(new QLineEdit(fraSearch), "txtSearch");
    txtSearch1 = named(new QLineEdit(fraSearch), "txtSearch1");
    nameSearchPairs({{cboSearch, txtSearch}, {cboSearch1, txtSearch1}});
    cmdSearch1 = named(newScreenButton(QStringLiteral("&Search"), fraSearch), "cmdSearch1");
    sg->addWidget(lblClose1, 0, 0, 1, 2);
    sg->addWidget(cboSearch, 1, 0);
    sg->addWidget(txtSearch, 1, 1);
    sg->addWidget(cboSearch1, 2, 0);
    sg->addWidget(txtSearch1, 2, 1);
    sg->addWidget(cmdSearch1, 3, 1);
    // The panel belongs to no layout, so it must be given its size here: what its contents ask
    // for, but at least 460 wide.
    fraSearch->resize(fraSearch->sizeHint().expandedTo(QSize(460, 0)));
    fraSearch->hide();

    connect(cmdOK, &FaceButton::clicked, this, &PatientRegister::LvLoad1);
    connect(cmdNew, &FaceButton::clicked, this, [this] {
        beginNew();
        close();
    });
    connect(cmdPrint, &FaceButton::clicked, this, &PatientRegister::cmdPrint_Click);
    connect(cmdSendtoExcel, &FaceButton::clicked, this, &PatientRegister::cmdSendtoExcel_Click);
    connect(cmdSearch, &FaceButton::clicked, this, [this] {
        // Worked out at each opening, since the window may have been resized since the last one:
        // 12 pixels in from the right edge, 24 below the top of the list.
        fraSearch->move(width() - fraSearch->width() - 12, Lv1->y() + 24);
        fraSearch->show();
        fraSearch->raise();
        txtSearch->setFocus();
    });
    // With searchNarrows off, cmdSearch1 gets no handler here and the subclass decides what it
    // does.
    if (shape_.searchNarrows)
        connect(cmdSearch1, &FaceButton::clicked, this, [this] {
            // LvLoad1 returns normally even when the load fails, so the panel closes in either
            // case.
            LvLoad1();
            fraSearch->hide();
        });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // Three outcomes: a patient found fills the panel, a patient not found clears it, and a failed
    // read leaves it as it was. The account id comes from the text of the hidden patient column.
    connect(Lv1, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) {
        std::optional<AdmittedPatient> p;
        // A panel that cannot be read says so in a plain box, without an icon.
        const bool read = runGuarded(
            this, [&] { p = admittedPatient(CompanyDb, Lv1->text(at.row(), shape_.patientColumn).toLongLong()); }, errorBoxWithoutIcon());
        // A patient gone at another desk leaves no other patient's details beside the row.
        if (p) Frame2->fill(*p);
        else if (read) Frame2->clear();
    });
    // A double-click on a row opens it, one below the rows nothing; Enter is the key preview's.
    connect(Lv1, &QAbstractItemView::doubleClicked, this, &PatientRegister::openSelected);
    // Enter is taken only while the list has it; returning false lets it go on to the period and
    // search boxes.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && target == Lv1) {
            openSelected();
            return true;
        }
        return false;
    });
    keys->setEscape([this] { close(); });
}

// To be called last in the subclass's constructor: LvLoad1 at the end calls its listRows(), which
// may read widgets the subclass has added.
void PatientRegister::start() {
    // Wide enough for every column of the list.
    resize(std::min(1366, listWidth(Lv1) + 24), shape_.height);
    // The pickers get today's date before showDates() and the load, as the typed boxes and the
    // query both follow them.
    runGuarded(this, [this] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        for (QDateEdit* d : {dtpFromDate, dtpToDate}) setPickerDate(d, QDate::currentDate());
    });
    period.showDates();
    LvLoad1();
}

// The whole title strip closes the search panel, not just its X. A subclass with its own event
// filter must pass events on to this one to keep that working.
bool PatientRegister::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("lblClose1")) {
        fraSearch->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PatientRegister::LvLoad1() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // A load that fails stops there: the rows and totals it found stay, and so does the bar.
    const bool loaded = runGuarded(this, [this] {
        // The period is read before the rows but stored only after the list has taken them. If
        // listRows() throws, loadedFrom_ and loadedTo_ still describe the rows on screen.
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        RegisterRows rows = listRows();
        // A maximum of 0 would turn the QProgressBar into an endless busy bar, so an empty result
        // leaves it untouched.
        if (rows.count > 0) {
            ProgressBar1->setMaximum(static_cast<int>(rows.count));
            ProgressBar1->setValue(static_cast<int>(rows.count));
        }
        // `keep` owns the rows that `cell` reads through a bare pointer, so the list must receive
        // both together.
        Lv1->setRows(rows.count, std::move(rows.cell), std::move(rows.keep));
        loadedFrom_ = from;
        loadedTo_ = to;
    });
    if (!loaded) return;
    ProgressBar1->hide();
    TotAmt();
}

void PatientRegister::TotAmt() {
    // With no rows the sums stay at this plain "0".
    for (QLineEdit* b : totals) b->setText(QStringLiteral("0"));
    // The sums of the amounts as the rows show them, so the totals always agree with the rows.
    const int last = Lv1->rows()->columnCount() - 1;
    // With 10 columns `last` is 9, so s = 0, 1, 2 reads columns 7, 8 and 9, and their sums go to
    // totals[1], totals[2] and totals[3].
    std::array<money::Total, 3> sums;
    const int n = Lv1->count();
    for (int i = 0; i < n; ++i)
        for (int s = 0; s < 3; ++s) sums[size_t(s)] += Val(Lv1->text(i, last - 2 + s));
    if (n > 0)
        for (int s = 0; s < 3; ++s) totals[size_t(s) + 1]->setText(money::text(sums[size_t(s)].value()));
    totals[0]->setText(QString::number(n));
    if (shape_.stripedFirst) SetListViewStripes(Lv1, kListStripeColour, kWhiteColour);
    else SetListViewStripes(Lv1, kWhiteColour, kListStripeColour);
}

void PatientRegister::openSelected() {
    if (const int row = Lv1->currentRow(); row >= 0) openRow(row);
}

void PatientRegister::cmdPrint_Click() {
    // The list as it shows and the period it was loaded for, whatever the pickers hold now.
    std::vector<QStringList> shown;
    const int columns = Lv1->rows()->columnCount();
    // Hidden columns are copied too, so printRows can use the column numbers of the shape.
    for (int i = 0; i < Lv1->count(); ++i) {
        QStringList texts;
        for (int c = 0; c < columns; ++c) texts << Lv1->text(i, c);
        shown.push_back(texts);
    }
    runGuarded(this, [&] { printRows(shown); });
}

void PatientRegister::cmdSendtoExcel_Click() {
    runGuarded(this, [this] {
        // The time down to the millisecond gives each export its own file, so an earlier workbook
        // that is still open is not written over. If writeWorkbook throws, nothing is opened.
        const QString path = temporaryWorkbook(QStringLiteral("%1-%2").arg(
            QLatin1String(shape_.objectName), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"))));
        writeWorkbook(path);
        openExternal(path);
    });
}

} // namespace vantrel
