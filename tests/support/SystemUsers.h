#pragma once
// Real system users and groups, for the desks of one clinic that share a home: made when the tests
// run as the administrator (skipped in words otherwise), under names no other test process takes
// (the process's id in each), and removed with the object, also when the test fails. A desk is this
// test program started again as one of those users (its groups, primary group and id set before the
// program runs), running the one test a filter names, which reads what to do from its environment.
//
//   sysusers::Users users;
//   if (!users.ready()) GTEST_SKIP() << users.why();
//   const gid_t clinic = users.group("c");
//   const sysusers::User asha = users.user("a", users.group("pa"), {clinic});
//   const sysusers::Ran ran = sysusers::runTest(asha, "DeskUser.Acts", {{"VANTREL_DESK_SCRIPT", "start /srv/clinic"}});
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QThread>

#include <map>
#include <utility>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sysusers {

struct User {
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;              // primary
    std::vector<gid_t> groups;  // every group the user is in, the primary among them
};

struct Ran {
    int exitCode = -1;
    QByteArray output;
    bool ok() const { return exitCode == 0; }
};

// A command of the system's (useradd, groupadd, chgrp ...); tried again while another process holds
// the lock of the user database. Its output when it fails.
inline QString systemCommand(const QString& program, const QStringList& arguments) {
    QByteArray said;
    for (int attempt = 0; attempt < 200; ++attempt) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return program + QStringLiteral(" did not end");
        }
        said = p.readAll();
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
        if (!said.contains("lock")) break;
        QThread::msleep(20 + QRandomGenerator::global()->bounded(60));
    }
    return program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromLocal8Bit(said);
}

inline QString nameOfGroup(gid_t gid) {
    const struct group* g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

class Users {
public:
    Users() : prefix_(QStringLiteral("v%1").arg(::getpid())) {
        if (::geteuid() != 0) why_ = QStringLiteral("only the administrator can make the system users a shared home is tried with");
        else if (!QFileInfo::exists(QStringLiteral("/usr/sbin/useradd"))) why_ = QStringLiteral("this machine has no useradd");
    }
    ~Users() {
        for (auto u = users_.rbegin(); u != users_.rend(); ++u) systemCommand(QStringLiteral("/usr/sbin/userdel"), {*u});
        for (auto g = groups_.rbegin(); g != groups_.rend(); ++g) systemCommand(QStringLiteral("/usr/sbin/groupdel"), {*g});
    }
    Users(const Users&) = delete;
    Users& operator=(const Users&) = delete;

    bool ready() const { return why_.isEmpty(); }
    QString why() const { return why_; }

    // A new group named for this process and `tag`.
    gid_t group(const char* tag) {
        const QString name = prefix_ + QLatin1String(tag);
        systemCommand(QStringLiteral("/usr/sbin/groupdel"), {name});  // one a killed run of an earlier process left
        const QString failed = systemCommand(QStringLiteral("/usr/sbin/groupadd"), {name});
        EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
        groups_ << name;
        const struct group* g = ::getgrnam(QFile::encodeName(name).constData());
        EXPECT_NE(g, nullptr) << name.toStdString();
        return g ? g->gr_gid : gid_t(-1);
    }

    // A new user named for this process and `tag`, of the primary group `primary` and in `others`,
    // with a home folder of its own in `homes`.
    User user(const char* tag, gid_t primary, const std::vector<gid_t>& others, const QString& homes) {
        User u;
        u.name = prefix_ + QLatin1String(tag);
        systemCommand(QStringLiteral("/usr/sbin/userdel"), {u.name});
        QStringList names;
        for (const gid_t g : others) names << nameOfGroup(g);
        QStringList arguments{QStringLiteral("-M"), QStringLiteral("-N"), QStringLiteral("-s"), QStringLiteral("/usr/sbin/nologin"),
                              QStringLiteral("-g"), QString::number(primary), QStringLiteral("-d"), homes + QLatin1Char('/') + u.name};
        if (!names.isEmpty()) arguments << QStringLiteral("-G") << names.join(QLatin1Char(','));
        const QString failed = systemCommand(QStringLiteral("/usr/sbin/useradd"), arguments << u.name);
        EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
        users_ << u.name;
        const struct passwd* pw = ::getpwnam(QFile::encodeName(u.name).constData());
        EXPECT_NE(pw, nullptr) << u.name.toStdString();
        if (!pw) return u;
        u.uid = pw->pw_uid;
        u.gid = pw->pw_gid;
        int count = 0;
        ::getgrouplist(pw->pw_name, pw->pw_gid, nullptr, &count);
        u.groups.resize(size_t(count));
        if (::getgrouplist(pw->pw_name, pw->pw_gid, u.groups.data(), &count) < 0) u.groups = {u.gid};
        // Its own home folder: the toolkit keeps its caches there.
        const QByteArray home = QFile::encodeName(homes + QLatin1Char('/') + u.name);
        EXPECT_EQ(::mkdir(home.constData(), 0700), 0);
        EXPECT_EQ(::chown(home.constData(), u.uid, u.gid), 0);
        return u;
    }

private:
    QString prefix_;
    QString why_;
    QStringList users_, groups_;
};

// Runs `program` as `user`: its groups, primary group and id are set in the new process before the
// program starts.
inline Ran runAs(const User& user, const QString& program, const QStringList& arguments, const std::map<QString, QString>& variables = {},
                 int timeoutMs = 180000) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    env.insert(QStringLiteral("USER"), user.name);
    env.insert(QStringLiteral("LOGNAME"), user.name);
    if (const struct passwd* pw = ::getpwuid(user.uid)) env.insert(QStringLiteral("HOME"), QFile::decodeName(pw->pw_dir));
    for (const auto& [name, value] : variables) env.insert(name, value);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    const std::vector<gid_t> groups = user.groups;
    const uid_t uid = user.uid;
    const gid_t gid = user.gid;
    p.setChildProcessModifier([groups, uid, gid] {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(126);
    });
    p.setWorkingDirectory(QStringLiteral("/"));
    p.start(program, arguments);
    Ran ran;
    if (!p.waitForStarted(30000)) return ran;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    ran.output = p.readAll();
    ran.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return ran;
}

// Runs the test `filter` of this test program as `user`, with `variables` in its environment.
inline Ran runTest(const User& user, const QString& filter, const std::map<QString, QString>& variables) {
    return runAs(user, QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter}, variables);
}

} // namespace sysusers
