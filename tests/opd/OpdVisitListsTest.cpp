/*
 * Checks the lists, patient searches and register staging that read saved OPD visits. The tests
 * write visits through saveOpdVisit, in places alter the stored rows with direct SQL, then call a
 * list function and compare the names it returns, in order. The filters share one matching rule:
 * typed text is a prefix, letter case is ignored, % and _ are ordinary characters, and * and ? are
 * the wildcards. Staging is checked by reading back the table it fills in a second database.
 */
#include "Books.h"
#include "OpdFixture.h"

#include "opd/OpdVisitLists.h"
#include "common/SharedRoutines.h"
#include "opd/OpdVisitSlip.h"

using namespace vantrel;

namespace {

class OpdVisitListsTest : public OpdFixture {
protected:
    // The series goes in by name with id 0, so the save has to find it. The returned voucher id
    // lets a test alter that row afterwards.
    qint64 save(const QString& name, const QString& series, const QDate& date, const QString& doctor = QStringLiteral("Dr. Rao"),
                const QString& discount = {}) {
        OpdVisit v = visit(name);
        v.series = RowPick{0, series};
        v.date = date;
        v.doctorName = doctor;
        v.discount = discount;
        return saveOpdVisit(db(), v, desk()).voucherId;
    }
    // A Null name turns into an empty QString here, which is what the unfiltered case expects for
    // the visit stripped of its names.
    static QStringList names(const OpdVisitList& rows) {
        QStringList out;
        for (const OpdVisitRow& r : rows) out << r.patientName.toString();
        return out;
    }
};

TEST_F(OpdVisitListsTest, DayListFiltersArePrefixesAndAnEmptyFilterHidesNothing) {
    const QDate day(2025, 6, 1);
    // The series number their visits apart: on this day General gives OPD numbers 1, 2 and 3 to
    // Asha, Ba%r_ and Zed, and Special gives 1 to Anil.
    save(QStringLiteral("Asha"), QStringLiteral("General"), day);
    // Anil has no doctor, so the doctor filter must drop him.
    save(QStringLiteral("Anil"), QStringLiteral("Special"), day, QString(), QStringLiteral("100"));
    save(QStringLiteral("Ba%r_"), QStringLiteral("General"), day);
    save(QStringLiteral("Asha"), QStringLiteral("General"), day.addDays(1));
    // A visit written with Null names must still be listed without filters.
    const qint64 bare = save(QStringLiteral("Zed"), QStringLiteral("General"), day);
    // saveOpdVisit refuses an empty patient name, so the Nulls can be put in only after the save.
    db().exec(QStringLiteral("UPDATE Voucher SET DoctorName = NULL, PatientName = NULL WHERE VoucherID = ?"), {bare});

    struct Case { OpdListFilter filter; QStringList want; };
    // The filter is filled by position: patient name, OPD number, doctor, series. OPD number 2
    // with series General leaves Ba%r_ alone; % by itself finds nothing because no name starts
    // with that character; ? stands for one character, so A?i fits Anil and not Asha.
    const Case cases[] = {
        {{}, {QStringLiteral("Asha"), QStringLiteral("Anil"), QStringLiteral("Ba%r_"), QString()}},
        {{QStringLiteral("a"), {}, {}, {}, {}}, {QStringLiteral("Asha"), QStringLiteral("Anil")}},
        {{QStringLiteral("Ba%"), {}, {}, {}, {}}, {QStringLiteral("Ba%r_")}},
        {{QStringLiteral("%"), {}, {}, {}, {}}, {}},
        {{{}, {}, QStringLiteral("Dr"), {}, {}}, {QStringLiteral("Asha"), QStringLiteral("Ba%r_")}},
        {{{}, {}, {}, QStringLiteral("Spe"), {}}, {QStringLiteral("Anil")}},
        {{{}, QStringLiteral("2"), {}, QStringLiteral("General"), {}}, {QStringLiteral("Ba%r_")}},
        {{QStringLiteral("O'"), {}, {}, {}, {}}, {}},
        {{QStringLiteral("*sh"), {}, {}, {}, {}}, {QStringLiteral("Asha")}},  // "*" typed finds the text anywhere
        {{QStringLiteral("A?i"), {}, {}, {}, {}}, {QStringLiteral("Anil")}},
    };
    for (const Case& c : cases) {
        const auto rows = opdDayVisits(db(), day, c.filter);
        EXPECT_EQ(names(rows), c.want) << c.filter.patientName.value_or(QString()).toStdString() << "|"
                                       << c.filter.opdNo.value_or(QString()).toStdString() << "|"
                                       << c.filter.doctor.value_or(QString()).toStdString() << "|"
                                       << c.filter.series.value_or(QString()).toStdString();
    }
    // Four visits of 200 less Anil's discount of 100 make 700.00, which is 70000 paise. Asha's
    // visit of the next day must stay out.
    EXPECT_EQ(totalCollection(opdDayVisits(db(), day)), money::Amount::fromPaise(70000));
}

TEST_F(OpdVisitListsTest, RecallTakesThePatientAsRegisteredAtTheFirstVisit) {
    OpdVisit v = visit(QStringLiteral("Meera"));
    v.city = QStringLiteral("Nashik");
    v.title = QStringLiteral("Ms.");
    const SavedVisit s = saveOpdVisit(db(), v, desk());
    OpdVisit later = visit(QStringLiteral("Meera K"));
    // With takePatientId off, the visit is saved under the number and ID given here, so it is a
    // second visit of the same patient under another name and city.
    later.takePatientId = false;
    later.patientId = s.patientId;
    later.patientId1 = s.patientId1;
    later.city = QStringLiteral("Pune");
    later.date = QDate(2025, 6, 3);
    saveOpdVisit(db(), later, desk());

    for (const std::optional<OpdVisit>& p : {recallPatient(db(), s.patientId1), recallPatientById(db(), s.patientId)}) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->patientName, QStringLiteral("Meera"));
        EXPECT_EQ(p->city, QStringLiteral("Nashik"));
        EXPECT_EQ(p->patientId, s.patientId);
        EXPECT_EQ(p->patientId1, s.patientId1);
        EXPECT_TRUE(p->title.isEmpty());  // only who the patient is
        EXPECT_TRUE(p->vchNo.isEmpty());
    }
    EXPECT_FALSE(recallPatient(db(), QStringLiteral("nobody")));
    EXPECT_FALSE(recallPatient(db(), s.patientId1.left(0)));
}

