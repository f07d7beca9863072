/*
 * Tests the patient search at two levels: findPatients() with its sources, and the
 * PatientSearchPanel that runs it as boxes change. A source decides which rows count, which column
 * each box filters and which cells a hit shows; the typed texts are matched to the boxes by
 * position. The fixture writes a few visits and patients whose order, Nulls and odd characters the
 * expected keys rely on. Two tests add visits by the hundred or more, to check that pages keep the
 * search's order. The panel tests send keys and set texts, then compare the listed rows and the
 * signals emitted.
 */
#include "ClinicFixture.h"
#include "ScreenDriver.h"

#include "clinic/PatientSearch.h"
#include "ipd/AdmittedPatientSearch.h"
#include "opd/OpdVisitSearch.h"
#include "platform/SearchPatterns.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace vantrel;

namespace {

// Visits are Voucher rows and admitted patients are Account rows, so the keys 1 to 4 and 101 to
// 103 tell the two sources apart in the expected lists.
class PatientSearchTest : public ClinicFixture {
protected:
    void SetUp() override {
        // Must come first, since the rows below go into the fixture's database.
        ClinicFixture::SetUp();
        // Visits out of date order, Null columns, and texts holding quote and pattern characters.
        visit(1, "2025-06-02", 2, "P-1", "Asha", "Ram", "9876", "Pune", "30", "Dr Rao");
        // Visits 2 and 3 share a date, and number 3 goes before number 5. Visit 3 therefore lists
        // ahead of visit 2, although its id is higher.
        visit(2, "2025-06-01", 5, "P-2", "asha b", {}, {}, {}, {}, {});
        visit(3, "2025-06-01", 3, "P-3", "O'Neil", "Ravi", "9123", "Goa", "41", "Dr Rao");
        // This visit has no number, and its name consists largely of characters that LIKE or GLOB
        // would treat as patterns.
        visit(4, "2025-06-03", {}, "P-4", "50%_off*", "X", "7000", "Goa", "5", {});
        // Other kinds carrying the same patient are never listed.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, SupplierName, PatientName)"
                                 " VALUES (5, 'Patient Entry', '2025-06-04', 'P-1', 'Asha'), (6, 'OPD Billing', '2025-06-04', 'P-1', 'Asha')"));
        // Ids run against the order of names: Anil 103, asha devi 102, Ravi Kumar 101. A list
        // sorted by id would be noticed.
        patient(101, "Ravi Kumar", 7, "Mohan", "Pune", "B-1", "9000");
        patient(102, "asha devi", 12, "Shyam", {}, {}, "9100");
        patient(103, "Anil", {}, {}, {}, "B-2", {});
        // An account outside group 56 with a patient-like name; it must not turn up in the patient
        // searches.
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, PrintName, AccountsGroupID) VALUES (104, 'Asha Supplier', 'Asha', 17)"));
    }
    // The patient id is stored in SupplierName. Parameters of type QVariant accept {} and then
    // write Null, while the plain strings are always written as text.
    void visit(qint64 id, const char* date, const QVariant& vchNo, const char* patientId, const char* name, const QVariant& father,
               const QVariant& mobile, const QVariant& city, const QVariant& age, const QVariant& doctor) {
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, VchNo, SupplierName, PatientName, FatherName,"
                                 " ContactNo1, city, Age, DoctorName) VALUES (?, 'OPD Entry', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, QString::fromLatin1(date), vchNo, QString::fromLatin1(patientId), QString::fromLatin1(name), father, mobile, city, age,
                   doctor});
    }
    // Puts the row in group 56, with the father's name in CSTNo and the name in both AccountName
    // and PrintName. Patient 101 is written as closed and the others as active, so that the
    // searches are seen to list both.
    void patient(qint64 id, const char* name, const QVariant& regdNo, const QVariant& father, const QVariant& city, const QVariant& bed,
                 const QVariant& mobile) {
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, PrintName, AccountsGroupID, RegdNo, CSTNo, city, BedName,"
                                 " mobile, Status) VALUES (?, ?, ?, 56, ?, ?, ?, ?, ?, ?)"),
                  {id, QString::fromLatin1(name), QString::fromLatin1(name), regdNo, father, city, bed, mobile,
                   id == 101 ? QStringLiteral("Close") : QStringLiteral("Active")});
    }
    // Keeps the order of the hits, so comparing key lists checks the sorting as well as the
    // matches.
    static QList<qint64> keys(const std::vector<PatientHit>& hits) {
        QList<qint64> out;
        for (const PatientHit& h : hits) out << h.key;
        return out;
    }
};

