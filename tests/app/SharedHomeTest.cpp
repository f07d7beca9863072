// Desks that work as different system users of the machine share one home through the clinic's
// group, as the README says; a clinic moves its home (copied, unpacked, brought on a stick, from
// another machine). Tried with real users: two desk users of the group with primary groups of their
// own, an outsider, and a user the home is moved to. Each desk is this test program run as that
// user (SharedHomeDesk.Acts).
#include "DialogScript.h"
#include "SystemUsers.h"

#include "admin/Snapshot.h"
#include "app/Startup.h"
#include "common/Globals.h"
#include "company/CompanyCreation.h"
#include "company/CompanyFiles.h"
#include "company/CompanyRegister.h"
#include "company/CompanyRestore.h"
#include "company/DataFolder.h"
#include "platform/FileRights.h"
#include "platform/Log.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

namespace {

const char* const kScript = "VANTREL_DESK_SCRIPT";

void say(const QString& line) {
    std::printf("desk| %s\n", qPrintable(QString(line).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
}

QString groupOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? groupName(st.st_gid) : QStringLiteral("(none)");
}

NewCompany company(const QString& name) {
    NewCompany c;
    c.companyName = name;
    c.startDate = QDate(2024, 4, 1);
    c.endDate = QDate(2025, 3, 31);
    c.userName = QStringLiteral("DESK");
    c.password = QStringLiteral("abc");
    return c;
}

// One action of a desk: a verb and its arguments, "|" between them.
void act(const QStringList& a) {
    const QString& verb = a.first();
    const auto arg = [&a](int i) { return a.value(i); };
    if (verb == QLatin1String("start")) {
        ProgramHome::set(arg(1));
        say(RunStartup({QStringLiteral(VANTREL_BINARY_DIR "/tools")}) == StartupOutcome::GoOn ? QStringLiteral("started") : QStringLiteral("ended"));
    } else if (verb == QLatin1String("root")) {
        DataFolderSettings s = readDataFolderSettings(RegisterDb);
        s.dataRoot = arg(1);
        storeDataFolderSettings(RegisterDb, s);
    } else if (verb == QLatin1String("company")) {
        CreatedCompany made = createCompany(RegisterDb, company(arg(1)));
        made.db.exec(QStringLiteral("UPDATE Company SET city = ?"), {QStringLiteral("Jalandhar")});
        say(QStringLiteral("made ") + made.folder);
        say(QStringLiteral("log of the new company: ") + groupOf(companyDatabaseFile(made.folder) + QStringLiteral("-wal")));
    } else if (verb == QLatin1String("save")) {
        Database db = openCompanyFolder(arg(1));
        db.exec(QStringLiteral("UPDATE Company SET city = ?"), {QStringLiteral("Amritsar")});
        say(QStringLiteral("log of the company: ") + groupOf(companyDatabaseFile(arg(1)) + QStringLiteral("-wal")));
    } else if (verb == QLatin1String("backup")) {
        takeSnapshot({.sourcePath = companyDatabaseFile(arg(1)), .key = commonDbPassword(), .targetPath = arg(2), .entryName = CompanyDatabaseName,
                      .zipPassword = {}, .form = SnapshotForm::Archive});
    } else if (verb == QLatin1String("restore")) {
        restoreCompany(arg(2), readBackup(arg(1), arg(2)));
    } else if (verb == QLatin1String("open")) {
        openCompany(arg(1), RegisterDb, PackageDb);
    } else if (verb == QLatin1String("list")) {
        const auto problem = [](const DbError& e) { say(QStringLiteral("failed list: ") + e.message()); };
        for (const ListedCompany& c : listCompanies(arg(1), problem, problem)) say(QStringLiteral("listed ") + c.name);
    } else if (verb == QLatin1String("log")) {
        log(QStringLiteral("desk"), arg(1));
    } else if (verb == QLatin1String("read")) {
        QFile f;
        say((openToRead(f, arg(1)) ? QStringLiteral("read ") : QStringLiteral("cannot read ")) + arg(1));
    } else {
        say(QStringLiteral("unknown ") + verb);
    }
}

} // namespace

// A desk: the actions VANTREL_DESK_SCRIPT lists, one a line, each as its user, reported line by line
// ("desk| ..."): what failed with its words, and every box shown.
TEST(SharedHomeDesk, Acts) {
    const QString script = qEnvironmentVariable(kScript);
    if (script.isEmpty()) GTEST_SKIP() << "a desk of the shared home's tests, run by them as a desk user";
    DialogScript boxes;
    for (const QString& line : script.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList a = line.split(QLatin1Char('|'));
        try {
            act(a);
        } catch (const Error& e) {
            say(QStringLiteral("failed %1: %2").arg(a.first(), e.description()));
        } catch (const std::exception& e) {
            say(QStringLiteral("failed %1: %2").arg(a.first(), QString::fromLocal8Bit(e.what())));
        }
        for (const DialogCall& c : boxes.shown) say(QStringLiteral("box ") + c.text);
        boxes.shown.clear();
    }
}

namespace {

// What a desk said.
struct DeskRun {
    sysusers::Ran ran;
    QStringList said;
    QString all() const { return said.join(QLatin1Char('\n')); }
    QStringList starting(const QString& prefix) const {
        QStringList found;
        for (const QString& s : said)
            if (s.startsWith(prefix)) found << s;
        return found;
    }
};

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

} // namespace

class SharedHome : public ::testing::Test {
protected:
    void SetUp() override {
        if (!users.ready()) GTEST_SKIP() << users.why().toStdString();
        ASSERT_TRUE(base.isValid());
        // Where the desks can reach what the test lays out for them.
        ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkdir(folder(QStringLiteral("users"))));
        ASSERT_EQ(::chmod(QFile::encodeName(folder(QStringLiteral("users"))).constData(), 0755), 0);
        clinic = users.group("c");
    }

