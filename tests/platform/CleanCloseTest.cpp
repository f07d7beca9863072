// The full check at an open is passed over only for a file the program checked and then closed
// cleanly, unchanged since: any change on the disk, a log left beside it or a file never checked
// brings the full check back, and a damaged file is refused as before.
#include "TempHome.h"
#include "platform/Database.h"
#include "platform/SharedFiles.h"

#include <QFile>

#include <functional>

using namespace vantrel;

namespace {

class CleanCloseTest : public TempHomeTest {
public:
    QString path = home.file(QStringLiteral("t.mdb"));
    void SetUp() override {
        Database db = Database::open(path, QStringLiteral("k"), true);
        db.execScript(QStringLiteral("CREATE TABLE Patient (PatientID INTEGER PRIMARY KEY, PatientName TEXT);"));
        Transaction tx(db);
        for (int i = 0; i < 2000; ++i) db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES (?)"), {QStringLiteral("Patient %1 of the year").arg(i)});
        tx.commit();
    }
    QByteArray bytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QByteArray& b) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(b), b.size());
    }
};

} // namespace

TEST_F(CleanCloseTest, OnlyAFileLeftAsTheProgramClosedItAfterACheckSkipsTheCheck) {
    EXPECT_FALSE(closedCleanSinceCheck(path)) << "never checked";
    openChecked(path, QStringLiteral("k")).close();
    ASSERT_TRUE(closedCleanSinceCheck(path));

    // Written by the program after the check and closed cleanly: still clean.
    {
        Database db = openChecked(path, QStringLiteral("k"));
        db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('After')"));
    }
    EXPECT_TRUE(closedCleanSinceCheck(path));

    const struct {
        const char* name;
        std::function<void(CleanCloseTest&)> change;
    } cases[] = {
        {"the same bytes written again", [](CleanCloseTest& t) { t.write(t.bytes()); }},
        {"replaced by a copy", [](CleanCloseTest& t) {
             const QByteArray b = t.bytes();
             QFile::remove(t.path);
             t.write(b);
         }},
        {"changed by a plain open", [](CleanCloseTest& t) {
             Database::open(t.path, QStringLiteral("k")).exec(QStringLiteral("DELETE FROM Patient WHERE PatientID = 1"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openChecked(path, QStringLiteral("k")).close();
        ASSERT_TRUE(closedCleanSinceCheck(path));
        c.change(*this);
        EXPECT_FALSE(closedCleanSinceCheck(path));
    }

    // Another desk holds it open: its log stands beside the file.
    openChecked(path, QStringLiteral("k")).close();
    {
        Database desk = openChecked(path, QStringLiteral("k"));
        desk.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Held')"));
        EXPECT_FALSE(closedCleanSinceCheck(path));
        // The desk that opens it meanwhile is not the last to close: it leaves no stamp.
        openChecked(path, QStringLiteral("k")).close();
        EXPECT_FALSE(closedCleanSinceCheck(path));
    }
    EXPECT_TRUE(closedCleanSinceCheck(path)) << "the last desk's clean close";
}

// Bytes changed right after a clean close, the size kept: the open checks in full and refuses the
// file, which stays as it was.
TEST_F(CleanCloseTest, ADamagedPageRightAfterACleanCloseIsRefusedUntouched) {
    openChecked(path, QStringLiteral("k")).close();
    ASSERT_TRUE(closedCleanSinceCheck(path));
    QByteArray b = bytes();
    for (qsizetype i = 0; i < 32; ++i) b[b.size() / 2 + i] = char(b[b.size() / 2 + i] ^ 0x5a);
    write(b);
    try {
        openChecked(path, QStringLiteral("k"));
        ADD_FAILURE() << "the damaged file was opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("damaged"))) << e.message().toStdString();
    }
    EXPECT_EQ(bytes(), b);
    EXPECT_FALSE(closedCleanSinceCheck(path));
}
