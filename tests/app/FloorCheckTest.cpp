// The floor check run by ./test, on a small tree of its own: an include up a floor and areas of one
// floor that include each other fail it, each named; a tree that keeps its floors passes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

namespace {

struct FloorTree {
    QTemporaryDir dir;

    FloorTree() {
        QDir().mkpath(dir.filePath(QStringLiteral("scripts")));
        QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/scripts/check-floors"), dir.filePath(QStringLiteral("scripts/check-floors")));
        // The tree every case starts from keeps its floors.
        write("src/platform/Money.h", {});
        write("src/common/Globals.h", {"#include \"platform/Money.h\""});
        write("src/accounts/Posting.h", {"#include <common/Globals.h>", "#include <QString>"});
        write("src/printing/Staging.h", {"#include \"accounts/Posting.h\""});
        write("src/opd/OpdVisit.cpp", {"#include \"printing/Staging.h\""});
    }

    void write(const char* path, std::initializer_list<const char*> includes) {
        const QString full = dir.filePath(QString::fromUtf8(path));
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#pragma once\n");
        for (const char* line : includes) f.write(QByteArray(line) + "\n");
    }

    // The check's exit code and what it printed.
    std::pair<int, QString> run() {
        QProcess p;
        p.start(QStringLiteral("bash"), {dir.filePath(QStringLiteral("scripts/check-floors"))});
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    }
};

} // namespace

TEST(FloorCheck, ATreeThatKeepsItsFloorsPasses) {
    FloorTree tree;
    const auto [code, out] = tree.run();
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.isEmpty()) << out.toStdString();
}

TEST(FloorCheck, AnIncludeUpAFloorFailsNamingTheFile) {
    FloorTree tree;
    tree.write("src/common/Globals.h", {"#include <accounts/Posting.h>"});
    const auto [code, out] = tree.run();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("src/common/Globals.h includes accounts/Posting.h"))) << out.toStdString();
}

TEST(FloorCheck, AreasOfOneFloorIncludingEachOtherFailNamingEveryStep) {
    FloorTree tree;
    // messaging -> accounts -> printing -> messaging, through both kinds of include.
    tree.write("src/messaging/SmsLog.cpp", {"#include <accounts/Posting.h>"});
    tree.write("src/printing/Staging.cpp", {"#include \"messaging/Gateway.h\""});
    tree.write("src/accounts/Posting.cpp", {"#include \"printing/Staging.h\""});
    const auto [code, out] = tree.run();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("areas accounts, messaging, printing include each other"))) << out.toStdString();
    for (const char* step : {"src/messaging/SmsLog.cpp includes accounts/Posting.h",
                             "src/printing/Staging.cpp includes messaging/Gateway.h",
                             "src/accounts/Posting.cpp includes printing/Staging.h"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(step))) << step << "\n" << out.toStdString();
}

TEST(FloorCheck, TheBooksFolderStandsBelowTheOtherServicesOfItsFloor) {
    FloorTree tree;
    // The engine reads the platform and two plain headers of common; the repairs and the screens of
    // both company and accounts use it.
    tree.write("src/books/FinancialYear.h", {"#include \"platform/Money.h\""});
    tree.write("src/books/Posting.cpp", {"#include \"books/FinancialYear.h\"", "#include \"common/Globals.h\""});
    tree.write("src/company/RepairActions.cpp", {"#include \"books/BookRules.h\""});
    tree.write("src/accounts/frmOpeningBalances.cpp", {"#include \"company/CompanyFiles.h\"", "#include \"books/Posting.h\""});
    {
        const auto [code, out] = tree.run();
        EXPECT_EQ(code, 0) << out.toStdString();
    }
    // The engine reaching a service above it fails, as an include up a floor.
    tree.write("src/books/MonthTotals.cpp", {"#include \"accounts/VoucherEntry.h\""});
    const auto [code, out] = tree.run();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("src/books/MonthTotals.cpp includes accounts/VoucherEntry.h"))) << out.toStdString();
}

TEST(FloorCheck, TwoFoldersIncludingEachOtherFailNamingBothSteps) {
    FloorTree tree;
    // accounts already reads company; company reading accounts back closes the pair.
    tree.write("src/accounts/frmOpeningBalances.cpp", {"#include \"company/CompanyFiles.h\""});
    tree.write("src/company/Rollover.cpp", {"#include \"accounts/VoucherEntry.h\""});
    const auto [code, out] = tree.run();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("areas accounts, company include each other"))) << out.toStdString();
    for (const char* step : {"src/company/Rollover.cpp includes accounts/VoucherEntry.h",
                             "src/accounts/frmOpeningBalances.cpp includes company/CompanyFiles.h"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(step))) << step << "\n" << out.toStdString();
}