    QString folder(const QString& name) const { return base.filePath(name); }
    sysusers::User deskUser(const char* tag, gid_t primary, const std::vector<gid_t>& others) {
        return users.user(tag, primary, others, folder(QStringLiteral("users")));
    }
    // The administrator's commands, as root.
    void run(const QString& program, const QStringList& arguments) {
        const QString failed = sysusers::systemCommand(program, arguments);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    // The README's steps for a home shared by the clinic's group; the last one, which sets the
    // set-group-id bit on every folder, only when `everyStep`.
    void shareAsTheReadmeSays(const QString& home, bool everyStep = true) {
        run(QStringLiteral("chgrp"), {QStringLiteral("-R"), QString::number(clinic), home});
        run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("g+rwX,o-rwx"), home});
        if (everyStep)
            run(QStringLiteral("find"), {home, QStringLiteral("-type"), QStringLiteral("d"), QStringLiteral("-exec"), QStringLiteral("chmod"),
                                         QStringLiteral("g+s"), QStringLiteral("{}"), QStringLiteral("+")});
    }
    QString newHome(const QString& name) {
        const QString home = folder(name);
        EXPECT_TRUE(QDir().mkdir(home));
        shareAsTheReadmeSays(home);
        return home;
    }
    DeskRun desk(const sysusers::User& user, const QStringList& actions) {
        DeskRun r;
        r.ran = sysusers::runTest(user, QStringLiteral("SharedHomeDesk.Acts"), {{QLatin1String(kScript), actions.join(QLatin1Char('\n'))}});
        for (const QByteArray& line : r.ran.output.split('\n'))
            if (line.startsWith("desk| ")) r.said << QString::fromLocal8Bit(line.mid(6));
        EXPECT_TRUE(r.ran.ok()) << user.name.toStdString() << ":\n" << r.ran.output.toStdString();
        return r;
    }
    // Every file and folder under `home` (links too) whose group is not `group`.
    static QStringList notOfGroup(const QString& home, gid_t group) {
        QStringList found;
        QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_gid != group) found << path;
        }
        return found;
    }

    sysusers::Users users;
    QTemporaryDir base;
    gid_t clinic = 0;
};

