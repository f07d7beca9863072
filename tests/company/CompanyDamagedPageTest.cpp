// A page of the open company's file that fails its read: the screen that read it says the file is
// damaged and points to the backups, and the next action of every screen works on the company again.
#include "CompanyWindowFixture.h"
#include "FlippedBytes.h"

#include "company/CompanyInformation.h"
#include "company/CompanyRegister.h"
#include "company/frmCompany.h"
#include "common/GuardedAction.h"

#include <QLineEdit>

using namespace vantrel;

TEST_F(CompanyWindowFixture, APageThatFailsItsReadIsSaidAsDamageAndEveryScreensNextActionWorks) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Shanti Clinic")).close();
    openCompany(folder, RegisterDb, PackageDb);
    ASSERT_TRUE(CompanyDb.isOpen());
    // A table of the file's own, a season long, fills the last pages of the file.
    CompanyDb.execScript(QStringLiteral("CREATE TABLE Season (Line TEXT);"
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                        " INSERT INTO Season SELECT printf('visit %06d of the busy season', i) FROM n;"
                                        "PRAGMA wal_checkpoint(TRUNCATE);"));
    const qint64 pageSize = CompanyDb.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 lastPage = (CompanyDb.scalar(QStringLiteral("PRAGMA page_count")).toLongLong() - 1) * pageSize + pageSize / 2;
    const auto season = [] { return CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Season WHERE Line LIKE 'visit%'")).toInt(); };
    // Another desk saves: this desk reads the pages afresh from then on.
    readCompanyFolder(folder).exec(QStringLiteral("UPDATE Company SET city = 'Ludhiana'"));
    const QString file = companyDatabaseFile(folder);
    ASSERT_TRUE(flipBytes(file, lastPage, 16));

    const QString damaged = QStringLiteral("Error 11\r The file '%1' is damaged: a part of it could not be read. Nothing was saved: restore it "
                                           "from a backup.")
                                .arg(QDir::toNativeSeparators(file));
    EXPECT_FALSE(runGuarded([&] { season(); }));
    EXPECT_EQ(dialogs.lastText(), damaged);

    // The company window loads and saves, on the company file opened afresh.
    const qsizetype before = dialogs.shown.size();
    auto* w = new frmCompany;
    EXPECT_EQ(dialogs.shown.size(), before) << dialogs.lastText().toStdString();
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtCity"))->text(), QStringLiteral("Ludhiana"));
    w->findChild<QLineEdit*>(QStringLiteral("txtPhone"))->setText(QStringLiteral("0161-555"));
    EXPECT_TRUE(w->apply());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Company Update"));
    EXPECT_EQ(readCompanyFolder(folder).scalar(QStringLiteral("SELECT phone FROM Company")).toString(), QStringLiteral("0161-555"));
    // The damaged page says so again, in the same words, each time it is read.
    EXPECT_FALSE(runGuarded([&] { season(); }));
    EXPECT_EQ(dialogs.lastText(), damaged);
    // Mended, it is read.
    ASSERT_TRUE(flipBytes(file, lastPage, 16));
    EXPECT_EQ(season(), 3000);
    delete w;
}
