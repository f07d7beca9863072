#include "platform/Errors.h"
#include "platform/OwnFiles.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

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

// A temporary folder of the test's own, as the program's TMPDIR.
class OwnTempFolder {
public:
    OwnTempFolder() : before_(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(dir_.path())); }
    ~OwnTempFolder() {
        removeTemporaryFiles();
        qputenv("TMPDIR", before_);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray before_;
};

} // namespace

// What the program makes is open to its owner and the folder's group, never to others; the
// folders it makes pass their group on to what is made in them.
TEST(OwnFiles, FoldersAndFilesAreOpenToTheOwnerAndTheGroupOnly) {
    const mode_t before = ::umask(022);
    const auto back = qScopeGuard([before] { ::umask(before); });
    restrictFileMask();
    QTemporaryDir dir;
    ASSERT_TRUE(makeFolders(dir.filePath(QStringLiteral("a/b/c"))));
    for (const char* folder : {"a", "a/b", "a/b/c"}) EXPECT_EQ(ownModeOf(dir.filePath(QLatin1String(folder))), mode_t(02770)) << folder;
    EXPECT_TRUE(makeFolders(dir.filePath(QStringLiteral("a/b"))));  // there already: kept

    const QString made = newFileIn(dir.filePath(QStringLiteral("a/b/c")), QStringLiteral("bill"), QStringLiteral(".pdf"));
    EXPECT_EQ(ownModeOf(made), mode_t(0660));
    ownWrite(dir.filePath(QStringLiteral("a/plain.txt")), "x");  // any file the program writes
    EXPECT_EQ(ownModeOf(dir.filePath(QStringLiteral("a/plain.txt"))) & 0007, mode_t(0));
}

// A home open to others is closed to them at the start; its owner's and group's rights stay.
TEST(OwnFiles, AHomeOpenToOthersIsClosedToThem) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    EXPECT_TRUE(closeHomeToOthers(dir.path()).isEmpty());
    EXPECT_EQ(ownModeOf(dir.path()), mode_t(0750));
    EXPECT_TRUE(closeHomeToOthers(dir.path()).isEmpty());
    // A home of another user cannot be closed by this one: the words say so.
    if (::geteuid() != 0) {
        EXPECT_FALSE(closeHomeToOthers(QStringLiteral("/tmp")).isEmpty());
    }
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

// The user's temporary folder must be the user's own: a link or another's folder in its place is
// refused, and a folder of the user's own open to others is closed.
TEST(OwnFiles, ATemporaryFolderNotTheUsersOwnIsRefused) {
    OwnTempFolder tmp;
    const QString name = tmp.path() + QStringLiteral("/vantrel-") + QString::number(::geteuid());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), name));
    EXPECT_THROW(newTemporaryFile(QStringLiteral("List"), QStringLiteral(".xlsx")), Error);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_TRUE(QDir().mkdir(name));
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0777), 0);
    EXPECT_EQ(temporaryFolder(), name);
    EXPECT_EQ(ownModeOf(name), mode_t(0700));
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
