// The engine's own files are opened under the one writer's test of links: a link another desk user
// plants at any name the engine opens (the file, a folder on the way to it, a log beside it), for
// every way a file is opened (a plain open, the checked open of a company, a new file, an attached
// file), is refused in words that name it, and nothing of the user's own is read or written; a link
// of the user's own, or one where only its owner may write, is followed as ever. Anything at a log's
// name that is no log is refused at the opening in words that name it and say what to do.
#include "PlantedNames.h"

#include "platform/Database.h"
#include "platform/SharedFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantrel;

namespace {

const QString kKey = QStringLiteral("k");

QByteArray hashOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

void makeFile(const QString& path, const QString& row) {
    Database db = Database::open(path, kKey, true);
    db.execScript(QStringLiteral("CREATE TABLE Account (AccountName TEXT);"));
    db.exec(QStringLiteral("INSERT INTO Account VALUES (?)"), {row});
}

// A home the desks' group shares, and a folder of one desk user's own outside it (0700).
class EngineFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString folder = home + QStringLiteral("/Data 1");
    QString file = folder + QStringLiteral("/c.mdb");
    QString own = dir.filePath(QStringLiteral("own"));

    void SetUp() override {
        for (const QString& f : {home, folder}) {
            ASSERT_TRUE(QDir().mkpath(f));
            ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 02770), 0);
        }
        makeFile(file, QStringLiteral("the clinic's"));
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0700), 0);
        makeFile(own + QStringLiteral("/c.mdb"), QStringLiteral("the user's own"));
        planted::ownFile(own + QStringLiteral("/notes"), "the user's own notes");
    }
    // What the user's own folder holds: its names and each file's bytes.
    QStringList ownFolder() const {
        QStringList out;
        for (const QString& name : QDir(own).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            out << name + QLatin1Char(' ') + QString::fromLatin1(hashOf(own + QLatin1Char('/') + name).toHex());
        return out;
    }
};

// Every way the engine is given a file: each must refuse the planted link before the engine reads.
struct Opening {
    const char* what;
    std::function<void(const QString& path)> open;
};
const Opening kOpenings[] = {
    {"a plain open", [](const QString& p) { Database::open(p, kKey).exec(QStringLiteral("INSERT INTO Account VALUES ('saved')")); }},
    {"the checked open", [](const QString& p) { openChecked(p, kKey).exec(QStringLiteral("INSERT INTO Account VALUES ('saved')")); }},
    {"a new file", [](const QString& p) { Database::open(p, kKey, true).exec(QStringLiteral("CREATE TABLE Other (X)")); }},
    {"an attached file", [](const QString& p) {
         QTemporaryDir mine;
         const QString main = mine.filePath(QStringLiteral("main.mdb"));
         makeFile(main, QStringLiteral("main"));
         Database db = Database::open(main, kKey);
         db.attach(p, QStringLiteral("old"), kKey);
         db.exec(QStringLiteral("INSERT INTO old.Account VALUES ('saved')"));
     }},
};

} // namespace

TEST_F(EngineFilesTest, ALinkAnotherUserPlantsAtANameTheEngineOpensIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can plant a link as another user";
    const QStringList before = ownFolder();
    const QByteArray clinics = hashOf(file);
    struct Plant {
        const char* at;
        QString link, target;
        const char* said;  // what the refusal names
    };
    const Plant plants[] = {
        {"the file's name", file, own + QStringLiteral("/c.mdb"), "was made by another user"},
        {"a folder on the way", folder, own, "was made by another user"},
        {"its log", file + QStringLiteral("-wal"), own + QStringLiteral("/notes"), "is a link"},
        {"its index of the log", file + QStringLiteral("-shm"), own + QStringLiteral("/notes"), "is a link"},
        {"its journal", file + QStringLiteral("-journal"), own + QStringLiteral("/notes"), "is a link"},
    };
    for (const Plant& p : plants) {
        for (const Opening& o : kOpenings) {
            SCOPED_TRACE(std::string(p.at) + ", " + o.what);
            const QString aside = p.link + QStringLiteral(".aside");
            if (QFileInfo::exists(p.link)) ASSERT_TRUE(QDir().rename(p.link, aside));
            ASSERT_TRUE(planted::anotherUsersLink(p.target, p.link));
            try {
                o.open(file);
                ADD_FAILURE() << "opened through the link";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(p.link)) && e.message().contains(QLatin1String(p.said)))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("Remove the link")) || e.message().contains(QStringLiteral("move it out of the way")))
                    << e.message().toStdString();
            }
            EXPECT_EQ(ownFolder(), before);
            ASSERT_TRUE(QFile::remove(p.link));
            if (QFileInfo::exists(aside) || QFileInfo(aside).isDir()) ASSERT_TRUE(QDir().rename(aside, p.link));
        }
    }
    EXPECT_EQ(hashOf(file), clinics) << "the clinic's file was written while a name was taken";

    // The user's own link, and another user's where only its owner may write, are followed.
    const QString closed = dir.filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkdir(closed));
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0755), 0);
    ASSERT_TRUE(planted::anotherUsersLink(folder, closed + QStringLiteral("/data")));
    const QString mine = home + QStringLiteral("/mine.mdb");
    ASSERT_TRUE(QFile::link(file, mine));
    for (const QString& path : {closed + QStringLiteral("/data/c.mdb"), mine}) {
        SCOPED_TRACE(path.toStdString());
        for (const Opening& o : kOpenings)
            if (std::string(o.what) != "a new file") EXPECT_NO_THROW(o.open(path)) << o.what;
    }
    EXPECT_EQ(Database::open(file, kKey).scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountName = 'saved'")).toInt(), 6);
}