TEST_F(PatientSearchTest, VisitsMatchEveryTypedPrefixWithStarAndQueryAsPatternsAndNullsNeverHideARowFromAnEmptyBox) {
    // Boxes of the OPD bill: Patient ID, Patient Name, Gurdian Name, Mobile No.
    const struct {
        // Texts in the order of the boxes. A list shorter than the boxes leaves the remaining ones
        // without a filter.
        QStringList typed;
        QList<qint64> expected;
    } cases[] = {
        {{}, {3, 2, 1, 4}},                                 // every visit, by date then number; Nulls included
        {{"", "", "", ""}, {3, 2, 1, 4}},
        {{"", "as"}, {2, 1}},                               // letter case ignored
        {{"", "AS", "", "98"}, {1}},                        // all boxes at once
        {{"", "", "", "9"}, {3, 1}},                        // a Null mobile drops out once a digit is typed
        {{"", "", "r"}, {3, 1}},
        {{"p-1"}, {1}},
        {{"", "o'"}, {3}},                                  // a quote is a plain character
        {{"", "50%_off*"}, {4}},
        {{"", "%"}, {}},                                    // the engine's own pattern characters match only themselves
        {{"", "_"}, {}},
        {{"", "*sha"}, {2, 1}},                             // "*" any run of characters, "?" any one
        {{"", "?sha"}, {2, 1}},
        {{"", "a?h"}, {2, 1}},
        {{"", "*neil"}, {3}},
    };
    // With "AS" in the name box and "98" in the mobile box, the name leaves visits 1 and 2, and
    // the mobile number 9876 leaves visit 1 alone.
    for (const auto& c : cases)
        EXPECT_EQ(keys(findPatients(db(), opdVisitsForBill(), c.typed)), c.expected) << c.typed.join(QLatin1Char('|')).toStdString();

    // Unfiltered, the order is 3, 2, 1, 4, so hits[2] is visit 1 and hits[1] is visit 2.
    const auto hits = findPatients(db(), opdVisitsForBill(), {});
    // The date is stored as 2025-06-02 and shown day first. The guardian's name can be searched
    // but is not among the cells.
    EXPECT_EQ(hits[2].cells, (QStringList{"02-06-2025", "P-1", "Asha", "Pune", "30", "9876", "Dr Rao"}));
    EXPECT_EQ(hits[2].kind, QStringLiteral("OPD Entry"));
    // Null columns come out as empty cells.
    EXPECT_EQ(hits[1].cells, (QStringList{"01-06-2025", "P-2", "asha b", "", "", "", ""}));
}

