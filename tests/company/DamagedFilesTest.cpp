// A damaged company file is refused with a message that names it and points to the backups, and is
// left byte for byte as it was: neither the list nor the open writes to it. The file was last closed
// cleanly by the program after a full check, so an open would pass over the check were the damage
// not seen.
#include "CompanyFixture.h"

#include "company/CompanyRegister.h"
#include "platform/SharedFiles.h"

#include <functional>

using namespace vantrel;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class DamagedFilesTest : public CompanyHomeTest {
protected:
    void SetUp() override {
        CompanyHomeTest::SetUp();
        Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
        folder = dataRoot() + QStringLiteral("/Data 1");
        {
            Database db = placeCompany(folder, QStringLiteral("Shanti Clinic"));
            // Enough rows that the middle of the file holds them.
            Transaction tx(db);
            for (int i = 0; i < 3000; ++i)
                db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (?, ?, 25)"),
                        {1000 + i, QStringLiteral("Patient %1 of the busy season").arg(i)});
            tx.commit();
            pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        }
        openCompanyFolder(folder).close();
        ASSERT_TRUE(closedCleanSinceCheck(companyDatabaseFile(folder)));
    }
    QString folder;
    int pageSize = 0;
};

} // namespace

TEST_F(DamagedFilesTest, EachDamageIsRefusedAndTheFileStaysAsItWas) {
    const QString file = companyDatabaseFile(folder);
    const QByteArray good = fileBytes(file);
    ASSERT_GT(good.size(), 40 * pageSize);
    const int page = pageSize;
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"truncated to half", [](QByteArray& b) { b.truncate(b.size() / 2); }},
        {"a few bytes short", [](QByteArray& b) { b.chop(7); }},
        {"64 bytes flipped in the middle", [](QByteArray& b) { for (qsizetype i = 0; i < 64; ++i) b[b.size() / 2 + i] = char(b[b.size() / 2 + i] ^ 0x5a); }},
        {"a zeroed page", [page](QByteArray& b) { b.replace(b.size() / 2 / page * page, page, QByteArray(page, '\0')); }},
        {"flipped salt", [](QByteArray& b) { for (qsizetype i = 0; i < 16; ++i) b[i] = char(b[i] ^ 0xff); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        c.damage(bytes);
        writeBytes(file, bytes);
        try {
            openCompany(folder, RegisterDb, PackageDb);
            ADD_FAILURE() << "the damaged file was opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("damaged"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("backup"))) << e.message().toStdString();
        }
        EXPECT_FALSE(CompanyDb.isOpen());
        // The list reads what it can, and writes nothing either.
        try {
            readListedCompanies(folder);
        } catch (const DbError&) {
        }
        EXPECT_EQ(fileBytes(file), bytes);
    }
    // The intact file opens as before.
    writeBytes(file, good);
    EXPECT_NO_THROW(openCompany(folder, RegisterDb, PackageDb));
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID >= 1000")).toInt(), 3000);
}

TEST_F(DamagedFilesTest, AnEmptyFileIsNeverMadeIntoADatabase) {
    const QString file = companyDatabaseFile(folder);
    writeBytes(file, {});
    EXPECT_THROW(Database::open(file, commonDbPassword()), DbError);
    EXPECT_THROW(openCompanyFolder(folder), DbError);
    EXPECT_EQ(QFileInfo(file).size(), 0);
    QFile::remove(file);
    EXPECT_THROW(openCompanyFolder(folder), DbError);
    EXPECT_FALSE(QFileInfo::exists(file));
}
