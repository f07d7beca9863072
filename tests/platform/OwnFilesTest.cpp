#include "PlantedNames.h"
#include "platform/Errors.h"
#include "platform/OwnFiles.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

namespace {

mode_t ownModeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

void ownWrite(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    if (permissions) QFile::setPermissions(path, permissions);
}

QByteArray ownRead(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// A temporary folder of the test's own, as the program's TMPDIR; with `runtime`, a runtime folder
// of the user's own too (XDG_RUNTIME_DIR).
class OwnTempFolder {
public:
    explicit OwnTempFolder(bool runtime = false) : before_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(dir_.path()));
        if (runtime) {
            ::chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        }
    }
    ~OwnTempFolder() {
        removeTemporaryFiles();
        qputenv("TMPDIR", before_);
        qunsetenv("XDG_RUNTIME_DIR");
    }
    QString path() const { return dir_.path(); }
    QString runtime() const { return runtime_.path(); }

private:
    QTemporaryDir dir_;
    QTemporaryDir runtime_;
    QByteArray before_;
};


} // namespace

// What the program makes is open to its owner and the folder's group, never to others; the
// folders it makes pass their group on to what is made in them. The folders above the program's
// own are the user's: made as the system makes them (0700), and never changed when they are there.
TEST(OwnFiles, FoldersAndFilesAreOpenToTheOwnerAndTheGroupOnly) {
    const mode_t before = ::umask(022);
    const auto back = qScopeGuard([before] { ::umask(before); });
    restrictFileMask();
    QTemporaryDir dir;
    // A first start with a home deep in folders not made yet (~/.local/share/vantrel).
    ASSERT_TRUE(makeFolders(dir.filePath(QStringLiteral("a/b/c"))));
    for (const char* folder : {"a", "a/b"}) EXPECT_EQ(ownModeOf(dir.filePath(QLatin1String(folder))), mode_t(0700)) << folder;
    EXPECT_EQ(ownModeOf(dir.filePath(QStringLiteral("a/b/c"))), mode_t(02770));
    // A folder of the user's that is there already stays as it is.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("a"))).constData(), 0755), 0);
    EXPECT_TRUE(makeFolders(dir.filePath(QStringLiteral("a/b/c/d"))));
    EXPECT_EQ(ownModeOf(dir.filePath(QStringLiteral("a"))), mode_t(0755));
    EXPECT_EQ(ownModeOf(dir.filePath(QStringLiteral("a/b/c/d"))), mode_t(02770));
    // Folders made below a folder of the program's own are the program's too.
    ASSERT_TRUE(makeFolders(dir.filePath(QStringLiteral("a/data/Data 1")), dir.filePath(QStringLiteral("a/data"))));
    for (const char* folder : {"a/data", "a/data/Data 1"}) EXPECT_EQ(ownModeOf(dir.filePath(QLatin1String(folder))), mode_t(02770)) << folder;
    // The user's own folders (a desktop folder) are the user's alone.
    ASSERT_TRUE(makePrivateFolders(dir.filePath(QStringLiteral("e/Desktop"))));
    for (const char* folder : {"e", "e/Desktop"}) EXPECT_EQ(ownModeOf(dir.filePath(QLatin1String(folder))), mode_t(0700)) << folder;
    EXPECT_TRUE(makeFolders(dir.filePath(QStringLiteral("a/b"))));  // there already: kept

    const QString made = newFileIn(dir.filePath(QStringLiteral("a/b/c")), QStringLiteral("bill"), QStringLiteral(".pdf"));
    EXPECT_EQ(ownModeOf(made), mode_t(0660));
    ownWrite(dir.filePath(QStringLiteral("a/plain.txt")), "x");  // any file the program writes
    EXPECT_EQ(ownModeOf(dir.filePath(QStringLiteral("a/plain.txt"))) & 0007, mode_t(0));
}

