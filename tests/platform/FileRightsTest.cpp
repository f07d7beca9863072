#include "platform/FileRights.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool made(const QString& path, mode_t mode, uid_t owner = ::geteuid()) {
    const QByteArray name = QFile::encodeName(path);
    return ::mkdir(name.constData(), mode) == 0 && ::chown(name.constData(), owner, gid_t(-1)) == 0 && ::chmod(name.constData(), mode) == 0;
}

} // namespace

// A shared folder is held to the home's rule: what this user owns is closed to others and gets the
// set-group-id bit again wherever the desks' group may use it; what another user owns is said, with
// the folder and the command its owner runs. A folder kept to its owner needs no bit, and a link in
// the tree is not followed.
TEST(FileRights, ASharedFolderIsClosedToOthersAndKeepsItsGroupsBit) {
    // Another user's folders, which only root can make here.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make folders of another user";
    constexpr uid_t kNobody = 65534;
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(made(outside, 0770));
    struct Case {
        const char* what;
        std::function<void()> lay;
        std::vector<std::pair<const char*, mode_t>> after;  // folders of the home and their rights then
        QStringList said;                                   // what the words hold, one case each
        SharedFolder kind = SharedFolder::Home;
    };
    const Case cases[] = {
        {"the user's own, open", [&] {
             ASSERT_TRUE(made(home, 0755));
             ASSERT_TRUE(made(home + QStringLiteral("/Data"), 0775));
             ASSERT_TRUE(made(home + QStringLiteral("/Data/Data 1"), 0770));
         },
         {{"", 02750}, {"Data", 02775}, {"Data/Data 1", 02770}}, {}},
        {"the user's own, kept to itself", [&] {
             ASSERT_TRUE(made(home, 02750));
             ASSERT_TRUE(made(home + QStringLiteral("/.vantrel-Ab12Cd"), 0700));
             ASSERT_TRUE(QFile::link(outside, home + QStringLiteral("/elsewhere")));
         },
         {{"", 02750}, {".vantrel-Ab12Cd", 0700}}, {}},
        {"another user's, open", [&] { ASSERT_TRUE(made(home, 02755, kNobody)); },
         {{"", 02755}},
         {QStringLiteral("is open to every user"), QStringLiteral("only its owner (the user nobody)"),
          QStringLiteral("chmod o-rwx '%1'").arg(home)}},
        {"another user's folder without the bit", [&] {
             ASSERT_TRUE(made(home, 02770));
             ASSERT_TRUE(made(home + QStringLiteral("/Backup"), 0770, kNobody));
         },
         {{"", 02770}, {"Backup", 0770}},
         {QStringLiteral("The folder %1/Backup lacks the set-group-id bit").arg(home), QStringLiteral("(the user nobody)"),
          QStringLiteral("chmod g+s '%1/Backup'").arg(home)}},
        {"other users' folders without the bit", [&] {
             ASSERT_TRUE(made(home, 0770, kNobody));
             ASSERT_TRUE(made(home + QStringLiteral("/PDFs"), 0750, kNobody));
         },
         {{"", 0770}, {"PDFs", 0750}},
         {QStringLiteral("2 folders of %1 lack the set-group-id bit").arg(home), QStringLiteral("find '%1' -type d -exec chmod g+s {} +").arg(home)}},
        // A data folder kept elsewhere holds the company folders; what lies in them is the users'.
        {"a data folder", [&] {
             ASSERT_TRUE(made(home, 0770));
             ASSERT_TRUE(made(home + QStringLiteral("/Data 1"), 0770));
             ASSERT_TRUE(made(home + QStringLiteral("/Data 1/Scans"), 0770));
         },
         {{"", 02770}, {"Data 1", 02770}, {"Data 1/Scans", 0770}}, {}, SharedFolder::DataFolder},
        {"a company folder", [&] {
             ASSERT_TRUE(made(home, 0770));
             ASSERT_TRUE(made(home + QStringLiteral("/Scans"), 0770));
         },
         {{"", 02770}, {"Scans", 0770}}, {}, SharedFolder::CompanyFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home).removeRecursively();
        c.lay();
        const QStringList words = holdSharedFolder(home, c.kind);
        for (const auto& [folder, mode] : c.after) {
            const QString path = *folder ? home + QLatin1Char('/') + QLatin1String(folder) : home;
            EXPECT_EQ(modeOf(path), mode) << path.toStdString();
        }
        EXPECT_EQ(modeOf(outside), mode_t(0770));
        EXPECT_EQ(words.size(), c.said.isEmpty() ? 0 : 1) << words.join(QLatin1Char('\n')).toStdString();
        for (const QString& part : c.said) EXPECT_TRUE(words.join(QLatin1Char('\n')).contains(part)) << part.toStdString() << "\n" << words.join(QLatin1Char('\n')).toStdString();
    }
    // A folder that is not there, or cannot be reached, says nothing: its opening does.
    EXPECT_EQ(holdSharedFolder(dir.filePath(QStringLiteral("gone")), SharedFolder::CompanyFolder), QStringList());
}