TEST_F(PatientSearchTest, AdmissionAndBookSourcesFilterTheirOwnColumns) {
    // Admission, visit mode: Name, Patient No. (visit number), Bed No (city), Mobile, Patient ID.
    EXPECT_EQ(keys(findPatients(db(), opdVisitsForAdmission(), {"", "", "go"})), (QList<qint64>{3, 4}));
    // The number box matches visit 2 by its number 5; visit 4, which has none, drops out once
    // something is typed.
    EXPECT_EQ(keys(findPatients(db(), opdVisitsForAdmission(), {"", "5"})), (QList<qint64>{2}));
    const auto visits = findPatients(db(), opdVisitsForAdmission(), {"50"});
    // Fatal, because the next line indexes the first hit.
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].cells, (QStringList{"03-06-2025", "0", "50%_off*", "Goa", "5", "7000", "OPD Entry"}));  // no number: 0

    // Admission, patient mode: only group 56, open or closed, by name; both number boxes filter RegdNo.
    EXPECT_EQ(keys(findPatients(db(), admittedPatientsForAdmission(), {})), (QList<qint64>{103, 102, 101}));
    // Registration number 12 begins with both "1" and "12", so patient 102 passes the two boxes.
    EXPECT_EQ(keys(findPatients(db(), admittedPatientsForAdmission(), {"", "1", "", "", "12"})), (QList<qint64>{102}));
    // No number begins with both "7" and "12", so nothing is found although each text alone would
    // find a patient.
    EXPECT_EQ(keys(findPatients(db(), admittedPatientsForAdmission(), {"", "7", "", "", "12"})), (QList<qint64>{}));
    const auto ravi = findPatients(db(), admittedPatientsForAdmission(), {"ravi"});
    ASSERT_EQ(ravi.size(), 1u);
    EXPECT_EQ(ravi[0].cells, (QStringList{"Ravi Kumar", "7", "Mohan", "Pune", "B-1", "9000", ""}));
    // Hits from Account carry no voucher kind, which is how a receiver of the picked row can tell
    // them from visits.
    EXPECT_TRUE(ravi[0].kind.isEmpty());

    // Account book: Name, Patient No., Bed No, Mobile.
    EXPECT_EQ(keys(findPatients(db(), admittedPatientsForBook(), {"", "", "b-"})), (QList<qint64>{103, 101}));
    // Both Anil and asha devi begin with "a", but Anil's mobile is Null and fails the second
    // filter.
    EXPECT_EQ(keys(findPatients(db(), admittedPatientsForBook(), {"a", "", "", "91"})), (QList<qint64>{102}));
    EXPECT_EQ(findPatients(db(), admittedPatientsForBook(), {"anil"})[0].cells, (QStringList{"Anil", "", "", "", "B-2"}));
}

// Compares hits for prefixes whose case folding goes beyond ASCII, then asks the engine which
// index it uses.
TEST_F(PatientSearchTest, TypedPrefixesFindTheSameRowsThroughTheFoldedIndexAsWithout) {
    // Case folded beyond A to Z (É/é, Σ/σ/ς, the Kelvin sign folds to k), a stray byte, a number column.
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, VchNo, PatientName) VALUES"
                             " (21, 'OPD Entry', '2025-06-05', 120, ?), (22, 'OPD Entry', '2025-06-05', 121, ?),"
                             " (23, 'OPD Entry', '2025-06-05', 13, ?), (24, 'OPD Entry', '2025-06-05', 9, ?),"
                             " (25, 'OPD Entry', '2025-06-05', 91, CAST(X'C3A96C6CFF' AS TEXT))"),
              {QStringLiteral("Éva"), QStringLiteral("ΣΟΦΙΑ"), QString(QChar(0x212A)) + QStringLiteral("iran"), QStringLiteral("ςigma")});
    // Numbers are matched as text but sorted as numbers: "1" finds 13, 120 and 121, in that order,
    // which are visits 23, 21 and 22. Likewise "9" finds 9 before 91. The last case types the
    // highest code point there is, above which no character remains to end a range.
    const struct {
        QStringList typed;  // the admission's boxes: Name, Patient No.
        QList<qint64> expected;
    } cases[] = {
        {{"éV"}, {21}},
        {{"é"}, {25, 21}},
        {{"ÉLL"}, {25}},
        {{"σοφ"}, {22}},
        {{"σ"}, {24, 22}},
        {{"KI"}, {23}},
        {{"", "12"}, {21, 22}},
        {{"", "9"}, {24, 25}},
        {{"", "1"}, {23, 21, 22}},
        {{"\U0010FFFF"}, {}},
    };
    for (const auto& c : cases) {
        QList<qint64> found;
        // Keeps to the visits added by this test, so that the expected lists do not depend on the
        // fixture's visits 1 to 4.
        for (qint64 key : keys(findPatients(db(), opdVisitsForAdmission(), c.typed)))
            if (key > 20) found << key;
        EXPECT_EQ(found, c.expected) << c.typed.join(QLatin1Char('|')).toStdString();
    }

    // A rare prefix reads through its folded index; the plan names it.
    Recordset plan = db().query(QStringLiteral("EXPLAIN QUERY PLAN SELECT VoucherID FROM Voucher WHERE TransactionType = ? AND ") +
                                    foldedPrefixRange(QStringLiteral("PatientName"), QStringLiteral("ev")).sql +
                                    QStringLiteral(" ORDER BY EntryDate, VchNo, VoucherID"),
                                {QStringLiteral("OPD Entry"), QStringLiteral("ev"), QStringLiteral("ew")});
    // The bound values "ev" and "ew" are the ends of the range: raising the last letter by one
    // takes in the texts that begin with "ev". SQLite reports a plan in one or more rows, so their
    // details are joined before the index name is looked for.
    QString details;
    while (plan.next()) details += plan.text(QStringLiteral("detail")) + QLatin1Char(';');
    // The index is checked by name, so renaming it in the schema means changing this line too.
    EXPECT_TRUE(details.contains(QStringLiteral("ix_Voucher_TransactionType_PatientName_namefold"))) << details.toStdString();
}

