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

struct ReachTree {
    QTemporaryDir dir;

    ReachTree() {
        QDir().mkpath(dir.filePath(QStringLiteral("scripts/reach")));
        QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/scripts/check-reach"), dir.filePath(QStringLiteral("scripts/check-reach")));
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
        write("src/opd/Visit.cpp", "/* fopen(n, \"w\") */\nvoid v() { fopen(n, \"r\"); }\n");
    }

    void write(const char* path, const char* text) {
        const QString full = dir.filePath(QString::fromUtf8(path));
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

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
    tree.write("scripts/reach/raw.rule",
               "why: a raw write bypasses the writer\n"
               "strings: drop\n"
               "match: \\bfopen\\s*\\(\n"
               "unless: fopen\\s*\\([^,]*,\\s*\"\"\\s*\\)\n"
               "home: src/platform/Writer.cpp\n"
               "except: src/tools/Old.cpp -- the old tool writes its own log\n");
    tree.write("scripts/reach/raw.plant", "void f() { fopen(a, w); } // must fail\nvoid g() { fopen(a, \"w\"); }\n");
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
