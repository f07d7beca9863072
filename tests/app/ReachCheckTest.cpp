// The reach check run by ./test, on a small tree of its own: a primitive outside its home fails it,
// named; its home, a named exception, comments and strings do not; a rule whose plant misses a marked
// line or finds an unmarked one fails whatever the tree holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <tuple>
#include <utility>

namespace {

// Each instance lays out a fresh tree in its own temporary folder, and as built that tree passes
// the check. A test then overwrites one or two files through write() and calls run(), so a changed
// result comes from what the test wrote.
struct ReachTree {
    QTemporaryDir dir;

    ReachTree() {
        QDir().mkpath(dir.filePath(QStringLiteral("scripts/reach")));
        // The real script runs from a copy inside the tree. run() gives it no argument and no
        // working directory, so its own place is what ties it to this tree rather than to the
        // project's sources.
        QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/scripts/check-reach"), dir.filePath(QStringLiteral("scripts/check-reach")));
        // The match takes any fopen call; the unless line spares one whose mode is exactly "r".
        // The closing quote must follow the r, so fopen(b, "r+") is still found.
        write("scripts/reach/raw.rule",
              "why: a raw write bypasses the writer\n"
              "match: \\bfopen\\s*\\(\n"
              "unless: fopen\\s*\\([^,]*,\\s*\"r\"\\s*\\)\n"
              "home: src/platform/Writer.cpp\n"
              "except: src/tools/Old.cpp -- the old tool writes its own log\n");
        write("scripts/reach/raw.plant",
              "void f() {\n"
              "    FILE* a = fopen(name,\n"
              "                    \"w\"); // must fail\n"
              "    // fopen(name, \"w\") in a comment\n"
              "    FILE* b = fopen(name, \"r\");\n"
              "}\n");
        write("src/platform/Writer.cpp", "void w() { fopen(n, \"w\"); }\n");
        write("src/tools/Old.cpp", "void o() { fopen(n, \"a\"); }\n");
        // Two near misses, a commented write and a real read. Tests that need a finding replace
        // this file, which is neither the rule's home nor its exception.
        write("src/opd/Visit.cpp", "/* fopen(n, \"w\") */\nvoid v() { fopen(n, \"r\"); }\n");
    }

    // Takes a path relative to the tree, makes its folders and truncates, so a second write to the
    // same path replaces the first. It must return void for ASSERT_TRUE to compile, and a failed
    // open leaves only this function: the caller goes on.
    void write(const char* path, const char* text) {
        const QString full = dir.filePath(QString::fromUtf8(path));
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Gives the exit code and the output, standard output first and then standard error, so a test
    // finds a message whichever stream carries it. The wait comes first because the exit code
    // means nothing until the process has ended. EXPECT_TRUE is used since ASSERT_TRUE cannot
    // stand in a function that returns a value.
    std::pair<int, QString> run() {
        QProcess p;
        p.start(QStringLiteral("python3"), {dir.filePath(QStringLiteral("scripts/check-reach"))});
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    }
};

} // namespace

TEST(ReachCheck, HomesExceptionsCommentsAndStringsPassAndTheExceptionIsPrinted) {
    ReachTree tree;
    const auto [code, out] = tree.run();
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("excepted src/tools/Old.cpp: the old tool writes its own log"))) << out.toStdString();
}

TEST(ReachCheck, APrimitiveOutsideItsHomeFailsNamingFileLineAndRule) {
    ReachTree tree;
    tree.write("src/opd/Visit.cpp", "void v() {\n  int x = 1;\n  FILE* f = fopen(path,\n \"w\");\n}\n");
    const auto [code, out] = tree.run();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("src/opd/Visit.cpp:3: raw: a raw write bypasses the writer"))) << out.toStdString();
}

TEST(ReachCheck, ALiteralIsReadUnlessTheRuleDropsIt) {
    ReachTree tree;
    tree.write("src/opd/Visit.cpp", "void v() { puts(\"no fopen(x) here; {\"); }\n");
    auto [code, out] = tree.run();
    EXPECT_EQ(code, 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("src/opd/Visit.cpp:1: raw"))) << out.toStdString();
    // With strings dropped, a literal is matched as "", so the unless line has to spare "" where
    // the default rule spares "r".
    tree.write("scripts/reach/raw.rule",
               "why: a raw write bypasses the writer\n"
               "strings: drop\n"
               "match: \\bfopen\\s*\\(\n"
               "unless: fopen\\s*\\([^,]*,\\s*\"\"\\s*\\)\n"
               "home: src/platform/Writer.cpp\n"
               "except: src/tools/Old.cpp -- the old tool writes its own log\n");
    // The plant changes with the rule: the default one marks a "w" call, which would now read as
    // "" and be spared, a missed mark. Here f() passes a variable and is found, while g() passes a
    // literal and is spared.
    tree.write("scripts/reach/raw.plant", "void f() { fopen(a, w); } // must fail\nvoid g() { fopen(a, \"w\"); }\n");
    // Assigns to the earlier bindings, which is why they are not declared const.
    std::tie(code, out) = tree.run();
    EXPECT_EQ(code, 0) << out.toStdString();
}