// Whatever a writer makes takes the group of the folder it stands in, whether or not that folder
// keeps its set-group-id bit (a home copied or unpacked loses it): folders, new files, files written
// in a name's place, a library's staged file, the shared log and a lock file alike.
TEST(OwnFiles, WhatIsMadeTakesTheGroupOfItsFolderWhateverItsSetGroupIdBit) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder a group the test runs without";
    const mode_t before = ::umask(022);
    const auto back = qScopeGuard([before] { ::umask(before); });
    restrictFileMask();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkdir(folder));
    constexpr gid_t kGroup = 65534;  // the machine's group of nobody, which the test process is not in
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), uid_t(-1), kGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0770), 0);  // no set-group-id bit
    const auto at = [&folder](const char* name) { return folder + QLatin1Char('/') + QLatin1String(name); };
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
    };
    const Case cases[] = {
        {"Data", [](const QString& p) { return makeFolders(p); }},
        {"Data 2", [&](const QString& p) { return makeFolders(p + QStringLiteral("/inner"), folder); }},
        {"staged", [](const QString& p) { return makeNewFolder(p); }},
        {"new.pdf", [](const QString& p) { const int fd = createNewFile(p); return fd >= 0 && ::close(fd) == 0; }},
        {"opened.txt", [](const QString& p) { QFile f; return openNewFile(f, p); }},
        {"bill.pdf", [](const QString& p) { return newFileIn(QFileInfo(p).absolutePath(), QStringLiteral("bill"), QStringLiteral(".pdf")) == p; }},
        {"copy.txt", [&](const QString& p) { ownWrite(dir.filePath(QStringLiteral("from.txt")), "x"); return copyAsNewFile(dir.filePath(QStringLiteral("from.txt")), p); }},
        {"placed.json", [](const QString& p) { return replaceWithNewFile(p, "{}"); }},
        {"sheet.xlsx", [](const QString& p) {
             StagedFile staged(p);
             ownWrite(QFile::decodeName(staged.name()), "sheet");
             return staged.place();
         }},
        {"vantrel.log", [](const QString& p) { const int fd = openToAppend(p); return fd >= 0 && ::close(fd) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make(at(c.name)));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(at(c.name)).constData(), &st), 0);
        EXPECT_EQ(st.st_gid, kGroup);
        EXPECT_EQ(st.st_mode & 0007, mode_t(0));
        if (S_ISDIR(st.st_mode)) {
            EXPECT_EQ(st.st_mode & 07777, mode_t(02770));
        }
    }
    // Made inside a folder the program made there, as deep as it goes.
    struct stat inner {};
    ASSERT_EQ(::stat(QFile::encodeName(at("Data 2/inner")).constData(), &inner), 0);
    EXPECT_EQ(inner.st_gid, kGroup);
    QString lock;
    const int fd = createUniqueFile(folder, QStringLiteral("restore-"), QStringLiteral(".lock"), &lock);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(QFileInfo(lock).groupId(), kGroup);
}