TEST_F(OpdVisitListsTest, RegisterSearchesTwoChosenColumnsAndStagesItsLinesAsListed) {
    const auto visitIn = [&](const char* name, const char* city, const QDate& date) {
        OpdVisit v = visit(QLatin1String(name));
        v.city = QLatin1String(city);
        v.mobile = QStringLiteral("98%1").arg(QLatin1String(name).size());
        v.date = date;
        return saveOpdVisit(db(), v, desk()).voucherId;
    };
    const qint64 asha = visitIn("Asha", "Pune", {2025, 6, 1});
    visitIn("Anil", "Nashik", {2025, 6, 2});
    // July lies outside the period asked for, so Omar must not appear even where the city search
    // would fit him.
    visitIn("Omar", "Pune", {2025, 7, 1});
    struct Case { std::vector<std::pair<QString, QString>> searches; QStringList want; };
    // Both searches of a pair must hold, and one without text restricts nothing. PatientName "a"
    // fits Asha and Anil, and City "pu" then leaves Asha; VchNo 2 is Anil, the second visit of the
    // series.
    const Case cases[] = {
        {{{QStringLiteral("PatientName"), {}}, {QStringLiteral("City"), {}}}, {"Asha", "Anil"}},
        {{{QStringLiteral("PatientName"), QStringLiteral("a")}, {QStringLiteral("City"), QStringLiteral("pu")}}, {"Asha"}},
        {{{QStringLiteral("VchNo"), QStringLiteral("2")}, {QStringLiteral("City"), {}}}, {"Anil"}},
        {{{QStringLiteral("Series"), QStringLiteral("Gen")}, {QStringLiteral("AccountName"), QStringLiteral("Cash")}}, {"Asha", "Anil"}},
    };
    for (const Case& c : cases) {
        OpdListFilter f;
        f.searches = c.searches;
        EXPECT_EQ(names(opdVisits(db(), {2025, 6, 1}, {2025, 6, 30}, f)), c.want) << c.searches[0].second.toStdString();
    }
    // The column to search is given as text, so a text that is no column name must raise AppError
    // instead of returning a list.
    OpdListFilter bad;
    bad.searches = {{QStringLiteral("OT1; DROP TABLE Voucher"), QStringLiteral("x")}};
    EXPECT_THROW(opdVisits(db(), {2025, 6, 1}, {2025, 6, 30}, bad), AppError);

    const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(path, QStringLiteral("k"), DbKind::Register);
    Database reg = Database::open(path, QStringLiteral("k"));
    const std::vector<OpdVisitRegisterLine> lines = {
        {asha, "01-06-2025", "1", "General", "Asha", "", "984", "Female - 34", "Self", "Dr. Rao", money::Amount::fromPaise(20000), "", "Cash"},
        {999, "02-06-2025", "2", "General", "Gone", "", "", "", "", "Dr. Rao", money::Amount::fromPaise(123450), "", "Cash"}};
    EXPECT_EQ(stageOpdRegister(db(), reg, lines, {2025, 6, 1}, {2025, 6, 30}), 2);
    // 200.00 and 1234.50 add up to 1434.5, so N2 holds rupees and not paise.
    EXPECT_EQ(reg.scalar(QStringLiteral("SELECT SUM(N2) FROM Printing")).toDouble(), 1434.5);
    // N1 numbers the lines from 1 in the order given and T10 is the visit's city. No visit has the
    // id 999, so its city is Null, and IFNULL is needed because joining a Null with || would lose
    // that line's whole text.
    EXPECT_EQ(reg.scalar(QStringLiteral("SELECT group_concat(T4 || ':' || CAST(N1 AS INTEGER) || ':' || IFNULL(T10, '-')) FROM Printing")).toString(),
              QStringLiteral("Asha:1:Pune,Gone:2:-"));
    // The period is staged once, for every line.
    EXPECT_EQ(reg.scalar(QStringLiteral("SELECT T16 FROM temp.PrintingHeader")).toString(), QStringLiteral("From : 01-06-2025 To 30-06-2025"));

    // Each visit's city and mobile are found by its id alone: a visit re-dated since it was listed, on
    // a long list, still prints them.
    db().exec(QStringLiteral("UPDATE Voucher SET EntryDate = '2025-08-20' WHERE VoucherID = ?"), {asha});
    // These 1500 lines have ids that match no visit, and Asha comes after them with a visit now
    // dated in August, outside the June period passed in.
    std::vector<OpdVisitRegisterLine> many(1500, lines[1]);
    for (size_t i = 0; i < many.size(); ++i) many[i].voucherId = 100000 + qint64(i);
    many.push_back(lines[0]);
    EXPECT_EQ(stageOpdRegister(db(), reg, many, {2025, 6, 1}, {2025, 6, 30}), 1501);
    EXPECT_EQ(reg.scalar(QStringLiteral("SELECT T4 || ':' || T10 || ':' || T11 FROM Printing WHERE T10 IS NOT NULL")).toString(),
              QStringLiteral("Asha:Pune:984"));
}