// Desk A starts, then desk B, then A again, each a different system user of the clinic's group on
// a home shared as the README says: every start goes on without a word, whoever laid the helper
// programs out.
TEST_F(SharedHome, EveryDeskUserOfTheGroupStarts) {
    const sysusers::User asha = deskUser("a", users.group("pa"), {clinic});
    const sysusers::User ravi = deskUser("b", users.group("pb"), {clinic});
    const QString home = newHome(QStringLiteral("clinic"));
    for (const sysusers::User* user : {&asha, &ravi, &asha}) {
        const DeskRun started = desk(*user, {QStringLiteral("start|") + home});
        EXPECT_EQ(started.said, QStringList{QStringLiteral("started")}) << user->name.toStdString();
    }
    // The helpers stand as the first desk laid them.
    for (const char* helper : {"AutoUp.exe", "wa/wa.exe"}) EXPECT_EQ(QFileInfo(home + QLatin1Char('/') + QLatin1String(helper)).ownerId(), asha.uid) << helper;
}

// A home copied with cp -r as a desk user, whose administrator gave it the clinic's group but not
// the set-group-id bits: every file and folder a desk makes takes the home's group all the same, so
// the other desk uses it; the start of a desk that owns the folders sets their bits again, and one
// that does not says which lack it and the command that mends them.
TEST_F(SharedHome, AHomeThatLostItsSetGroupIdBitsGivesWhatIsMadeTheHomesGroup) {
    const gid_t ashasOwn = users.group("pa");
    const sysusers::User asha = deskUser("a", ashasOwn, {clinic});
    const sysusers::User ravi = deskUser("b", users.group("pb"), {clinic});
    const sysusers::User outsider = deskUser("o", ashasOwn, {});
    const QString original = newHome(QStringLiteral("original"));
    ASSERT_EQ(desk(asha, {QStringLiteral("start|") + original, QStringLiteral("company|Shanti Clinic")}).said.value(0), QStringLiteral("started"));
    const QString stick = folder(QStringLiteral("stick")), home = stick + QStringLiteral("/clinic");
    ASSERT_TRUE(QDir().mkdir(stick));
    ASSERT_EQ(::chown(QFile::encodeName(stick).constData(), asha.uid, asha.gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(stick).constData(), 0755), 0);
    ASSERT_TRUE(sysusers::runAs(asha, QStringLiteral("/bin/cp"), {QStringLiteral("-r"), original, home}).ok());
    shareAsTheReadmeSays(home, false);
    ASSERT_EQ(modeOf(home + QStringLiteral("/Data")) & S_ISGID, mode_t(0));
    const QString first = home + QStringLiteral("/Data/Data 1"), second = home + QStringLiteral("/Data/Data 2");
    const QString backup = home + QStringLiteral("/Backup/second.zip");

    // B owns none of the folders: its start says so; what it makes is the clinic's group's.
    const DeskRun b = desk(ravi, {QStringLiteral("start|") + home, QStringLiteral("save|") + first, QStringLiteral("company|Asha Nursing Home"),
                                  QStringLiteral("backup|") + second + QLatin1Char('|') + backup, QStringLiteral("log|the second desk")});
    const QString clinicName = groupName(clinic);
    EXPECT_EQ(b.starting(QStringLiteral("failed")), QStringList()) << b.all().toStdString();
    EXPECT_EQ(b.said.value(0), QStringLiteral("started"));
    const QStringList told = b.starting(QStringLiteral("box "));
    ASSERT_EQ(told.size(), 1) << b.all().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral(" folders of %1 lack the set-group-id bit").arg(home)) &&
                told.first().endsWith(QStringLiteral("Their owners should run: sudo find '%1' -type d -exec chmod g+s {} +").arg(home)))
        << told.first().toStdString();
    EXPECT_EQ(b.starting(QStringLiteral("log of")), (QStringList{QStringLiteral("log of the company: ") + clinicName,
                                                                 QStringLiteral("log of the new company: ") + clinicName}));
    EXPECT_TRUE(b.said.contains(QStringLiteral("made ") + second)) << b.all().toStdString();
    EXPECT_EQ(notOfGroup(home, clinic), QStringList());

    // A owns the folders: its start puts their bits back without a word, and it works in what B made.
    const DeskRun a = desk(asha, {QStringLiteral("start|") + home, QStringLiteral("open|") + second,
                                  QStringLiteral("restore|") + backup + QLatin1Char('|') + first, QStringLiteral("log|the first desk")});
    EXPECT_EQ(a.said, QStringList{QStringLiteral("started")});
    QDirIterator folders(home, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString f = folders.next();
        EXPECT_NE(modeOf(f) & S_ISGID, mode_t(0)) << f.toStdString();
    }
    EXPECT_EQ(notOfGroup(home, clinic), QStringList());
    QFile log(home + QStringLiteral("/vantrel.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.contains("the second desk") && lines.contains("the first desk")) << lines.toStdString();

    // The outsider shares A's primary group, which holds nothing.
    const DeskRun o = desk(outsider, {QStringLiteral("read|") + companyDatabaseFile(second), QStringLiteral("read|") + backup});
    EXPECT_EQ(o.starting(QStringLiteral("read ")), QStringList());
}

// A file or folder the desk may not use is said as such, with whose it is and which group may use
// it: never "not found" when it is there, never "read-only" when another user owns it. A backup and
// a company made by a desk while the home's folders had lost their bit, in that desk's own primary
// group; a home unpacked with its old owners, to a user it was moved to.
TEST_F(SharedHome, AFileTheDeskMayNotUseIsSaidWithItsOwnerAndGroup) {
    const gid_t ashasOwn = users.group("pa");
    const sysusers::User asha = deskUser("a", ashasOwn, {clinic});
    const sysusers::User ravi = deskUser("b", users.group("pb"), {clinic});
    const sysusers::User movedTo = deskUser("m", users.group("pm"), {});
    const QString home = newHome(QStringLiteral("clinic"));
    ASSERT_EQ(desk(asha, {QStringLiteral("start|") + home, QStringLiteral("company|Shanti Clinic"), QStringLiteral("company|Asha Nursing Home")}).said.value(0),
              QStringLiteral("started"));
    const QString first = home + QStringLiteral("/Data/Data 1"), second = home + QStringLiteral("/Data/Data 2");
    const QString backup = home + QStringLiteral("/Backup/old.zip");
    ASSERT_TRUE(QFile::copy(companyDatabaseFile(first), backup));
    for (const QString& kept : {backup, second, companyDatabaseFile(second)})
        ASSERT_EQ(::chown(QFile::encodeName(kept).constData(), asha.uid, ashasOwn), 0) << kept.toStdString();
    // Unpacked elsewhere with its old owners, open to read: folders 0755, files 0644.
    const QString unpacked = folder(QStringLiteral("unpacked"));
    run(QStringLiteral("cp"), {QStringLiteral("-a"), home, unpacked});
    run(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(asha.uid).arg(ashasOwn), unpacked});
    run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u=rwX,go=rX"), unpacked});

    const QString asUser = QStringLiteral("by the user %1: ");
    struct Case {
        const char* what;
        const sysusers::User& user;
        QStringList actions;
        QString said;  // what the desk is told
        std::function<void()> before = {};
    };
    const Case cases[] = {
        {"a backup in another desk's group", ravi, {QStringLiteral("start|") + home, QStringLiteral("restore|") + backup + QLatin1Char('|') + first},
         QStringLiteral("failed restore: '%1' cannot be read %2it belongs to the user %3 and the group %4, and the user %5 is not in that group.")
             .arg(backup, asUser.arg(ravi.name), asha.name, groupName(ashasOwn), ravi.name)},
        {"a company folder in another desk's group", ravi, {QStringLiteral("start|") + home, QStringLiteral("open|") + second},
         QStringLiteral("failed open: '%1' cannot be read %2its folder %3 belongs to the user %4 and the group %5, and the user %6 is not in that group.")
             .arg(companyDatabaseFile(second), asUser.arg(ravi.name), second, asha.name, groupName(ashasOwn), ravi.name)},
        {"a company folder in another desk's group, in the list", ravi, {QStringLiteral("start|") + home, QStringLiteral("list|") + home + QStringLiteral("/Data")},
         QStringLiteral("failed list: '%1' cannot be read %2its folder %3 belongs to the user %4 and the group %5, and the user %6 is not in that group.")
             .arg(companyDatabaseFile(second), asUser.arg(ravi.name), second, asha.name, groupName(ashasOwn), ravi.name)},
        {"a home moved to a user not in its group", movedTo, {QStringLiteral("start|") + home},
         QStringLiteral("'%1/Rirurizur12.mdb' cannot be read %2its folder %1 belongs to the user root and the group %3, and the user %4 is not in that group.")
             .arg(home, asUser.arg(movedTo.name), groupName(clinic), movedTo.name)},
        {"a home unpacked with its old owners", movedTo, {QStringLiteral("start|") + unpacked},
         QStringLiteral("'%1/Rirurizur12.mdb' cannot be written %2it belongs to the user %3 and the group %4, and the user %5 is not in that group. "
                        "Nothing was saved")
             .arg(unpacked, asUser.arg(movedTo.name), asha.name, groupName(ashasOwn), movedTo.name)},
        // The desk's own file that it may not write is read-only, as ever.
        {"the desk's own read-only file", asha, {QStringLiteral("start|") + home, QStringLiteral("save|") + first},
         QStringLiteral("failed save: '%1' cannot be written: the file or its folder is read-only.").arg(companyDatabaseFile(first)),
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(companyDatabaseFile(first)).constData(), 0440), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) c.before();
        const DeskRun r = desk(c.user, c.actions);
        QStringList told = r.starting(QStringLiteral("failed"));
        told << r.starting(QStringLiteral("box"));
        ASSERT_EQ(told.size(), 1) << r.all().toStdString();
        EXPECT_TRUE(told.first().contains(c.said)) << told.first().toStdString() << "\n" << c.said.toStdString();
        EXPECT_FALSE(told.first().contains(QStringLiteral("not found"), Qt::CaseInsensitive) || told.first().contains(QStringLiteral("Could not find")));
        if (c.user.uid != asha.uid) {
            EXPECT_FALSE(told.first().contains(QStringLiteral("read-only")));
        }
    }
}

