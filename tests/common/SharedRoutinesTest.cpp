/*
 * Checks the shared helpers that format amounts, shorten voucher kinds, word error boxes, change a
 * database password and register the company's data source. The first three are checked by
 * comparing texts exactly, down to spaces and line ends. The password tests build a small keyed
 * database in a temporary home and judge each change by which key still opens it. The data source
 * tests work on an ini file in a temporary folder and look at its text, inode, owner and
 * permissions, because when the file is replaced matters as much as what it says.
 */
#include "DialogScript.h"
#include "PlantedNames.h"
#include "TempHome.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

TEST(IndianAmount, GroupsTheWholePartInPairsBeforeTheLastThree) {
    // The last three digits of the whole part stay together and the rest is cut in pairs from the
    // right: 123456789 splits into 789, 56, 34 and 12, giving 12,34,56,789.00. The sign is set
    // apart first, so -123 gets no comma after its minus. An amount that rounds to zero, such as
    // -0.001, loses its minus altogether. 1.005 is stored slightly below its decimal value and
    // must still round up to 1.01.
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {0.5, "0.50"},
        {123.45, "123.45"},
        {999.5, "999.50"},
        {1000, "1,000.00"},
        {1234, "1,234.00"},
        {12345, "12,345.00"},
        {123456, "1,23,456.00"},
        {100000, "1,00,000.00"},
        {1234567, "12,34,567.00"},
        {12345678, "1,23,45,678.00"},
        {10000000, "1,00,00,000.00"},
        {123456789, "12,34,56,789.00"},
        {9876543210.0, "9,87,65,43,210.00"},
        {98765432101.0, "98,76,54,32,101.00"},
        {123456789012.0, "1,23,45,67,89,012.00"},
        {-123, "-123.00"},
        {-1234.5, "-1,234.50"},
        {-123456.78, "-1,23,456.78"},
        // Two decimals, half away from zero, also where rounding adds a digit group.
        {2.345, "2.35"},
        {-2.345, "-2.35"},
        {1.005, "1.01"},
        {999.995, "1,000.00"},
        {99999.999, "1,00,000.00"},
        {-0.001, "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatIndianAmount(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(IndianAmount, TextThatReadsAsANumber) {
    EXPECT_EQ(FormatIndianAmount(QStringLiteral("1234.5")), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatIndianAmount(QStringLiteral(" -98765 ")), QStringLiteral("-98,765.00"));
    // Commas already in the text are dropped before it is read, so 1,50,000 is 150000 and is
    // grouped afresh. Outer spaces are dropped as well.
    EXPECT_EQ(FormatIndianAmount(QStringLiteral("1,50,000")), QStringLiteral("1,50,000.00"));
    // Empty and blank texts are errors, not zero, and a number followed by letters is refused
    // whole instead of being read as 12.
    for (const char* bad : {"", "  ", "abc", "12abc", "1.2.3"}) {
        // Caught by hand because the error's number matters too; EXPECT_THROW would check only its
        // type.
        try {
            FormatIndianAmount(QString::fromUtf8(bad));
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), kTypeMismatch);
        }
    }
}