TEST_F(PatientSearchTest, APrefixManyVisitsShareListsItsFirstPageInDateOrder) {
    // More matches than the folded index is worth reading: the list's own order finds the page.
    {
        // One transaction for the whole batch; otherwise SQLite would commit each insert by
        // itself, which is slow. It is committed before the search below runs.
        Transaction tx(db());
        // Even numbers fall on the first of August and odd ones on the second, so the order by
        // date differs from the order by id.
        for (int i = 0; i < 2100; ++i)
            visit(5000 + i, i % 2 ? "2025-08-02" : "2025-08-01", i, "R", qPrintable(QStringLiteral("Rama %1").arg(i)), {}, {}, {}, {}, {});
        tx.commit();
    }
    // The last argument is the page: from row 0, at most 3 rows.
    const auto hits = findPatients(db(), opdVisitsForBill(), {"", "rama"}, {0, 3});
    // The first date holds the numbers 0, 2, 4 and so on, which are ids 5000, 5002 and 5004.
    // Taking the first three matches by id would give 5001 second.
    EXPECT_EQ(keys(hits), (QList<qint64>{5000, 5002, 5004}));
    // One visit among 2100 fits this prefix: number 2099, whose id is 5000 + 2099 = 7099.
    EXPECT_EQ(keys(findPatients(db(), opdVisitsForBill(), {"", "RAMA 2099"})), (QList<qint64>{7099}));
}