// A name that anything holds — a file, a link to a file, a link to nowhere, a folder, a pipe — is
// never made or written through: the next free name is taken, and what the link points to stays.
TEST(OwnFiles, ANewFileIsNeverMadeThroughALinkOrOverATakenName) {
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    ownWrite(outside, "outside");
    struct Planted {
        const char* what;
        std::function<void(const QString&)> plant;
        bool writable;  // a file of the user's own may be filled as one made for it
    };
    const Planted planted[] = {
        {"file", [](const QString& p) { ownWrite(p, "old"); }, true},
        {"link to a file", [&](const QString& p) { ASSERT_TRUE(QFile::link(outside, p)); }, false},
        {"link to nowhere", [&](const QString& p) { ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere.txt")), p)); }, false},
        {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, false},
        {"pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0666), 0); }, false},
    };
    int n = 0;
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.what);
        const QString base = QStringLiteral("name%1").arg(++n);
        const QString taken = dir.filePath(base + QStringLiteral(".pdf"));
        p.plant(taken);
        EXPECT_LT(createNewFile(taken), 0);
        EXPECT_EQ(newFileIn(dir.path(), base, QStringLiteral(".pdf")), dir.filePath(base + QStringLiteral("_2.pdf")));
        EXPECT_FALSE(copyAsNewFile(outside, taken));
        if (p.writable) EXPECT_EQ(ownRead(taken), QByteArray("old"));  // the copy did not land there
        // A file the program made a moment ago is written only while it is still a file of its own.
        QFile f;
        EXPECT_EQ(openMadeFile(f, taken), p.writable);
    }
    EXPECT_EQ(ownRead(outside), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere.txt"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("name4.pdf"))).isDir());

    // A file written in a name's place replaces a link standing there, never what it points to.
    const QString linked = dir.filePath(QStringLiteral("software.txt"));
    ASSERT_TRUE(QFile::link(outside, linked));
    ASSERT_TRUE(replaceWithNewFile(linked, "code\r\n"));
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(ownRead(linked), QByteArray("code\r\n"));
    EXPECT_EQ(ownRead(outside), QByteArray("outside"));
}

// Removing a folder removes the links in it, never what they point to, nor changes its rights.
TEST(OwnFiles, RemovingAFolderRemovesLinksNotTheirTargets) {
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/inner")));
    ownWrite(outside + QStringLiteral("/inner/kept.txt"), "kept", QFileDevice::ReadOwner);
    const QString tree = dir.filePath(QStringLiteral("tree"));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/locked")));
    ownWrite(tree + QStringLiteral("/locked/a.txt"), "a");
    ASSERT_EQ(::chmod(QFile::encodeName(tree + QStringLiteral("/locked")).constData(), 0), 0);
    ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/folder-link")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/inner/kept.txt"), tree + QStringLiteral("/file-link")));

    EXPECT_TRUE(removeTree(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(ownModeOf(outside + QStringLiteral("/inner/kept.txt")), mode_t(0400));
    EXPECT_EQ(ownRead(outside + QStringLiteral("/inner/kept.txt")), QByteArray("kept"));

    // A link given as the folder itself goes alone.
    ASSERT_TRUE(QFile::link(outside, dir.filePath(QStringLiteral("alias"))));
    EXPECT_TRUE(removeTree(dir.filePath(QStringLiteral("alias"))));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/inner/kept.txt")));
    EXPECT_TRUE(removeTree(dir.filePath(QStringLiteral("never there"))));
}

// Temporary files are their user's alone, under names no two exports share (two of one second
// included), and go when the run ends; one handed to another program waits for the next start.
TEST(OwnFiles, TemporaryFilesAreTheUsersAloneAndGoWhenTheRunEnds) {
    OwnTempFolder tmp;
    const QString first = newTemporaryFile(QStringLiteral("Sheet_16122026101500"), QStringLiteral(".xlsx"));
    const QString second = newTemporaryFile(QStringLiteral("Sheet_16122026101500"), QStringLiteral(".xlsx"));
    const QString handed = newTemporaryFile(QStringLiteral("List"), QStringLiteral(".xlsx"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.endsWith(QStringLiteral("/Sheet_16122026101500_2.xlsx"))) << second.toStdString();
    const QString user = temporaryFolder();
    EXPECT_TRUE(user.startsWith(tmp.path() + QLatin1Char('/')));
    EXPECT_EQ(ownModeOf(user), mode_t(0700));
    EXPECT_EQ(ownModeOf(QFileInfo(first).absolutePath()), mode_t(0700));
    for (const QString& f : {first, second, handed}) EXPECT_EQ(ownModeOf(f), mode_t(0600)) << f.toStdString();

    keepUntilNextStart(handed);
    removeTemporaryFiles();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo::exists(handed));
    removeAbandonedTemporaryFiles();  // the next start
    EXPECT_FALSE(QFileInfo::exists(handed));
    EXPECT_EQ(QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // A run still going keeps its files through another start's sweep.
    const QString running = newTemporaryFile(QStringLiteral("List"), QStringLiteral(".xlsx"));
    removeAbandonedTemporaryFiles();
    EXPECT_TRUE(QFileInfo::exists(running));
}

// A run removes only the files it made: at its end those it did not hand to another program, at
// the next start those it handed, but one a spreadsheet program still holds (its lock file beside
// it, unless that lock is a day old); what another program put in the folder is never touched.
TEST(OwnFiles, ARunRemovesOnlyWhatItMade) {
    OwnTempFolder tmp;
    const QString kept = newTemporaryFile(QStringLiteral("Kept"), QStringLiteral(".xlsx"));
    const QString folder = QFileInfo(kept).absolutePath();
    const auto beside = [&folder](const QString& name) { return folder + QLatin1Char('/') + name; };
    const auto stale = [](const QString& path) {
        const QDateTime old = QDateTime::currentDateTime().addDays(-2);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    struct Case {
        const char* name;
        bool handed;
        const char* lock;  // what the spreadsheet program put beside it, if anything
        bool staleLock;
        bool atTheEnd;     // still there after the run's end
        bool afterAStart;  // still there after the next start
    };
    const Case cases[] = {
        {"Made", false, nullptr, false, false, false},
        {"Handed", true, nullptr, false, true, false},
        {"OpenInOffice", true, "~$%1", false, true, true},
        {"OpenInCalc", true, ".~lock.%1#", false, true, true},
        {"LeftLocked", true, ".~lock.%1#", true, true, false},
    };
    QStringList made;
    for (const Case& c : cases) {
        made << newTemporaryFile(QString::fromLatin1(c.name), QStringLiteral(".xlsx"));
        if (c.handed) keepUntilNextStart(made.last());
        if (!c.lock) continue;
        const QString lock = beside(QString::fromLatin1(c.lock).arg(QFileInfo(made.last()).fileName()));
        ownWrite(lock, "desk");
        if (c.staleLock) stale(lock);
    }
    ownWrite(beside(QStringLiteral("notes.txt")), "the spreadsheet program's own");
    QFile::remove(kept);  // one the run made that went already

    removeTemporaryFiles();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(QFileInfo::exists(made[int(i)]), cases[i].atTheEnd) << cases[i].name;
    removeAbandonedTemporaryFiles();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(QFileInfo::exists(made[int(i)]), cases[i].afterAStart) << cases[i].name;
    EXPECT_EQ(ownRead(beside(QStringLiteral("notes.txt"))), QByteArray("the spreadsheet program's own"));
    EXPECT_TRUE(QFileInfo::exists(beside(QStringLiteral("~$OpenInOffice.xlsx"))));
    EXPECT_TRUE(QFileInfo::exists(beside(QStringLiteral(".~lock.LeftLocked.xlsx#"))));

    // Closed in the spreadsheet program: a later start removes the sheets; the folder stays as long
    // as something not the program's is in it.
    QFile::remove(beside(QStringLiteral("~$OpenInOffice.xlsx")));
    QFile::remove(beside(QStringLiteral(".~lock.OpenInCalc.xlsx#")));
    removeAbandonedTemporaryFiles();
    for (const QString& f : made) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral(".~lock.LeftLocked.xlsx#"), QStringLiteral("notes.txt")}));
    QFile::remove(beside(QStringLiteral("notes.txt")));
    QFile::remove(beside(QStringLiteral(".~lock.LeftLocked.xlsx#")));
    removeAbandonedTemporaryFiles();
    EXPECT_EQ(QDir(temporaryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A run that ended without its end (killed): the next start removes the names its lock recorded,
// and nothing else: not a file it did not make, nor a name that reaches out of its folder.
TEST(OwnFiles, AKilledRunsFilesGoByTheNamesItRecorded) {
    OwnTempFolder tmp;
    const QString user = temporaryFolder();
    const QString folder = user + QStringLiteral("/run-Ab12Cd");
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const char* name : {"List.xlsx", "List_2.xlsx", "notes.txt"}) ownWrite(folder + QLatin1Char('/') + QLatin1String(name), "x");
    ownWrite(user + QStringLiteral("/outside.txt"), "outside");
    ownWrite(user + QStringLiteral("/run-Ab12Cd.lock"), "List.xlsx\nList_2.xlsx\n../outside.txt\n" + QFile::encodeName(user) + "/outside.txt\n..\n");

    removeAbandonedTemporaryFiles();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
    EXPECT_EQ(ownRead(user + QStringLiteral("/outside.txt")), QByteArray("outside"));
}

// The temporary folder is the user's own, under a name no one else can take first: whatever another
// user (or a link, or a file) holds in the system's temporary folder at the name earlier builds used,
// or at a name of the new kind, is passed over, stops nothing and is left as it was. A folder of the
// user's own there that is open to others is closed before it is used.
TEST(OwnFiles, ANameAnotherUserHoldsInTheTemporaryFolderIsNeverUsed) {
    QTemporaryDir elsewhere;
    const QString uid = QString::number(::geteuid());
    struct Case {
        const char* what;
        std::function<bool(const QString&)> plant;  // false: the test cannot make it here
    };
    const Case cases[] = {
        {"another user's folder", [](const QString& p) { return planted::heldByAnotherUser(p, 0777); }},
        {"another user's closed folder", [](const QString& p) { return planted::heldByAnotherUser(p, 0700); }},
        {"a link to a folder", [&](const QString& p) { return QFile::link(elsewhere.path(), p); }},
        {"a file", [](const QString& p) {
             ownWrite(p, "x");
             return true;
         }},
    };
    int planted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnTempFolder tmp;
        const QString old = tmp.path() + QStringLiteral("/vantrel-") + uid;
        const QString newKind = old + QStringLiteral("-AAAAAA");
        if (!c.plant(old) || !c.plant(newKind)) continue;
        ++planted;
        const QString sheet = newTemporaryFile(QStringLiteral("List"), QStringLiteral(".xlsx"));
        const QString folder = temporaryFolder();
        EXPECT_TRUE(folder.startsWith(old + QLatin1Char('-'))) << folder.toStdString();
        EXPECT_NE(folder, newKind);
        EXPECT_TRUE(sheet.startsWith(folder + QLatin1Char('/')));
        EXPECT_EQ(ownModeOf(folder), mode_t(0700));
        // A later run finds the same folder again, and its sweep touches nothing of the others'.
        removeTemporaryFiles();
        removeAbandonedTemporaryFiles();
        EXPECT_EQ(temporaryFolder(), folder);
        EXPECT_TRUE(QFileInfo::exists(old) || QFileInfo(old).isSymLink());
        EXPECT_TRUE(QFileInfo::exists(newKind) || QFileInfo(newKind).isSymLink());
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    EXPECT_GE(planted, 2);

    OwnTempFolder tmp;
    const QString open = tmp.path() + QStringLiteral("/vantrel-") + uid + QStringLiteral("-Open12");
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    EXPECT_EQ(temporaryFolder(), open);
    EXPECT_EQ(ownModeOf(open), mode_t(0700));
}

// The user's own runtime folder comes first; one the environment names that is not the user's alone
// is passed over. The start's sweep finds what earlier runs left in every folder a run may have
// used: those in the system's temporary folder, the one earlier builds used there too.
TEST(OwnFiles, TheRuntimeFolderComesFirstAndTheSweepFindsEveryEarlierRunsFiles) {
    OwnTempFolder tmp(true);
    EXPECT_EQ(temporaryFolder(), tmp.runtime() + QStringLiteral("/vantrel"));
    EXPECT_EQ(ownModeOf(temporaryFolder()), mode_t(0700));
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.runtime()).constData(), 0755), 0);
    EXPECT_TRUE(temporaryFolder().startsWith(tmp.path() + QLatin1Char('/'))) << temporaryFolder().toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.runtime()).constData(), 0700), 0);

    // What the environment names is used only when it is a folder of the user's alone, reached
    // without a link another user made (in a folder others may write, as the system's temporary one).
    QTemporaryDir named;
    const QString shared = named.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    struct Case {
        const char* what;
        std::function<bool(const QString&)> plant;  // false: the test cannot make it here
        bool used;
    };
    const Case cases[] = {
        {"a folder open to the group", [](const QString& p) { return QDir().mkdir(p) && ::chmod(QFile::encodeName(p).constData(), 0770) == 0; }, false},
        {"a file", [](const QString& p) {
             ownWrite(p, "x");
             return true;
         }, false},
        {"another user's folder", [](const QString& p) { return planted::heldByAnotherUser(p, 0700); }, false},
        {"another user's link to the user's own folder", [&](const QString& p) { return planted::anotherUsersLink(tmp.runtime(), p); }, false},
        {"the user's own link to the user's own folder", [&](const QString& p) { return QFile::link(tmp.runtime(), p); }, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString runtime = shared + QStringLiteral("/runtime%1").arg(++n);
        if (!c.plant(runtime)) continue;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        EXPECT_EQ(temporaryFolder().startsWith(runtime + QLatin1Char('/')), c.used) << temporaryFolder().toStdString();
        EXPECT_EQ(temporaryFolder().startsWith(tmp.path() + QStringLiteral("/vantrel-")), !c.used) << temporaryFolder().toStdString();
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.runtime()));

    // Runs that ended without their end (killed), in the folders of earlier runs.
    const QString uid = QString::number(::geteuid());
    const QString older = tmp.path() + QStringLiteral("/vantrel-") + uid;
    for (const QString& earlier : {older, older + QStringLiteral("-Xy12Zw")}) {
        ASSERT_TRUE(QDir().mkpath(earlier + QStringLiteral("/run-Ab12Cd")));
        ASSERT_EQ(::chmod(QFile::encodeName(earlier).constData(), 0700), 0);
        ownWrite(earlier + QStringLiteral("/run-Ab12Cd/List.xlsx"), "x");
        ownWrite(earlier + QStringLiteral("/run-Ab12Cd.lock"), "List.xlsx\n");
    }
    const QString running = newTemporaryFile(QStringLiteral("List"), QStringLiteral(".xlsx"));
    EXPECT_TRUE(running.startsWith(tmp.runtime() + QStringLiteral("/vantrel/")));
    removeAbandonedTemporaryFiles();
    // What they left went, and their folders with it once empty; this run's file stays.
    for (const QString& earlier : {older, older + QStringLiteral("-Xy12Zw")}) EXPECT_FALSE(QFileInfo::exists(earlier)) << earlier.toStdString();
    EXPECT_TRUE(QFileInfo::exists(running));
}