// Whatever stands at a log's name and is no log of the file's (a link to a pipe or to a device, a
// device, a folder) is refused at the opening, in words that name it and what it is and say what to
// do; the file opens again once it is out of the way. A pipe or a socket there goes by itself.
TEST_F(EngineFilesTest, AnythingAtALogsNameThatIsNoLogIsRefusedInWords) {
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Thing {
        const char* what;
        std::function<bool(const QString&)> put;
        const char* said;
    };
    const Thing things[] = {
        {"a link to a pipe", [&](const QString& p) { return QFile::link(pipe, p); }, "is a link"},
        {"a link to the zero device", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }, "is a link"},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, "is a folder"},
        {"a device", [](const QString& p) {
             return ::geteuid() == 0 && ::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
         }, "is a device"},
    };
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        for (const Thing& t : things) {
            SCOPED_TRACE(std::string(suffix) + ", " + t.what);
            const QString at = file + QLatin1String(suffix);
            if (!t.put(at)) {
                ASSERT_STREQ(t.what, "a device") << "could not be put there";
                continue;  // only root makes a device
            }
            for (const Opening& o : kOpenings) {
                if (std::string(o.what) == "a new file") continue;
                SCOPED_TRACE(o.what);
                try {
                    o.open(file);
                    ADD_FAILURE() << "opened";
                } catch (const DbError& e) {
                    EXPECT_EQ(e.message(), QStringLiteral("Could not open '%1': '%2', where its log belongs, %3. Nothing of this "
                                                          "program is there: move it out of the way, then open it again.")
                                               .arg(file, at, QLatin1String(t.said)));
                }
            }
            if (QFileInfo(at).isDir() && !QFileInfo(at).isSymLink()) ASSERT_TRUE(QDir().rmdir(at));
            else ASSERT_TRUE(QFile::remove(at));
            EXPECT_NO_THROW(openChecked(file, kKey).exec(QStringLiteral("INSERT INTO Account VALUES ('saved')")));
        }
    }
    // A pipe itself holds no log any process wrote: it goes, and the file opens.
    const QString wal = file + QStringLiteral("-wal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(wal).constData(), 0600), 0);
    EXPECT_NO_THROW(openChecked(file, kKey).exec(QStringLiteral("INSERT INTO Account VALUES ('saved')")));
}

// A log another desk user of the group left at a log's name, which this desk user may not write
// (copied in under the other user's rights, say): the engine would open the company and then fail
// every save as read only. Refused at the opening in words that name it; the file opens and saves
// again once the group may write it. Run as a desk user of the group (ids without an account).
TEST_F(EngineFilesTest, ALogThisDeskUserMayNotWriteIsRefusedInWords) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can open the file as a desk user of the group";
    const uid_t desk = 61001, other = 61002;
    const gid_t group = 61000;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    for (const QString& f : {home, folder}) ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 0, group), 0);
    Database::open(file, kKey).execScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), desk, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0660), 0);
    // The opening and a save, as the desk user, in a process of its own: what it was told.
    const auto saveAsDesk = [&] {
        int out[2];
        if (::pipe(out) != 0) return QString();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(out[0]);
            QByteArray said = "saved";
            if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(desk) != 0) said = "not the desk user";
            else try {
                Database::open(file, kKey).exec(QStringLiteral("INSERT INTO Account VALUES ('saved')"));
            } catch (const std::exception& e) {
                said = e.what();
            }
            [[maybe_unused]] const ssize_t n = ::write(out[1], said.constData(), size_t(said.size()));
            ::_exit(0);
        }
        ::close(out[1]);
        QByteArray said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
        ::close(out[0]);
        ::waitpid(pid, nullptr, 0);
        return QString::fromUtf8(said);
    };
    ASSERT_EQ(saveAsDesk(), "saved");
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        SCOPED_TRACE(suffix);
        const QString at = file + QLatin1String(suffix);
        QFile::remove(at);
        planted::ownFile(at, "");
        ASSERT_EQ(::chown(QFile::encodeName(at).constData(), other, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0640), 0);
        const QString said = saveAsDesk();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Could not open '%1': '%2', where its log belongs, is a file this user may not write.")
                                        .arg(file, at)))
            << said.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), 0660), 0);
        EXPECT_EQ(saveAsDesk(), "saved");
    }
}