TEST_F(OpdVisitListsTest, PatientSearchMatchesEveryGivenPrefix) {
    struct P { const char* name; const char* guardian; const char* mobile; };
    for (const P& p : {P{"Asha", "Ram", "98100"}, P{"Asha B", "Shyam", "98200"}, P{"Anil", "Ram", "97100"}}) {
        OpdVisit v = visit(QLatin1String(p.name));
        v.fatherName = QLatin1String(p.guardian);
        v.mobile = QLatin1String(p.mobile);
        saveOpdVisit(db(), v, desk());
    }
    auto names = [](const std::vector<PatientRow>& rows) {
        QStringList out;
        for (const PatientRow& r : rows) out << r.name;
        return out;
    };
    // The result is sorted by name and not by patient number: Anil comes first though saved last.
    EXPECT_EQ(names(searchPatients(db(), {})), (QStringList{"Anil", "Asha", "Asha B"}));
    EXPECT_EQ(names(searchPatients(db(), {QStringLiteral("as"), {}, {}, {}, {}})), (QStringList{"Asha", "Asha B"}));
    // Ram fits Asha and Anil, 98 fits Asha and Asha B, so the two together leave Asha.
    EXPECT_EQ(names(searchPatients(db(), {{}, QStringLiteral("Ram"), {}, QStringLiteral("98"), {}})), (QStringList{"Asha"}));
    EXPECT_EQ(names(searchPatients(db(), {{}, {}, {}, {}, QStringLiteral("3")})), (QStringList{"Anil"}));
    EXPECT_TRUE(searchPatients(db(), {QStringLiteral("_"), {}, {}, {}, {}}).empty());
    EXPECT_EQ(names(searchPatients(db(), {QStringLiteral("*b"), {}, {}, {}, {}})), (QStringList{"Asha B"}));
}

TEST_F(OpdVisitListsTest, VisitRegisterListsConsultationsDueInThePeriodOnly) {
    // Consultation rows as that screen leaves them; an OPD visit's own next date never counts.
    struct C { qint64 id; const char* due; const char* kind; const char* name; };
    // Due and Also Due fall on the first and last day of the period, so both ends count. Later is
    // past the end, and Visit has a fitting date but the wrong kind.
    for (const C& c : {C{1, "2025-06-10", "Patient Entry", "Due"}, C{2, "2025-06-20", "Patient Entry", "Later"},
                       C{3, "2025-06-10", "OPD Entry", "Visit"}, C{4, "2025-06-15", "Patient Entry", "Also Due"}})
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, DueDate, VchNo, TransactionType, PatientName, Age, Gender)"
                                 " VALUES (?, '2025-06-01', ?, ?, ?, ?, '34', 'Female')"),
                  {c.id, QLatin1String(c.due), c.id, QLatin1String(c.kind), QLatin1String(c.name)});
    const auto rows = visitsDue(db(), {2025, 6, 10}, {2025, 6, 15});
    QStringList names;
    for (const DueVisitRow& r : rows) names << r.patientName;
    EXPECT_EQ(names, (QStringList{"Due", "Also Due"}));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().ageSex, QStringLiteral("34/Female"));
}

} // namespace