// Every way the one writer writes leaves a link planted at the name, and what it points to, as they
// were: a file written in a name's place replaces the link, a file made new refuses the name, a
// library's file staged beside its place is written through its folder's handle even when another
// folder is swapped in at the folder's name, a shared log refuses a link or a pipe at its name.
TEST(OwnFiles, NoWriterWritesThroughALinkPlantedAtItsName) {
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    ownWrite(outside, "outside");
    const auto plant = [&](const char* name) {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(QFile::link(outside, path));
        return path;
    };

    const QString replaced = plant("replaced.txt");
    {
        FileInPlace out(replaced);
        ASSERT_TRUE(out.isOpen());
        out.file().write("new");
        EXPECT_TRUE(out.commit());
    }
    EXPECT_FALSE(QFileInfo(replaced).isSymLink());
    EXPECT_EQ(ownRead(replaced), QByteArray("new"));
    const QString copied = plant("copied.txt");
    EXPECT_TRUE(replaceWithCopy(replaced, copied));
    EXPECT_EQ(ownRead(copied), QByteArray("new"));
    // Not committed: the name keeps what it had (here the link), and nothing is left beside it.
    const QString abandoned = plant("abandoned.txt");
    {
        FileInPlace out(abandoned);
        out.file().write("half");
    }
    EXPECT_TRUE(QFileInfo(abandoned).isSymLink());
    const QString made = plant("made.txt");
    QFile f;
    EXPECT_FALSE(openNewFile(f, made));
    const QString renamed = plant("renamed");
    ownWrite(dir.filePath(QStringLiteral("from")), "from");
    EXPECT_FALSE(moveToNewName(dir.filePath(QStringLiteral("from")), renamed));

    // A library writing by name: another folder swapped in at its folder's name, with a link at the
    // file's name, leads none of its writes there.
    const QString sheet = plant("sheet.xlsx");
    {
        StagedFile staged(sheet);
        EXPECT_EQ(ownModeOf(staged.folder()), mode_t(0700));
        const QString swapped = staged.folder();
        ASSERT_TRUE(QDir().rename(swapped, dir.filePath(QStringLiteral("moved-away"))));
        ASSERT_TRUE(QDir().mkdir(swapped));
        ASSERT_TRUE(QFile::link(outside, swapped + QStringLiteral("/sheet.xlsx")));
        FILE* written = std::fopen(staged.name().constData(), "wb");
        ASSERT_NE(written, nullptr);
        std::fputs("sheet", written);
        std::fclose(written);
        EXPECT_TRUE(staged.place());
    }
    EXPECT_FALSE(QFileInfo(sheet).isSymLink());
    EXPECT_EQ(ownRead(sheet), QByteArray("sheet"));

    // The shared log and a lock file reopened: a link, a hard link or a pipe at the name is never
    // opened.
    const QString log = plant("vantrel.log");
    EXPECT_LT(openToAppend(log), 0);
    EXPECT_LT(openExistingFile(log), 0);
    const QString hard = dir.filePath(QStringLiteral("hard.log"));
    ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(hard).constData()), 0);
    EXPECT_LT(openToAppend(hard), 0);
    EXPECT_LT(openExistingFile(hard), 0);
    const QString pipe = dir.filePath(QStringLiteral("pipe.log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    EXPECT_LT(openToAppend(pipe), 0);
    EXPECT_LT(openExistingFile(pipe), 0);
    EXPECT_EQ(ownRead(outside), QByteArray("outside"));
}

// A name the program reads may stand where the desks' group can write: a pipe planted there, a
// device or a folder is refused at once, never waited on, whether it is read or copied; a regular
// file, or a link to one, is read as it stands.
TEST(OwnFiles, AReadNeverWaitsOnAPipeOrADeviceAtItsName) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bill.txt"));
    ownWrite(file, "bill");
    planted::Pipe pipe(dir.filePath(QStringLiteral("pipe.txt")));
    ASSERT_TRUE(pipe.made());
    struct Case {
        const char* what;
        QString path;
        bool read;
    };
    const Case cases[] = {
        {"a file", file, true},
        {"a link to a file", dir.filePath(QStringLiteral("link.txt")), true},
        {"a pipe", dir.filePath(QStringLiteral("pipe.txt")), false},
        {"a link to a device", dir.filePath(QStringLiteral("device")), false},
        {"a folder", dir.filePath(QStringLiteral("folder")), false},
        {"nothing", dir.filePath(QStringLiteral("missing.txt")), false},
    };
    ASSERT_TRUE(QFile::link(file, cases[1].path));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), cases[3].path));
    ASSERT_TRUE(QDir().mkdir(cases[4].path));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        EXPECT_EQ(readWholeFile(c.path, 1024), c.read ? std::optional<QByteArray>("bill") : std::nullopt);
        QFile f;
        EXPECT_EQ(openToRead(f, c.path), c.read);
        const QString copy = dir.filePath(QStringLiteral("copy%1.txt").arg(n)), placed = dir.filePath(QStringLiteral("placed%1.txt").arg(n));
        EXPECT_EQ(copyAsNewFile(c.path, copy), c.read);
        EXPECT_EQ(replaceWithCopy(c.path, placed), c.read);
        EXPECT_EQ(ownRead(placed), c.read ? QByteArray("bill") : QByteArray("(unreadable)"));
    }
    EXPECT_EQ(readWholeFile(file, 3), std::nullopt);  // larger than asked for
    EXPECT_FALSE(pipe.heldAReader());
}

