/*
 * Exercises the Huffman coder on byte arrays in memory and on files in a temporary home. Exact
 * byte strings pin the container's layout, seeded random data goes through EncodeByte and back
 * through DecodeByte, and damaged containers must raise HuffmanError with a given text and number.
 * The file test packs a source once and reuses that packed file for its later expansions, so its
 * steps depend on their order. Failures reach the caller in two ways: DecodeFile throws, while
 * EncodeFile shows a box that DialogScript records.
 */
#include "DialogScript.h"
#include "PlantedNames.h"
#include "TempHome.h"

#include "admin/Huffman.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cmath>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// The description of the coder's failure for `container`, empty when it expands.
QString decodeFailure(const QByteArray& container, int* number = nullptr) {
    try {
        clsHuffman().DecodeByte(container);
    } catch (const HuffmanError& e) {
        // The number is written only when the coder throws, so a caller's starting value survives
        // a container that expands.
        if (number) *number = e.number();
        return e.description();
    }
    return {};
}

} // namespace

TEST(Huffman, AbcGivesTheNineteenByteContainer) {
    EXPECT_EQ(clsHuffman().EncodeByte("abc").toHex(' '), QByteArray("48 45 33 0d 60 03 00 00 00 03 00 61 02 62 02 63 01 0d 0d"));
    EXPECT_EQ(clsHuffman().DecodeByte(hex("4845330D600300000003006102620263010D0D")), QByteArray("abc"));
}

TEST(Huffman, StoredForms) {
    // Empty and one-byte inputs are stored: the four bytes "HE0\r", then the data unchanged.
    EXPECT_EQ(clsHuffman().EncodeByte({}), QByteArray("HE0\r"));
    EXPECT_EQ(clsHuffman().EncodeByte("z"), QByteArray("HE0\rz"));
    // A single value repeated 1,048,576 times is also stored rather than compressed, so the result
    // is four bytes longer than the input.
    const QByteArray same(1 << 20, '\x07');
    EXPECT_EQ(clsHuffman().EncodeByte(same), QByteArray("HE0\r") + same);
    EXPECT_EQ(clsHuffman().DecodeByte("HE0\r"), QByteArray());
    EXPECT_EQ(clsHuffman().DecodeByte(QByteArray("HE0\r") + same), same);
    // A compressed container that gives its length as 0 comes back as it was.
    const QByteArray none = hex("4845330D600000000003006102620263010D0D");
    EXPECT_EQ(clsHuffman().DecodeByte(none), none);
}

TEST(Huffman, TwoValuesGetOneBitCodesLowerValueZero) {
    // Three of 'b', many 'a': the lower value 'a' is 0 whatever the counts.
    const QByteArray c = clsHuffman().EncodeByte("aaaaaaaaaaaaaaaabbb");
    ASSERT_TRUE(c.startsWith("HE3\r"));
    // Each value is followed by its code length, 61 01 for 'a' and 62 01 for 'b'. These six bytes
    // start at offset 9, so the codes themselves begin at 9 + 6 = 15.
    EXPECT_EQ(c.mid(9, 6).toHex(' '), QByteArray("02 00 61 01 62 01"));
    // Codes fill the byte from its lowest bit: 'a' puts 0 in bit 0 and 'b' puts 1 in bit 1, giving
    // 0b10. Swapped codes would give 0b01.
    EXPECT_EQ(static_cast<quint8>(c.at(15)), 0b10u);  // code table: 'a' = 0, 'b' = 1
}

TEST(Huffman, RoundTripsOverSizes) {
    // The fixed seed gives the same data on every run, so a failing size can be reproduced.
    QRandomGenerator rng(33);
    for (int size : {2, 3, 17, 255, 256, 1000, 10001, 65536, 300000}) {
        // The square root of a number from 0 to 675 favours late letters: only 0 gives 'a', while
        // the 51 numbers from 625 to 675 give 'z'.
        QByteArray data(size, '\0');
        // Skewed text-like data, so that most sizes compress.
        for (char& ch : data) ch = static_cast<char>('a' + static_cast<int>(std::sqrt(rng.bounded(26 * 26))));
        // A byte above 127 is negative where char is signed, so this catches a coder that indexes
        // its tables with a plain char.
        if (size > 255) data[size / 2] = '\xff';
        const QByteArray c = clsHuffman().EncodeByte(data);
        EXPECT_EQ(clsHuffman().DecodeByte(c), data) << size;
        // Shorter inputs may come out stored or compressed; for them only the round trip counts.
        if (size >= 1000) {
            EXPECT_TRUE(c.startsWith("HE3")) << size;
        }
    }
    // 10,240 evenly spread bytes leave hardly anything to gain, so the form of the container is
    // not checked here, only that the data survives.
    QByteArray all(256 * 40, '\0');
    for (int i = 0; i < all.size(); ++i) all[i] = static_cast<char>(rng.bounded(256));
    EXPECT_EQ(clsHuffman().DecodeByte(clsHuffman().EncodeByte(all)), all);
}