TEST_F(PatientSearchTest, PanelNarrowsAsTypedAndPicksByKeys) {
    // The panel is a child of this widget and is destroyed with it, so the plain new below needs
    // no delete.
    QWidget host;
    host.resize(700, 400);
    auto* panel = new PatientSearchPanel(db(), QStringLiteral("fraSearch"), QStringLiteral("PATIENT RECORD"),
                                         {{QStringLiteral("txtSearch(0)"), QStringLiteral("Patient ID")},
                                          {QStringLiteral("txtSearch(1)"), QStringLiteral("Patient Name")},
                                          {QStringLiteral("txtSearch(2)"), QStringLiteral("Gurdian Name")},
                                          {QStringLiteral("txtSearch(3)"), QStringLiteral("Mobile No.")}},
                                         {{QStringLiteral("Date"), 1200}, {QStringLiteral("Patient ID"), 1000, Qt::AlignCenter}},
                                         &host);
    // A single mode without an option button or headings of its own; the constructor's headings
    // stay.
    panel->addMode({{}, {}, opdVisitsForBill(), {}});
    panel->resize(680, 380);
    // Connected before any key is sent, so that no signal is missed.
    QSignalSpy picked(panel, &PatientSearchPanel::picked);
    ScreenDriver d(&host);
    ASSERT_TRUE(d.active());
    EXPECT_FALSE(panel->isVisible());
    panel->open();
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch(0)")));
    EXPECT_EQ(panel->list()->topLevelItemCount(), 0);  // nothing listed before something is typed
    // Return in a box moves on to the next box.
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch(1)")));
    // Asha and asha b both fit, and so they do after the "h".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("as"));
    EXPECT_EQ(panel->list()->topLevelItemCount(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
    EXPECT_EQ(panel->list()->topLevelItemCount(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    // The space counts as part of the prefix: "asha " fits asha b but no longer Asha.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(panel->list()->topLevelItemCount(), 1);
    // Column 0 holds the key, so the headings given to the constructor start at column 1 and the
    // patient id stands in column 2.
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(2), QStringLiteral("P-2"));
    // Takes off the space, the "a" and the "h", which leaves "as" and brings both rows back.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(panel->list()->topLevelItemCount(), 2);
    for (int i = 0; i < 3; ++i) d.press(Qt::Key_Return);  // 1 -> 2 -> 3 -> back to 0
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch(0)")));
    d.press(Qt::Key_Down);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LvSearch")));
    // The rows are visit 2, then visit 1. Down moves from the first to the second and Return picks
    // it, hence key 1 below.
    d.press(Qt::Key_Down);
    d.press(Qt::Key_Return);
    ASSERT_EQ(picked.size(), 1);
    // The signal carries the key first and the voucher kind second.
    EXPECT_EQ(picked[0][0].toLongLong(), 1);
    EXPECT_EQ(picked[0][1].toString(), QStringLiteral("OPD Entry"));

    // The title closes it; opening again keeps the texts and rows of the last search.
    QTest::mouseClick(panel->titleLabel(), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    panel->toggle();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->box(1)->text(), QStringLiteral("as"));
    EXPECT_EQ(panel->list()->topLevelItemCount(), 2);
    // Leaves a picture to look at; the result of save() is not checked, so the test does not
    // depend on it.
    panel->grab().save(QStringLiteral("/tmp/clinic_PatientSearchPanel.png"));
}

TEST_F(PatientSearchTest, AKeystrokeListsTheFirstRowsAndScrollingBringsTheRestInOrder) {
    {
        // The visits share one date and are numbered 0 to 249, so the search's order is the order
        // of their ids, 1000 to 1249.
        Transaction tx(db());
        for (int i = 0; i < 250; ++i)
            visit(1000 + i, "2025-07-01", i, "Q", qPrintable(QStringLiteral("Ravi %1").arg(i)), {}, {}, {}, {}, {});
        tx.commit();
    }
    const int page = PatientSearchPanel::kPageRows;
    // The 4 are the fixture's visits. The steps below need two full pages with more to follow; a
    // page of 127 rows would stop the test here, as 2 * 127 = 254 is not below 254.
    ASSERT_LT(2 * page, 250 + 4);
    QWidget host;
    host.resize(900, 500);
    auto* panel = new PatientSearchPanel(db(), QStringLiteral("fraSearch"), QStringLiteral("PATIENT RECORD"),
                                         {{QStringLiteral("txtSearch(0)"), QStringLiteral("Patient ID")},
                                          {QStringLiteral("txtSearch(1)"), QStringLiteral("Patient Name")}},
                                         {{QStringLiteral("Date"), 1200}, {QStringLiteral("Patient ID"), 1000}}, &host);
    panel->addMode({{}, {}, opdVisitsForBill(), {}});
    ScreenDriver d(&host);
    ASSERT_TRUE(d.active());
    panel->open();
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch(0)")));
    // Reads the keys from column 0, in the order shown.
    const auto listed = [&] {
        QList<qint64> out;
        for (int i = 0; i < panel->list()->topLevelItemCount(); ++i) out << panel->list()->topLevelItem(i)->text(0).toLongLong();
        return out;
    };

    ASSERT_TRUE(d.type(QStringLiteral("txtSearch(0)"), QStringLiteral("q")));
    EXPECT_EQ(panel->list()->topLevelItemCount(), page);
    EXPECT_FALSE(panel->allListed());
    // Down on the last row listed reads the next page and moves onto it.
    d.press(Qt::Key_Down);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LvSearch")));
    // Jumps to the last row read so far, where the next Down has to fetch before it can move.
    panel->list()->setCurrentItem(panel->list()->topLevelItem(page - 1));
    d.press(Qt::Key_Down);
    EXPECT_EQ(panel->list()->topLevelItemCount(), 2 * page);
    // Rows count from 0, so item number page is the first row of the second page.
    EXPECT_EQ(panel->list()->currentItem(), panel->list()->topLevelItem(page));
    // The scroll bar at its end reads the rest: every hit once, in the search's order.
    QApplication::processEvents();  // the list lays out its new rows
    // The maximum is valid only after the layout of the new rows; taken earlier it would still
    // belong to the shorter list.
    QScrollBar* bar = panel->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_TRUE(panel->allListed());
    // Compared with the same search made without pages, which shows that no row is lost or
    // repeated where pages meet.
    EXPECT_EQ(listed(), keys(findPatients(db(), opdVisitsForBill(), {"q"})));
    EXPECT_EQ(listed().size(), 250);

    // The next keystroke starts its own list from the first rows.
    d.press(Qt::Key_Home);
    // Box 0 still holds "q", so both texts filter from here on.
    panel->box(1)->setText(QStringLiteral("ravi 1"));
    EXPECT_EQ(listed(), keys(findPatients(db(), opdVisitsForBill(), {"q", "ravi 1"}, {0, page})));
    // The prefix fits 1, 10 to 19 and 100 to 199, which is 111 visits and more than one page.
    EXPECT_FALSE(panel->allListed());
    panel->box(1)->setText(QStringLiteral("ravi 24"));
    // The prefix fits 24 and 240 to 249. These 11 rows fit on one page, so the list is complete at
    // once.
    EXPECT_EQ(listed(), (QList<qint64>{1024, 1240, 1241, 1242, 1243, 1244, 1245, 1246, 1247, 1248, 1249}));
    EXPECT_TRUE(panel->allListed());
}

// The mode chosen when a box changes decides the rows; rows already listed keep the source they
// came from.
TEST_F(PatientSearchTest, ModesChooseTheirSourceAndHeadersAndEachRowKeepsItsKind) {
    QWidget host;
    auto* panel = new PatientSearchPanel(db(), QStringLiteral("fraSearch"), QStringLiteral("SEARCH PATIENT NAME"),
                                         {{QStringLiteral("txtSearch"), QStringLiteral("Name")}},
                                         {{QStringLiteral("Name"), 3200}, {QStringLiteral("Adm. No."), 1000}}, &host);
    // The first mode added is the one in force until another option is checked.
    panel->addMode({QStringLiteral("optOPD"), QStringLiteral("Search O.P.D Entry Record"), opdVisitsForAdmission(),
                    {QStringLiteral("Date"), QStringLiteral("Vch No")}});
    panel->addMode({QStringLiteral("optIPD"), QStringLiteral("Search Patient Entry Record"), admittedPatientsForAdmission(),
                    {QStringLiteral("Name"), QStringLiteral("Adm. No.")}});
    // Setting the text starts the search just as typing does.
    panel->box(0)->setText(QStringLiteral("a"));
    EXPECT_EQ(panel->list()->headerItem()->text(2), QStringLiteral("Vch No"));
    ASSERT_EQ(panel->list()->topLevelItemCount(), 2);  // the visits of Asha and asha b
    // Switching the option alone keeps the rows; the next change of a box lists the other mode.
    panel->findChild<QRadioButton*>(QStringLiteral("optIPD"))->setChecked(true);
    EXPECT_EQ(panel->list()->topLevelItemCount(), 2);
    QSignalSpy picked(panel, &PatientSearchPanel::picked);
    panel->list()->setCurrentItem(panel->list()->topLevelItem(0));
    // Picks the current row without a key press. The option is already on patients, while the row
    // still comes from the visits.
    panel->pick();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][1].toString(), QStringLiteral("OPD Entry"));  // a visit row stays a visit row
    // The box already holds this text, so QLineEdit signals no change and nothing is searched. The
    // next line is the real change.
    panel->box(0)->setText(QStringLiteral("a"));
    panel->box(0)->setText(QStringLiteral("an"));
    EXPECT_EQ(panel->list()->headerItem()->text(2), QStringLiteral("Adm. No."));
    // Of the patients in group 56, Anil alone begins with "an".
    ASSERT_EQ(panel->list()->topLevelItemCount(), 1);
    panel->list()->setCurrentItem(panel->list()->topLevelItem(0));
    panel->pick();
    // Entry 1 is the second signal, as the first pick above is still in the spy.
    EXPECT_EQ(picked[1][0].toLongLong(), 103);
    EXPECT_TRUE(picked[1][1].toString().isEmpty());
}

} // namespace