// A folder on the way to a name the program writes may be swapped by a desk user of the clinic's
// group for a link to a folder of the user's own outside the home, before the write or while it is
// under way: no writer makes, replaces, moves or removes anything there. A link of the user's own, or
// one standing where only its owner may write, is followed as ever.
TEST(OwnFiles, ALinkAnotherUserPlantsAtAFolderOnTheWayLeadsNoWriteThere) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can plant a link as another user";
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside")), home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkdir(home));
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 02770), 0);  // the desks' group's
    const auto ownFolder = [&outside] {
        QDir(outside).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(outside));
        for (const char* name : {"bill.pdf", "x.json", "x.zip", "vantrel.log", "kept"}) ownWrite(outside + QLatin1Char('/') + QLatin1String(name), "own");
    };
    const QString from = dir.filePath(QStringLiteral("from.txt"));
    const QString folder = home + QStringLiteral("/JSON");
    // Planted before the write, or swapped in while it is under way (the folder moved aside).
    const auto plant = [&] { ASSERT_TRUE(planted::anotherUsersLink(outside, folder)); };
    const auto swap = [&] {
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".moved")));
        plant();
    };
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"folders made", [&] { plant(); EXPECT_FALSE(makeFolders(folder + QStringLiteral("/inner"), home)); }},
        {"a new file", [&] { plant(); EXPECT_LT(createNewFile(folder + QStringLiteral("/new.pdf")), 0); }},
        {"a free name", [&] { plant(); EXPECT_THROW(newFileIn(folder, QStringLiteral("bill"), QStringLiteral(".pdf")), Error); }},
        {"a file made a moment ago", [&] {
             ASSERT_TRUE(QDir().mkdir(folder));
             const QString made = newFileIn(folder, QStringLiteral("bill"), QStringLiteral(".pdf"));
             swap();
             QFile f;
             EXPECT_FALSE(openMadeFile(f, made));
         }},
        {"a file in its place", [&] { plant(); EXPECT_FALSE(replaceWithNewFile(folder + QStringLiteral("/x.json"), "new")); }},
        {"a file in its place, swapped", [&] {
             ASSERT_TRUE(QDir().mkdir(folder));
             FileInPlace out(folder + QStringLiteral("/x.json"));
             ASSERT_TRUE(out.isOpen());
             out.file().write("new");
             swap();
             out.commit();
         }},
        {"a library's file, swapped", [&] {
             ASSERT_TRUE(QDir().mkdir(folder));
             StagedFile staged(folder + QStringLiteral("/x.zip"));
             ownWrite(QFile::decodeName(staged.name()), "new");
             swap();
             staged.place();
         }},
        {"a library's file", [&] { plant(); EXPECT_THROW(StagedFile(folder + QStringLiteral("/x.zip")), Error); }},
        {"a move into place", [&] { plant(); ownWrite(from, "new"); EXPECT_FALSE(moveIntoPlace(from, folder + QStringLiteral("/x.json"))); }},
        {"a move to a new name", [&] { plant(); ownWrite(from, "new"); EXPECT_FALSE(moveToNewName(from, folder + QStringLiteral("/new.json"))); }},
        {"the shared log", [&] { plant(); EXPECT_LT(openToAppend(folder + QStringLiteral("/vantrel.log")), 0); }},
        {"a lock file", [&] { plant(); EXPECT_LT(createUniqueFile(folder, QStringLiteral("restore-"), QStringLiteral(".lock"), nullptr), 0); }},
        {"a removal", [&] { plant(); removeTree(folder + QStringLiteral("/kept")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ownFolder();
        c.act();
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{QStringLiteral("bill.pdf"), QStringLiteral("kept"), QStringLiteral("vantrel.log"), QStringLiteral("x.json"),
                               QStringLiteral("x.zip")}));
        for (const QString& name : QDir(outside).entryList(QDir::Files)) EXPECT_EQ(ownRead(outside + QLatin1Char('/') + name), QByteArray("own")) << name.toStdString();
        QFile::remove(folder);
        removeTree(folder + QStringLiteral(".moved"));
        QFile::remove(from);
    }

    // A link of the user's own is followed, as is one in a folder only its owner may write.
    ownFolder();
    ASSERT_TRUE(QFile::link(outside, folder));
    EXPECT_TRUE(replaceWithNewFile(folder + QStringLiteral("/x.json"), "new"));
    EXPECT_EQ(ownRead(outside + QStringLiteral("/x.json")), QByteArray("new"));
    const QString closed = dir.filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(closed));
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0755), 0);
    ASSERT_TRUE(planted::anotherUsersLink(outside, closed + QStringLiteral("/data")));
    EXPECT_TRUE(replaceWithNewFile(closed + QStringLiteral("/data/x.zip"), "new"));
    EXPECT_EQ(ownRead(outside + QStringLiteral("/x.zip")), QByteArray("new"));
}

