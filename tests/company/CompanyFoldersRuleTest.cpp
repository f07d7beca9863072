// The start holds the company folders the register names to the home's rule; a path in the
// register, which every desk may change, never leads it to change a folder that holds no company.
#include "CompanyFixture.h"

#include "company/CompanyFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

using namespace vantrel;

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

class CompanyFoldersRule : public CompanyHomeTest {};

TEST_F(CompanyFoldersRule, OnlyFoldersThatHoldACompanyAreHeld) {
    QTemporaryDir outside;
    const QString root = outside.filePath(QStringLiteral("Data")), company = root + QStringLiteral("/Data 1");
    const QString notOurs = outside.filePath(QStringLiteral("Photos"));
    placeCompany(company, QStringLiteral("Shanti Clinic"));
    ASSERT_TRUE(QDir().mkpath(notOurs + QStringLiteral("/2024")));
    for (const QString& folder : {root, company, notOurs, notOurs + QStringLiteral("/2024")})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    setDataRoot(root);
    RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Shanti Clinic', ?), (2, 'Elsewhere', ?)"),
                    {company, notOurs});

    EXPECT_EQ(holdCompanyFolders(RegisterDb, home.path()), QStringList());
    // The data root closed, it and its company folder given the group's bit; the other folder as it was.
    EXPECT_EQ(modeOf(root), mode_t(02750));
    EXPECT_EQ(modeOf(company), mode_t(02755));
    EXPECT_EQ(modeOf(notOurs), mode_t(0755));
    EXPECT_EQ(modeOf(notOurs + QStringLiteral("/2024")), mode_t(0755));
}
