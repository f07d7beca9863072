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

#include <sys/stat.h>
#include <sys/sysmacros.h>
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