// A file of the user's own that is kept to the user stays so when it is written anew in its place; a
// file this user may not write is not replaced either.
TEST(OwnFiles, AFileWrittenInItsPlaceIsNeverMoreOpenThanTheOneItReplaces) {
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral(".odbc.ini"));
    ownWrite(own, "old", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(replaceWithNewFile(own, "new"));
    EXPECT_EQ(ownModeOf(own), mode_t(0600));
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    ASSERT_TRUE(replaceWithNewFile(fresh, "new", 0640));
    EXPECT_EQ(ownModeOf(fresh), mode_t(0640));
    if (::geteuid() != 0) {
        const QString readOnly = dir.filePath(QStringLiteral("read-only.txt"));
        ownWrite(readOnly, "kept", QFileDevice::ReadOwner);
        EXPECT_FALSE(replaceWithNewFile(readOnly, "new"));
        EXPECT_EQ(ownRead(readOnly), QByteArray("kept"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), ::geteuid() != 0 ? 3 : 2);
}

// Only a helper of the program's own runs: a copy of the installed one made in the run's own
// temporary folder (where no one else can swap it), taken from the installed file as checked. An
// installed file that is a link or that its group or others may write is never copied or run, nor
// is anything planted in the home.
TEST(OwnFiles, OnlyTheProgramsOwnHelperIsRun) {
    OwnTempFolder tmp;
    QTemporaryDir installed, home;
    const QString tool = installed.filePath(QStringLiteral("wa/wa.exe"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(tool).absolutePath()));
    const QString outside = home.filePath(QStringLiteral("planted.sh"));
    ownWrite(outside, "#!/bin/sh\ntouch planted\n", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    setToolsFolder(installed.path());
    const auto back = qScopeGuard([] { setToolsFolder({}); });
    const QByteArray own = "#!/bin/sh\npwd > ran.txt\necho \"$@\" >> ran.txt\n";
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

    struct Case {
        const char* what;
        std::function<void()> install;
        bool runs;
    };
    const Case cases[] = {
        {"the program's own", [&] { ownWrite(tool, own, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup); }, true},
        {"a link to a script", [&] { ASSERT_TRUE(QFile::link(outside, tool)); }, false},
        {"one its group may write", [&] { ownWrite(tool, own, ownerOnly | QFileDevice::WriteGroup); }, false},
        {"one anyone may write", [&] { ownWrite(tool, own, ownerOnly | QFileDevice::WriteOther); }, false},
        {"nothing installed", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeTemporaryFiles();  // a run of its own: no copy of an earlier case
        QFile::remove(tool);
        c.install();
        const QString copy = readyTool(QStringLiteral("wa"), QStringLiteral("wa.exe"));
        EXPECT_EQ(!copy.isEmpty(), c.runs);
        EXPECT_EQ(!installedTool(QStringLiteral("wa"), QStringLiteral("wa.exe")).isEmpty(), c.runs);
        EXPECT_EQ(layToolAfresh(QStringLiteral("wa"), home.filePath(QStringLiteral("laid/wa.exe"))), c.runs);
        if (copy.isEmpty()) continue;
        EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("wa.exe"));
        EXPECT_TRUE(copy.startsWith(temporaryFolder() + QLatin1Char('/')));
        EXPECT_EQ(ownModeOf(copy), mode_t(0700));
        EXPECT_EQ(ownModeOf(QFileInfo(copy).absolutePath()), mode_t(0700));
        EXPECT_EQ(ownRead(copy), own);
    }
    EXPECT_EQ(ownRead(outside), QByteArray("#!/bin/sh\ntouch planted\n"));

    // A script planted in the home at the helper's name is not what starts: the installed one runs,
    // with its arguments, in the folder asked for.
    removeTemporaryFiles();
    QFile::remove(tool);
    ownWrite(tool, own, ownerOnly);
    const QString planted = home.filePath(QStringLiteral("wa/wa.exe"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(planted).absolutePath()));
    ownWrite(planted, "#!/bin/sh\ntouch planted\n", QFileDevice::Permissions(0x7777));
    const QString work = home.filePath(QStringLiteral("wa"));
    ASSERT_TRUE(startOwnTool(QStringLiteral("wa"), QStringLiteral("wa.exe"), {QStringLiteral("--db"), QStringLiteral("queue.mdb")}, work));
    const QString ran = home.filePath(QStringLiteral("wa/ran.txt"));
    for (int i = 0; i < 500 && ownRead(ran).count('\n') < 2; ++i) QThread::msleep(10);
    EXPECT_EQ(ownRead(ran), QFile::encodeName(QDir(work).canonicalPath()) + "\n--db queue.mdb\n");
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("wa/planted"))));

    // The installed file swapped after the copy was made: the run goes on with its checked copy,
    // which it keeps past its end (a helper may outlive the program) until the next start.
    const QString copy = readyTool(QStringLiteral("wa"), QStringLiteral("wa.exe"));
    ASSERT_FALSE(copy.isEmpty());
    QFile::remove(tool);
    ASSERT_TRUE(QFile::link(outside, tool));
    EXPECT_EQ(readyTool(QStringLiteral("wa"), QStringLiteral("wa.exe")), copy);
    EXPECT_EQ(ownRead(copy), own);
    removeTemporaryFiles();
    EXPECT_TRUE(QFileInfo::exists(copy));
    removeAbandonedTemporaryFiles();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(readyTool(QStringLiteral("wa"), QStringLiteral("wa.exe")).isEmpty());
    EXPECT_FALSE(startOwnTool(QStringLiteral("wa"), QStringLiteral("wa.exe"), {}, work));
}