// A data folder kept outside the home, copied in open to every user (folders 0755, files 0644): the
// start closes it to others when the desk owns it, and the opening of its company closes that
// company's folder; else each says so, with the command the owner runs.
TEST_F(SharedHome, ACompanyFolderKeptOutsideTheHomeIsClosedToOthersOrSaid) {
    const gid_t ashasOwn = users.group("pa");
    const sysusers::User asha = deskUser("a", ashasOwn, {clinic});
    const sysusers::User outsider = deskUser("o", ashasOwn, {});
    const QString home = newHome(QStringLiteral("clinic"));
    const QString outside = folder(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkdir(outside));
    shareAsTheReadmeSays(outside);
    ASSERT_EQ(::chown(QFile::encodeName(outside).constData(), asha.uid, clinic), 0);
    const QString company = outside + QStringLiteral("/Data 1");
    ASSERT_EQ(desk(asha, {QStringLiteral("start|") + home, QStringLiteral("root|") + outside, QStringLiteral("company|Shanti Clinic")}).said.value(1),
              QStringLiteral("made ") + company);
    const QString file = companyDatabaseFile(company);
    const QString open = QStringLiteral("box %1 %2 is open to every user of this machine, and only its owner (the user root) can close it. "
                                        "Its owner should take the others' rights away: chmod o-rwx '%2'");
    const QString start = QStringLiteral("start|") + home;
    struct Case {
        const char* what;
        bool own;            // the folders are the desk user's, else root's
        QStringList actions;
        QString closed;      // the folder closed to others
        QStringList said;    // the boxes
    };
    const Case cases[] = {
        {"the desk's own, at the start", true, {start}, outside, {}},
        {"the desk's own, at its opening", true, {start, QStringLiteral("open|") + company}, company, {}},
        {"another user's, at the start", false, {start}, {}, {open.arg(QStringLiteral("The data folder"), outside)}},
        {"another user's, at its opening", false, {start, QStringLiteral("open|") + company}, {},
         {open.arg(QStringLiteral("The data folder"), outside), open.arg(QStringLiteral("The company folder"), company)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied in open, group and all.
        run(QStringLiteral("chown"), {QStringLiteral("-R"), (c.own ? asha.name : QStringLiteral("root")) + QLatin1Char(':') + QString::number(clinic), outside});
        run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u=rwX,g=rwX,o=rX"), outside});
        ASSERT_EQ(desk(outsider, {QStringLiteral("read|") + file}).said, QStringList{QStringLiteral("read ") + file});
        const DeskRun r = desk(asha, c.actions);
        EXPECT_EQ(r.starting(QStringLiteral("failed")), QStringList()) << r.all().toStdString();
        EXPECT_EQ(r.starting(QStringLiteral("box")), c.said) << r.all().toStdString();
        if (!c.closed.isEmpty()) {
            EXPECT_EQ(modeOf(c.closed) & S_IRWXO, mode_t(0)) << c.closed.toStdString();
        }
        EXPECT_EQ(desk(outsider, {QStringLiteral("read|") + file}).said, QStringList{(c.own ? QStringLiteral("cannot read ") : QStringLiteral("read ")) + file});
    }
}

// A home unpacked by root that kept its group by number: here that group is one the desk user is
// not in and the outsider is. The start says so, with the command that gives it the clinic's group,
// and nothing the desk makes meanwhile goes to that group.
TEST_F(SharedHome, AHomeOfAGroupTheDeskIsNotInIsSaidAndGetsNothingNew) {
    const gid_t ravisOwn = users.group("pb"), strangers = users.group("po");
    const sysusers::User ravi = deskUser("b", ravisOwn, {clinic});
    const sysusers::User outsider = deskUser("o", strangers, {});
    const QString home = newHome(QStringLiteral("clinic"));
    ASSERT_EQ(desk(ravi, {QStringLiteral("start|") + home}).said, QStringList{QStringLiteral("started")});
    run(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(ravi.uid).arg(strangers), home});

    const DeskRun r = desk(ravi, {QStringLiteral("start|") + home, QStringLiteral("company|Shanti Clinic"), QStringLiteral("log|a line")});
    const QString made = home + QStringLiteral("/Data/Data 1");
    EXPECT_EQ(r.said.value(0), QStringLiteral("started"));
    EXPECT_EQ(r.starting(QStringLiteral("box")),
              QStringList{QStringLiteral("box The program home %1 belongs to the group %2, which the user %3 is not in: the users of that group may "
                                         "read the clinic's files there, and what this desk makes there meanwhile is kept from that group. Give it "
                                         "the clinic's group: sudo chgrp -R GROUP '%1' (GROUP being the clinic's group; the user %3 is in %4, %5).")
                              .arg(home, groupName(strangers), ravi.name, groupName(ravisOwn), groupName(clinic))});
    EXPECT_TRUE(r.said.contains(QStringLiteral("made ") + made)) << r.all().toStdString();
    // What stands in the home is kept to the desk user; what stands in a folder of its own, its group's.
    for (const QString& path : {made, companyDatabaseFile(made), home + QStringLiteral("/vantrel.log")})
        EXPECT_NE(QFileInfo(path).groupId(), strangers) << path.toStdString();
    for (const QString& path : {made, home + QStringLiteral("/vantrel.log")}) EXPECT_EQ(modeOf(path) & 077, mode_t(0)) << path.toStdString();
    const DeskRun o = desk(outsider, {QStringLiteral("read|") + companyDatabaseFile(made)});
    EXPECT_EQ(o.said, QStringList{QStringLiteral("cannot read ") + companyDatabaseFile(made)});
}

// A data folder or a company folder brought on a stick and linked into the home, open to every user:
// the start holds it as one kept outside the home, whatever name the register gives it.
TEST_F(SharedHome, AFolderLinkedIntoTheHomeIsHeldWhereItLies) {
    const gid_t ashasOwn = users.group("pa");
    const sysusers::User asha = deskUser("a", ashasOwn, {clinic});
    const sysusers::User outsider = deskUser("o", ashasOwn, {});
    struct Case {
        const char* what;
        QString linked;  // in the home, a link to the stick's copy
    };
    const Case cases[] = {{"the data folder", QStringLiteral("Data")}, {"a company folder", QStringLiteral("Data/Data 1")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString home = newHome(QStringLiteral("clinic-") + QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('-')));
        ASSERT_EQ(desk(asha, {QStringLiteral("start|") + home, QStringLiteral("company|Shanti Clinic")}).said.value(1),
                  QStringLiteral("made ") + home + QStringLiteral("/Data/Data 1"));
        const QString stick = folder(QStringLiteral("stick-") + QString::number(&c - cases));
        ASSERT_TRUE(QDir().mkdir(stick));
        run(QStringLiteral("mv"), {home + QLatin1Char('/') + c.linked, stick + QStringLiteral("/copy")});
        ASSERT_EQ(::symlink(QFile::encodeName(stick + QStringLiteral("/copy")).constData(), QFile::encodeName(home + QLatin1Char('/') + c.linked).constData()), 0);
        run(QStringLiteral("chown"), {QStringLiteral("-R"), asha.name + QLatin1Char(':') + QString::number(clinic), stick});
        run(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u=rwX,g=rwX,o=rX"), stick});
        // Read where it lies: the home itself is closed to the outsider.
        const QString file = companyDatabaseFile(home + QStringLiteral("/Data/Data 1")).replace(home + QLatin1Char('/') + c.linked, stick + QStringLiteral("/copy"));
        ASSERT_EQ(desk(outsider, {QStringLiteral("read|") + file}).said, QStringList{QStringLiteral("read ") + file});
        const DeskRun r = desk(asha, {QStringLiteral("start|") + home});
        EXPECT_EQ(r.said, QStringList{QStringLiteral("started")});
        EXPECT_EQ(modeOf(stick + QStringLiteral("/copy")) & S_IRWXO, mode_t(0));
        EXPECT_EQ(desk(outsider, {QStringLiteral("read|") + file}).said, QStringList{QStringLiteral("cannot read ") + file});
    }
}

// A folder every user may write in (a drop folder, the machine's temporary one) that a desk names as
// its data folder and makes a company in: another desk's start leaves it open as it was.
TEST_F(SharedHome, AFolderEveryUserMayWriteInIsNeverClosedForACompanyMadeInIt) {
    const sysusers::User asha = deskUser("a", users.group("pa"), {clinic});
    const sysusers::User ravi = deskUser("b", users.group("pb"), {clinic});
    for (const mode_t open : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(open);
        const QString home = newHome(QStringLiteral("clinic%1").arg(open, 0, 8)), drop = folder(QStringLiteral("drop%1").arg(open, 0, 8));
        ASSERT_TRUE(QDir().mkdir(drop));
        ASSERT_EQ(::chown(QFile::encodeName(drop).constData(), asha.uid, clinic), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(drop).constData(), open), 0);
        const DeskRun b = desk(ravi, {QStringLiteral("start|") + home, QStringLiteral("root|") + drop, QStringLiteral("company|Shanti Clinic")});
        ASSERT_EQ(b.said.value(1), QStringLiteral("made ") + drop + QStringLiteral("/Data 1")) << b.all().toStdString();
        EXPECT_EQ(desk(asha, {QStringLiteral("start|") + home}).said, QStringList{QStringLiteral("started")});
        EXPECT_EQ(modeOf(drop) & 07777, open);
    }
}