TEST(ShortVoucherLabels, KnownKindsShortenOthersStay) {
    // Several kinds share a label, for instance "Quick Payment" and "Payment" both give "Pmnt", so
    // a label cannot be turned back into its kind. Some kinds, such as "Sale" and "J Form", come
    // back under their own name.
    const struct {
        const char* kind;
        const char* label;
    } cases[] = {
        {"Quick Payment", "Pmnt"}, {"Quick Receipt", "Rect"}, {"Payment", "Pmnt"}, {"Receipt", "Rect"},
        {"Journal", "Jrnl"}, {"Admission", "Admn."}, {"Treatment", "Treat."}, {"Discharge", "Discharge"},
        {"Sale", "Sale"}, {"Purchase", "Prch"}, {"Purchase Return", "PRet"}, {"Sale Return", "SRet"},
        {"J Form", "J Form"}, {"I Form", "I Form"}, {"Exp. Voucher", "E.Vch"}, {"Chq Issd", "Chq Issd"},
        {"Chq Recd", "Chq Recd"}, {"Bank Exp.", "Bank Exp."}, {"Online Trf", "O Trf."},
        // Compared exactly: other spellings and other kinds come back as given.
        {"quick payment", "quick payment"}, {"Payment ", "Payment "}, {"Contra", "Contra"},
        {"Deposit", "Deposit"}, {"OPD Entry", "OPD Entry"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortVoucherType(QString::fromUtf8(c.kind)), QString::fromUtf8(c.label)) << c.kind;
}

TEST(ErrorBox, TheThreeTextForms) {
    // The forms differ in spacing alone up to the message: the first has a space after the
    // carriage return, the plain one has none, and the vendor one adds a space and more line ends
    // before its last sentence.
    EXPECT_EQ(errorBoxText(3024, QStringLiteral("Could not find file.")), QStringLiteral("Error 3024\r Could not find file."));
    EXPECT_EQ(errorBoxTextPlain(76, QStringLiteral("Path not found")), QStringLiteral("Error 76\rPath not found"));
    EXPECT_EQ(errorBoxTextContactVendor(5, QStringLiteral("Invalid")),
              QStringLiteral("Error 5\r Invalid \r\n\rPlease Contact Your Programvendor"));

    DialogScript messages;
    // The box takes the number and text from the error itself and uses the first of the three
    // forms.
    showErrorBox(DbError(14, QStringLiteral("unable to open database file")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Error 14\r unable to open database file"));
}

class DatabasePassword : public TempHomeTest {
protected:
    // Creates a database under the given key with one known value, 7, for opensWith to look for.
    // The handle is local, so it is gone before a test changes the password.
    QString makeFile(const QString& key) {
        const QString path = home.file(QStringLiteral("Pw.mdb"));
        Database db = Database::open(path, key, true);
        db.execScript(QStringLiteral("CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (7);"));
        return path;
    }
    // Counts a key as right only when the 7 is read back. A wrong key is noticed whether the
    // opening or the query raises the DbError; another kind of error is not caught and fails the
    // test.
    static bool opensWith(const QString& path, const QString& key) {
        try {
            return Database::open(path, key).scalar(QStringLiteral("SELECT A FROM T")).toInt() == 7;
        } catch (const DbError&) {
            return false;
        }
    }
};

TEST_F(DatabasePassword, TwentyCharactersAreTakenTwentyOneRefusedWithTheMessage) {
    // Ten letters and ten digits make exactly 20, the longest password accepted; one more
    // character crosses the limit.
    const QString twenty = QStringLiteral("abcdefghij0123456789");
    const QString twentyOne = twenty + QLatin1Char('x');
    const QString path = makeFile(QStringLiteral("old"));
    DialogScript messages;

    ChangeDatabasePassword(path, QStringLiteral("old"), twentyOne);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Your password is too long and must be 20 characters or less.  "
                                                     "Please try again with a new password"));
    // The refusal comes before the file is touched, so the old key must still work.
    EXPECT_TRUE(opensWith(path, QStringLiteral("old")));

    ChangeDatabasePassword(path, QStringLiteral("old"), twenty);
    // Still the one box from the refusal: a change that succeeds says nothing.
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(opensWith(path, twenty));
    EXPECT_FALSE(opensWith(path, QStringLiteral("old")));
}

TEST_F(DatabasePassword, FailuresAreSilentAndChangeNothing) {
    const QString path = makeFile(QStringLiteral("old"));
    DialogScript messages;
    // Four failures in turn: a wrong old password, an empty one, a file that does not exist and an
    // empty new password. None shows a box, so a caller cannot tell from the screen that nothing
    // was changed.
    ChangeDatabasePassword(path, QStringLiteral("wrong"), QStringLiteral("new"));
    ChangeDatabasePassword(path, QString(), QStringLiteral("new"));
    ChangeDatabasePassword(home.file(QStringLiteral("Missing.mdb")), QStringLiteral("old"), QStringLiteral("new"));
    // An empty new password would strip the encryption.
    ChangeDatabasePassword(path, QStringLiteral("old"), QString());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(opensWith(path, QStringLiteral("old")));
    // Trying to open the missing file must not create it as a side effect.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Missing.mdb"))));
}

TEST(DataSource, ReplacesItsOwnEntryAndKeepsOthers) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The entry to be replaced stands between two others, so a cut that runs too far on either
        // side shows. Its Stale line checks that the whole section goes, not just the keys that
        // are written again.
        f.write("[Other]\nDriver=X\n\n[Ravelin 10]\nDBQ=/old/Ravodurevu12.mdb\nStale=1\n\n[Last]\nA=B\n");
    }
    RegisterCompanyDataSource(QStringLiteral("/data/Data 7"), ini);
    // The second company takes over the entry of the first, leaving one section in all. The
    // leading spaces of the folder are dropped, otherwise they would end up after "DBQ=".
    RegisterCompanyDataSource(QStringLiteral("  /data/Data 8"), ini);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_EQ(text.count(QStringLiteral("[Ravelin 10]")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("[Other]\nDriver=X\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Last]\nA=B\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nDBQ=/data/Data 8/Ravodurevu12.mdb\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nDatabase=/data/Data 8/Ravodurevu12.mdb\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("Stale")));
    EXPECT_FALSE(text.contains(QStringLiteral("/old/")));
    EXPECT_FALSE(text.contains(QStringLiteral("PWD")));  // no password in a plain file
    EXPECT_FALSE(text.contains(commonDbPassword()));
}

// Opening the same company again finds its entry standing and leaves the file as it is; a file that
// others may read, or a link at the name, is written anew even when it holds the entry already.
TEST(DataSource, AnEntryThatStandsIsWrittenAgainOnlyWhereTheFileIsNotTheUsersAlone) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    // The inode number tells whether the name still leads to the same file or to a new one put in
    // its place. lstat looks at the name itself, so a link would be reported as the link and not
    // as its target.
    const auto inode = [&ini] {
        struct stat st {};
        return ::lstat(QFile::encodeName(ini).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    RegisterCompanyDataSource(QStringLiteral("/data/Data 7"), ini);
    const QByteArray entry = planted::contents(ini);
    const ino_t first = inode();
    RegisterCompanyDataSource(QStringLiteral("/data/Data 7"), ini);
    EXPECT_EQ(inode(), first) << "kept";

    // The entry is unchanged here and only the permissions are opened, so the rewrite that follows
    // can have no other cause.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::permissions(ini) | QFile::ReadGroup | QFile::ReadOther));
    RegisterCompanyDataSource(QStringLiteral("/data/Data 7"), ini);
    EXPECT_NE(inode(), first) << "open to others";
    EXPECT_EQ(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions{});

    // Another user's file at the name (root may leave one there) is taken back for the user.
    if (::geteuid() == 0) {
        // Only root can give a file away, hence the check on the user above. The group id of -1
        // leaves the group as it is, so ownership by another user is the one thing that changes.
        ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), 65534, gid_t(-1)), 0);
        const ino_t theirs = inode();
        RegisterCompanyDataSource(QStringLiteral("/data/Data 7"), ini);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(ini).constData(), &st), 0);
        EXPECT_NE(st.st_ino, theirs) << "another user's";
        EXPECT_EQ(st.st_uid, ::geteuid());
    }

    const QString outside = dir.filePath(QStringLiteral("outside.ini"));
    // The target holds the very entry about to be registered. Reading through the link would find
    // nothing to do, so the link itself has to be noticed.
    planted::ownFile(outside, entry);
    // QFile::link does not replace an existing file, so the name has to be free first.
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(QFile::link(outside, ini));
    RegisterCompanyDataSource(QStringLiteral("/data/Data 7"), ini);
    EXPECT_FALSE(QFileInfo(ini).isSymLink()) << "a link";
    EXPECT_EQ(planted::contents(ini), entry);
}

// The data source file is the user's own: written anew in its place, kept to the user as the system
// made it, and a link at its name (~/.odbc.ini) is replaced, never written through.
TEST(DataSource, TheFileIsWrittenInItsPlaceNeverThroughALink) {
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    // Unlike the test above, the target lacks the entry, so there is something to write. Its text
    // must come out unchanged while the name becomes a file of its own.
    planted::ownFile(outside, "[Other]\nDriver=X\n");
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    ASSERT_TRUE(QFile::link(outside, ini));
    RegisterCompanyDataSource(QStringLiteral("/data/Data 7"), ini);
    EXPECT_FALSE(QFileInfo(ini).isSymLink());
    EXPECT_EQ(planted::contents(outside), QByteArray("[Other]\nDriver=X\n"));
    // Masks out reading and writing by the user and expects nothing to be left: a single bit for
    // the group, for others or for running the file fails the check. Qt reports the user's rights
    // under both User and Owner, so both pairs are removed.
    EXPECT_EQ(QFile::permissions(ini) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner), QFile::Permissions{});
}