// The home's copy of a helper is kept when it holds the installed bytes and laid afresh when it
// differs anywhere, however large the helper (several pieces of the side-by-side read).
TEST(OwnFiles, AHelperLaidBeforeIsKeptOnlyWhenItHoldsTheInstalledBytes) {
    QTemporaryDir installed, home;
    const QString tool = installed.filePath(QStringLiteral("wa/wa.exe"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(tool).absolutePath()));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QByteArray big(700 * 1024, 'x');
    for (int i = 0; i < big.size(); i += 4093) big[i] = char('a' + i % 26);
    ownWrite(tool, big, ownerOnly);
    setToolsFolder(installed.path());
    const auto back = qScopeGuard([] { setToolsFolder({}); });
    const QString laid = home.filePath(QStringLiteral("wa.exe"));
    const auto inode = [&] {
        struct stat st {};
        return ::lstat(QFile::encodeName(laid).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };

    struct Case {
        const char* what;
        QByteArray there;
        bool kept;
    };
    QByteArray lastByte = big, firstByte = big;
    lastByte[lastByte.size() - 1] = 'y';
    firstByte[0] = 'y';
    const Case cases[] = {
        {"the same bytes", big, true},
        {"another last byte", lastByte, false},
        {"another first byte", firstByte, false},
        {"one byte short", big.left(big.size() - 1), false},
        {"one byte more", big + "z", false},
        {"nothing", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(laid);
        ownWrite(laid, c.there, ownerOnly);
        const auto before = inode();
        EXPECT_TRUE(layToolAfresh(QStringLiteral("wa"), laid));
        EXPECT_EQ(ownRead(laid), big);
        EXPECT_EQ(inode() == before, c.kept);
    }

    // A link at the name to a file of the same bytes is no helper laid there: a file takes its place.
    QFile::remove(laid);
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere.exe"));
    ownWrite(elsewhere, big, ownerOnly);
    ASSERT_TRUE(QFile::link(elsewhere, laid));
    EXPECT_TRUE(layToolAfresh(QStringLiteral("wa"), laid));
    EXPECT_FALSE(QFileInfo(laid).isSymLink());
    EXPECT_EQ(ownRead(laid), big);
}

// The user's own settings (which may hold passwords) are kept in a folder of the user's alone,
// whatever the program's file mask would let the toolkit make it.
TEST(OwnFiles, TheUsersSettingsFolderIsTheUsersAlone) {
    const mode_t before = ::umask(007);
    const auto back = qScopeGuard([before] { ::umask(before); });
    Settings::set(QStringLiteral("Test/Kept"), 1);
    const QString folder = QFileInfo(Settings::store().fileName()).absolutePath();
    EXPECT_EQ(ownModeOf(folder), mode_t(0700)) << folder.toStdString();
    EXPECT_EQ(Settings::get(QStringLiteral("Test/Kept")).toInt(), 1);
    Settings::remove(QStringLiteral("Test/Kept"));
}
