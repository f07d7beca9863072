/*
 * Defines which rows of Account the patient lookups read and the panels that show them. The source
 * for the account book is the base: the other two sources copy it and add cells, conditions or a
 * filter, so a change there reaches the admission and the yellow panel as well. In the yellow
 * panel a typed text runs the base panel's search first, then a row is made current. A picked
 * account is read again from CompanyDb before the screen hears of it.
 */
#include "ipd/AdmittedPatientSearch.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "ipd/Admission.h"
#include "ipd/PatientLists.h"
#include "ipd/Treatment.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <optional>

namespace vantrel {

PatientSource admittedPatientsForBook() {
    // Cells and filters are matched by position: the filters follow the boxes (name, number, bed,
    // mobile) and the cells follow the list columns, so CSTNo stands under "Father" and BedName
    // under "Ward". Reordering one side alone puts values under the wrong caption. AccountID in
    // the order keeps patients of the same name in a steady sequence.
    return {QStringLiteral("Account"),
            QStringLiteral("AccountsGroupID = ?"),
            kPatientGroup,
            QStringLiteral("AccountID"),
            {{QStringLiteral("PrintName")},
             {QStringLiteral("RegdNo")},
             {QStringLiteral("CSTNo")},
             {QStringLiteral("city")},
             {QStringLiteral("BedName")}},
            {QStringLiteral("PrintName"), QStringLiteral("RegdNo"), QStringLiteral("BedName"), QStringLiteral("mobile")},
            QStringLiteral("PrintName COLLATE NOCASE, AccountID"),
            QString()};
}

// The admission's panel: the book's patients with their mobile, and a fifth box on the number.
PatientSource admittedPatientsForAdmission() {
    PatientSource s = admittedPatientsForBook();
    s.cells.push_back({QStringLiteral("mobile")});
    s.cells.push_back({QString(), SearchCell::Fixed, QString()});
    s.filters << QStringLiteral("RegdNo");
    return s;
}

// Five columns take the five cells of admittedPatientsForBook(), and the four boxes its four
// filters; a column or box added here needs its partner in that source.
PatientSearchPanel* accountBookPatientSearch(Database& db, QWidget* parent) {
    auto* panel = new PatientSearchPanel(db, QStringLiteral("fraSearch"),
                                         QStringLiteral("   SEARCH PATIENT NAME                                       X"),
                                         {{QStringLiteral("txtSearch"), QStringLiteral("Name")},
                                          {QStringLiteral("txtSearch1"), QStringLiteral("Patient No.")},
                                          {QStringLiteral("txtSearch2"), QStringLiteral("Bed No")},
                                          {QStringLiteral("txtSearch3"), QStringLiteral("Mobile")}},
                                         {{QStringLiteral("Name"), 4410},
                                          {QStringLiteral("Adm. No"), 1764},
                                          {QStringLiteral("Father"), 2999},
                                          {QStringLiteral("City"), 1764},
                                          {QStringLiteral("Ward"), 2558}},
                                         parent);
    panel->addMode({{}, {}, admittedPatientsForBook(), {}});
    return panel;
}

PatientSource activeAdmittedPatients() {
    PatientSource s = admittedPatientsForBook();
    // Appended to the base condition, whose single ? stays the only parameter, so the patient
    // group still binds to it.
    s.condition += QStringLiteral(" AND Status = 'Active' AND PrintName IS NOT NULL AND RegdNo IS NOT NULL AND BedName IS NOT NULL"
                                  " AND mobile IS NOT NULL");
    s.cells.push_back({QStringLiteral("mobile")});
    // Replaces the base order: without COLLATE NOCASE the column's own collation decides how
    // capitals and small letters sort.
    s.order = QStringLiteral("PrintName, AccountID");
    return s;
}

// City has width 0 but keeps its column because the source still delivers that cell; taking it out
// would move bed and mobile one column to the left. The list is laid out again after addMode, with
// a zero-width ID column in front of the six captions.
AdmittedPatientSearch::AdmittedPatientSearch(QWidget* parent, const QString& title)
    : PatientSearchPanel(CompanyDb, QStringLiteral("fraSearch"), title,
                         {{QStringLiteral("txtSearch"), QStringLiteral("Name")},
                          {QStringLiteral("txtSearch1"), QStringLiteral("Patient No.")},
                          {QStringLiteral("txtSearch2"), QStringLiteral("Bed No")},
                          {QStringLiteral("txtSearch3"), QStringLiteral("Mobile")}},
                         {{QStringLiteral("Name"), 3200},
                          {QStringLiteral("Adm. No."), 1000, Qt::AlignHCenter},
                          {QStringLiteral("Father"), 1800},
                          {QStringLiteral("City"), 0},
                          {QStringLiteral("Bed No."), 1000},
                          {QStringLiteral("Mobile"), 1300}},
                         parent) {
    setStyleSheet(QStringLiteral("#fraSearch { background: rgb(255,255,0); }"));
    addMode({{}, {}, activeAdmittedPatients(), {}});
    // No row stripes.
    setListColumns(list(), {{"ID", 0},
                            {"Name", 3200, Qt::AlignLeft},
                            {"Adm. No.", 1000, Qt::AlignHCenter},
                            {"Father", 1800},
                            {"City", 0},
                            {"Bed No.", 1000},
                            {"Mobile", 1300, Qt::AlignLeft}});
    list()->setAlternatingRowColors(false);
    // After the panel's own search on each change: Enter in the list takes its first row.
    for (int i = 0; i < 4; ++i)
        connect(box(i), &QLineEdit::textChanged, this, [this] {
            // A row that is already current is kept, and an empty list is left without one.
            if (!list()->currentItem() && list()->topLevelItemCount() > 0) list()->setCurrentItem(list()->topLevelItem(0));
        });
    // The picked signal of this class hides the base signal of the same name, so the connect names
    // PatientSearchPanel, while the emit below sends the account's name and id.
    connect(this, &PatientSearchPanel::picked, this, [this](qint64 accountId) {
        std::optional<AdmittedPatient> p;
        // A pick that cannot be read says so in a plain box, and the panel stays open.
        runGuarded(this, [&] { p = admittedPatient(CompanyDb, accountId); }, errorBoxWithoutIcon());
        // Empty both when the read failed and when the account was not found; in either case the
        // screen gets no signal.
        if (!p) return;
        hide();
        emit picked(p->accountName, p->accountId);
    });
    resize(listWidth(list()) + 24, 300);
}

// QFrame's handler is called directly, past that of PatientSearchPanel, so whatever is added to
// the latter does not reach this panel.
void AdmittedPatientSearch::showEvent(QShowEvent* event) {
    // Its screen places it; the panel's own centring is not wanted here.
    QFrame::showEvent(event);
}

} // namespace vantrel