TEST(Huffman, ProgressEndsAtHundredAndNeverRepeats) {
    QByteArray data(200000, 'a');
    // A second value is needed for real compression, since a run of one value would just be
    // stored.
    for (int i = 0; i < data.size(); i += 3) data[i] = 'b';
    std::vector<int> seen;
    clsHuffman h;
    h.Progress = [&](int p) { seen.push_back(p); };
    const QByteArray c = h.EncodeByte(data);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    // Only neighbouring reports are compared: the same percentage must not be reported twice in a
    // row.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
    // The same coder object and callback serve the decoding, so the reports of the encoding are
    // dropped first.
    seen.clear();
    EXPECT_EQ(h.DecodeByte(c), data);
    EXPECT_EQ(seen.back(), 100);
}

TEST(Huffman, BadContainersAreRejected) {
    const QString ident = QStringLiteral("The data either was not compressed with HE3 or is corrupt (identification string not found)");
    const QString checksum = QStringLiteral("The data might be corrupted (checksum did not match expected value)");
    QByteArray abc = hex("4845330D600300000003006102620263010D0D");
    QByteArray wrongSum = abc;
    // Writing through operator[] detaches the shared array, so abc keeps its correct byte for the
    // cases below.
    wrongSum[4] = 0x61;
    // Two values take one bit each, so 50,000 bytes pack into about 6,250. Half of that still
    // holds the whole header, and the cut therefore shows as a wrong checksum and not as a
    // subscript error.
    QByteArray big(50000, 'x');
    for (int i = 0; i < big.size(); i += 7) big[i] = 'y';
    const QByteArray bigC = clsHuffman().EncodeByte(big);

    struct Case { const char* name; QByteArray container; QString message; int number; };
    const Case cases[] = {
        {"third byte", QByteArray("HE5\rabc"), ident, HuffmanError::CoderError},
        {"no CR", QByteArray("HE0xabc"), ident, HuffmanError::CoderError},
        {"foreign", QByteArray("PK\x03\x04"), ident, HuffmanError::CoderError},
        {"empty", QByteArray(), ident, HuffmanError::CoderError},
        {"checksum", wrongSum, checksum, HuffmanError::CoderError},
        {"cut in the header", abc.left(12), QStringLiteral("Subscript out of range"), HuffmanError::OutOfRange},
        {"cut in the data", bigC.left(bigC.size() / 2), checksum, HuffmanError::CoderError},
        {"negative length", hex("4845330D60FFFFFFFF03006102620263010D0D"), QStringLiteral("Subscript out of range"), HuffmanError::OutOfRange},
    };
    for (const Case& c : cases) {
        // A container that wrongly expands leaves 0 here and an empty message, so it is reported
        // under its name and the remaining cases still run.
        int number = 0;
        EXPECT_EQ(decodeFailure(c.container, &number), c.message) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }
}

// Expanding leaves its result only as the program folder's "Master_Database.mdb"; compressing says
// its own failures and returns.
TEST_F(TempHomeTest, HuffmanFilesExpandIntoTheMasterFileAndCompressingSaysItsFailures) {
    const QString src = home.file("a.bin"), packed = home.file("a.he3"), back = home.file("b.bin");
    const QString master = home.file("Master_Database.mdb");
    QFile f(src);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray data = QByteArray("clinic day book ").repeated(500);
    f.write(data);
    f.close();
    // An older file already stands at the target, so its absence after DecodeFile shows that it
    // was removed and not merely never written.
    QFile old(back);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    DialogScript boxes;
    clsHuffman h;
    h.EncodeFile(src, packed);
    EXPECT_TRUE(boxes.shown.isEmpty());
    h.DecodeFile(packed, back);
    EXPECT_FALSE(QFile::exists(back));
    QFile r(master);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), data);
    r.close();

    // Links planted at the names written (the target given, the master file) are replaced, never
    // written through: the files of the user's own they point to stay as they were.
    const QString outside = home.file("outside.txt"), compressed = home.file("b.he3");
    planted::ownFile(outside, "the user's own file");
    // QFile::link does not overwrite an existing name, so the master file has to go before a link
    // can take its place.
    ASSERT_TRUE(QFile::remove(master));
    for (const QString& name : {master, back, compressed}) ASSERT_TRUE(QFile::link(outside, name));
    h.EncodeFile(src, compressed);
    h.DecodeFile(packed, back);
    for (const QString& name : {master, compressed}) EXPECT_FALSE(QFileInfo(name).isSymLink()) << name.toStdString();
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), data);
    EXPECT_EQ(planted::contents(outside), QByteArray("the user's own file"));
    try {
        h.DecodeFile(home.file("missing"), back);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const HuffmanError& e) {
        EXPECT_EQ(e.source(), QStringLiteral("clsHuffman.DecodeFile()"));
        EXPECT_EQ(e.description(), QStringLiteral("Source file does not exist"));
    }

    // Opening for writing and closing at once creates a file of zero bytes. EncodeFile fails on it
    // with error 9, although EncodeByte accepts empty data.
    QFile empty(home.file("empty.bin"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QString target = home.file("never.he3");
    struct Case { QString source; QString text; } cases[] = {
        {home.file("missing"), QStringLiteral("-2147221504\r\nSource file does not exist")},
        {empty.fileName(), QStringLiteral("9\r\nSubscript out of range")},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        EXPECT_NO_THROW(h.EncodeFile(c.source, target));
        ASSERT_EQ(boxes.shown.size(), 1) << c.source.toStdString();
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].icon, QMessageBox::NoIcon);
        // A failed compression must not leave a target file behind.
        EXPECT_FALSE(QFile::exists(target));
    }
}