TEST(ReachCheck, APlantThatMissesOrOverreachesFailsTheCheck) {
    struct Case {
        const char* plant;
        const char* said;
    } cases[] = {
        // The rule no longer finds its marked line.
        {"void f() { FILE* a = fopen(name, \"r\"); } // must fail\n", "marked but the rule misses it"},
        // A safe near-miss the rule wrongly finds.
        {"void f() {\n fopen(a, \"w\"); // must fail\n fopen(b, \"r+\");\n}\n", "line 3 is found but not marked"},
        // Nothing marked proves nothing.
        {"void f() { fopen(a, \"w\"); }\n", "marks no line"},
    };
    for (const Case& c : cases) {
        ReachTree tree;
        tree.write("scripts/reach/raw.plant", c.plant);
        const auto [code, out] = tree.run();
        EXPECT_EQ(code, 1) << c.plant;
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.said))) << c.plant << "\n" << out.toStdString();
    }
}

// The names rule finds an equality, IN or LIKE on any column the catalogue declares case-blind, read
// from the catalogue itself. Each of its named exceptions spares only the comparison it names at its
// place: the excepted statement passes there, and a name compared in that same place still fails.
TEST(ReachCheck, TheNamesRulesExceptionsSpareOnlyTheirOwnComparison) {
    // Each planted statement keeps the column its exception spares and adds a comparison of
    // another one, or, for VendorSecret, compares a different column at that place.
    const struct {
        const char* path;
        const char* excepted;  // a statement the exception spares there
        const char* planted;   // a case-blind comparison of a name planted at the same place
    } cases[] = {
        {"src/opd/Visits.cpp", "q(\"SELECT 1 FROM Voucher WHERE TransactionType = ? AND EntryDate = ? AND Status IN (?)\");",
         "q(\"SELECT 1 FROM Voucher WHERE TransactionType = ? AND SaleTypeName = ?\");"},
        {"src/opd/OpdVisit.cpp", "q(\"SELECT PatientID FROM Patient WHERE PatientID1 = ?\");",
         "q(\"SELECT PatientID FROM Patient WHERE PatientID1 = ? AND PatientName = ?\");"},
        {"src/ipd/Admission.cpp", "q(\"DELETE FROM Barcode WHERE ItemID = ? AND OT2 = ?\");",
         "q(\"SELECT 1 FROM Barcode b JOIN Account a ON a.AccountID = b.ItemID WHERE b.OT2 = ? AND a.AccountName = ?\");"},
        {"src/clinic/Series.cpp", "q(\"SELECT * FROM SaleType WHERE OT1 IN ('Both', 'OPD')\");",
         "q(\"SELECT * FROM SaleType WHERE OT1 IN ('Both', 'OPD') AND SaleTypeName = ?\");"},
        {"src/accounts/DepreciationPosting.cpp", "q(\"SELECT 1 FROM Ledger WHERE AccountID = ? AND OT5 = ?\");",
         "q(\"SELECT 1 FROM Ledger WHERE OT5 = ? AND AccountName = ?\");"},
        {"src/reports/CumulativeInterest.cpp", "q(\"SELECT 1 FROM Ledger WHERE AccountID = ? AND ShortNarration = ?\");",
         "q(\"SELECT 1 FROM Ledger WHERE ShortNarration = ? AND AccountName = ?\");"},
        {"src/messaging/SmsTemplates.cpp", "q(\"SELECT * FROM BillSundry WHERE BillSundryName = ?\");",
         "q(\"SELECT * FROM BillSundry WHERE BillSundryName = ? AND AccountName = ?\");"},
        {"src/printing/BillSending.cpp", "q(\"SELECT Value FROM VendorSecret WHERE Name = ?\");",
         "q(\"SELECT Value FROM VendorSecret WHERE Value = ?\");"},
        {"src/books/MonthTotals.cpp", "k(\"AccountID = %1 AND Month = %2 AND Book = %3\");",
         "k(\"SELECT 1 FROM Ref WHERE Month = %2 AND AccountName = %3\");"},
        {"src/reports/AccountStatement.cpp", "q(\"SELECT 1 FROM Ref r JOIN Ref a ON a.RefNo = r.RefNo WHERE r.DC = 'D'\");",
         "q(\"SELECT 1 FROM Ref r WHERE r.DC = 'D' AND r.AccountName = ?\");"},
        {"src/accounts/BankEntry.cpp", "q(\"SELECT 1 FROM ChequeStatus WHERE ChequeBookID = ? AND ChequeNumber = ?\");",
         "q(\"SELECT 1 FROM ChequeStatus WHERE ChequeNumber = ? AND BookName = ?\");"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ReachTree tree;
        // The real rule, its plant and the catalogue join the raw rule already in the tree. Their
        // folders are made first because QFile::copy does not create them.
        for (const char* f : {"scripts/reach/names-rule.rule", "scripts/reach/names-rule.plant", "src/company/SchemaTables.cpp"}) {
            const QString to = tree.dir.filePath(QString::fromLatin1(f));
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/") + QString::fromLatin1(f), to));
        }
        const QByteArray excepted = QByteArray("void e() {\n    ") + c.excepted + "\n}\n";
        tree.write(c.path, excepted.constData());
        auto [code, out] = tree.run();
        EXPECT_EQ(code, 0) << out.toStdString();
        tree.write(c.path, (excepted + "void p() {\n    " + c.planted + "\n}\n").constData());
        std::tie(code, out) = tree.run();
        EXPECT_EQ(code, 1) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("%1:5: names-rule").arg(QLatin1String(c.path)))) << out.toStdString();
    }
}
