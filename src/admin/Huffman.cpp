/*
 * Codes bytes with a Huffman code made from their own frequencies and restores them, for arrays,
 * Latin-1 text and whole files. EncodeByte counts the bytes, builds a tree and writes header, code
 * table and coded bits; empty or one-valued data, and data whose coded bits would outgrow it, is
 * stored as it is. DecodeByte rebuilds the tree from the table, then checks length and checksum.
 * The text and file methods wrap these two. Both directions must agree on header layout, value
 * order and bit order, so a change to one needs its counterpart in the other.
 */
#include "admin/Huffman.h"

#include "common/Dialogs.h"
#include "platform/FileRights.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramHome.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cmath>
#include <vector>

namespace vantrel {

namespace {

// 256 byte values give at most 256 leaves and 255 joins, 511 nodes in all, so a well-formed tree
// stays below this limit.
constexpr int kMaxNodes = 512;

// Links are indexes into the node vector, -1 for none, so they stay valid when the vector grows. A
// value of 0 or more marks a leaf.
struct Node {
    int parent = -1, one = -1, zero = -1, value = -1;
    qint64 weight = 0;
};

[[noreturn]] void outOfRange() {
    throw HuffmanError(HuffmanError::OutOfRange, QStringLiteral("clsHuffman.Decode()"), QStringLiteral("Subscript out of range"));
}

// Bits fill a byte from its lowest bit upwards.
class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : out_(out) {}
    void put(bool bit) {
        // A fresh byte starts at zero, so only the 1 bits need setting: the bits 0, 1 in that
        // order give 0x02.
        if (pos_ == 0) out_.append('\0');
        if (bit) out_[out_.size() - 1] = static_cast<char>(static_cast<quint8>(out_.back()) | (1u << pos_));
        pos_ = (pos_ + 1) % 8;
    }
    void align() { pos_ = 0; }

private:
    QByteArray& out_;
    int pos_ = 0;
};

QByteArray storedForm(const QByteArray& data) { return QByteArray("HE0\r", 4) + data; }

QByteArray readWhole(const QString& path, const QString& source) {
    QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        const FileFailure missing = unreadable(path, HuffmanError::CoderError, QStringLiteral("Source file does not exist"));
        throw HuffmanError(missing.number, source, missing.text);
    }
    QFile f;
    if (!openToRead(f, path)) throw Error(75, QStringLiteral("Path/File access error"));
    return f.readAll();
}

// A new file in the name's place: a link standing there is replaced, never written through.
void writeWhole(const QString& path, const QByteArray& data) {
    if (!replaceWithNewFile(path, data)) throw Error(75, QStringLiteral("Path/File access error"));
}

} // namespace

// Calls that round to the percentage last reported are dropped; as last_ starts at 0, so is an
// opening 0.
void clsHuffman::report(double value) {
    const int p = static_cast<int>(std::nearbyint(value));  // halves to even
    if (p == last_) return;
    last_ = p;
    if (Progress) Progress(p);
}

QByteArray clsHuffman::EncodeByte(const QByteArray& data) {
    last_ = 0;
    const qint64 n = data.size();
    if (n == 0) return storedForm({});
    const auto* bytes = reinterpret_cast<const quint8*>(data.constData());

    std::array<qint64, 256> counts{};
    for (qint64 i = 0; i < n; ++i) {
        ++counts[bytes[i]];
        if (i % 1000 == 0) report(static_cast<double>(i) / n * 7);
    }

    std::vector<Node> nodes;
    nodes.reserve(kMaxNodes);
    for (int v = 0; v < 256; ++v)
        if (counts[v]) nodes.push_back(Node{-1, -1, -1, v, counts[v]});
    const int distinct = static_cast<int>(nodes.size());

    // Each pass joins the two lightest nodes without a parent, until only the root, the last node
    // pushed, is free. A node lighter than both candidates displaces the heavier one, or a when
    // they weigh the same.
    for (int free = distinct; free > 1; --free) {
        int a = -1, b = -1;
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
            if (nodes[i].parent != -1) continue;
            if (a < 0) { a = i; continue; }
            if (b < 0) { b = i; continue; }
            const qint64 w = nodes[i].weight, wa = nodes[a].weight, wb = nodes[b].weight;
            if (w < wa && w < wb) {
                if (wa >= wb) a = i; else b = i;
            } else if (w < wa) {
                a = i;
            } else if (w < wb) {
                b = i;
            }
        }
        const int parent = static_cast<int>(nodes.size());
        // b becomes the 1 branch and a the 0 branch. For "aab" the leaves weigh 2 and 1, and the
        // codes are 0 for "a" and 1 for "b".
        nodes.push_back(Node{-1, b, a, -1, nodes[a].weight + nodes[b].weight});
        nodes[a].parent = parent;
        nodes[b].parent = parent;
    }

    std::array<std::vector<bool>, 256> codes;
    std::vector<std::pair<int, std::vector<bool>>> stack;
    // With one distinct value the root is itself a leaf and its code is empty, which makes p 0
    // below and leads to the stored form.
    stack.emplace_back(static_cast<int>(nodes.size()) - 1, std::vector<bool>());
    while (!stack.empty()) {
        auto [at, code] = std::move(stack.back());
        stack.pop_back();
        const Node& nd = nodes[at];
        if (nd.value >= 0) {
            codes[nd.value] = code;
            continue;
        }
        // Bit 0 is walked first: pushed last.
        auto one = code;
        one.push_back(true);
        code.push_back(false);
        stack.emplace_back(nd.one, std::move(one));
        stack.emplace_back(nd.zero, std::move(code));
    }

    qint64 bits = 0;
    for (int v = 0; v < 256; ++v) bits += counts[v] * static_cast<qint64>(codes[v].size());
    // Rounded up to whole bytes, so 3 bits give 1. Header and table are not counted in p.
    const qint64 p = bits / 8 + (bits % 8 ? 1 : 0);
    if (p == 0 || p > n) return storedForm(data);

    quint8 check = 0;
    for (qint64 i = 0; i < n; ++i) {
        check ^= bytes[i];
        if (i % 10000 == 0) report(static_cast<double>(i) / n * 5 + 7);
    }

    // The header goes on with the checksum, the length in four bytes and the number of distinct
    // values in two (256 does not fit in one), lowest byte first; pairs of value and code length
    // follow. After the identification, "aab" becomes 62, 03 00 00 00, 02 00, 61 01 62 01, then 02
    // for the codes and 04 for the data, in hexadecimal.
    QByteArray out("HE3\r", 4);
    out.append(static_cast<char>(check));
    const quint32 len = static_cast<quint32>(n);
    for (int k = 0; k < 4; ++k) out.append(static_cast<char>((len >> (8 * k)) & 0xff));
    out.append(static_cast<char>(distinct & 0xff));
    out.append(static_cast<char>((distinct >> 8) & 0xff));
    for (int v = 0; v < 256; ++v)
        if (counts[v]) {
            out.append(static_cast<char>(v));
            out.append(static_cast<char>(codes[v].size()));
        }
    BitWriter w(out);
    // The codes stand in ascending byte value without separators; DecodeByte cuts them apart by
    // the lengths in the table.
    for (int v = 0; v < 256; ++v)
        for (bool bit : codes[v]) w.put(bit);
    // The data starts on a byte of its own, because DecodeByte skips what is left of the last code
    // byte.
    w.align();
    out.reserve(out.size() + p);
    for (qint64 i = 0; i < n; ++i) {
        for (bool bit : codes[bytes[i]]) w.put(bit);
        if (i % 10000 == 0) report(static_cast<double>(i) / n * 88 + 12);
    }
    if (last_ != 100 && Progress) Progress(100);
    last_ = 100;
    return out;
}

QByteArray clsHuffman::DecodeByte(const QByteArray& c) {
    last_ = 0;
    const qint64 m = c.size();
    const auto* in = reinterpret_cast<const quint8*>(c.constData());
    if (m < 4 || in[0] != 'H' || in[1] != 'E' || in[3] != 13 || (in[2] != '0' && in[2] != '3'))
        throw HuffmanError(HuffmanError::CoderError, QStringLiteral("HuffmanDecode()"),
                           QStringLiteral("The data either was not compressed with HE3 or is corrupt (identification string not found)"));
    if (in[2] == '0') return c.mid(4);
    if (m < 11) outOfRange();
    const quint8 check = in[4];
    const qint64 length = static_cast<qint32>(in[5] | (in[6] << 8) | (in[7] << 16) | (static_cast<quint32>(in[8]) << 24));
    // A length of 0 leaves the data as it was given; a negative one has no room to make.
    if (length == 0) return c;
    if (length < 0) outOfRange();
    const int distinct = in[9] | (in[10] << 8);
    // Checked before the pairs are read, so that no index runs past m.
    if (11 + 2LL * distinct > m) outOfRange();
    std::array<int, 256> lengths{};
    for (int i = 0; i < distinct; ++i) lengths[in[11 + 2 * i]] = in[12 + 2 * i];

    qint64 pos = 11 + 2LL * distinct;
    int bit = 0;
    auto nextBit = [&]() -> bool {
        if (pos >= m) outOfRange();
        const bool b = (in[pos] >> bit) & 1;
        if (++bit == 8) { bit = 0; ++pos; }
        return b;
    };
    // Node 0 is the root. The bits of each code lead down from it, making missing nodes on the
    // way, and the value is set where the code ends.
    std::vector<Node> tree(1);
    for (int v = 0; v < 256; ++v) {
        if (!lengths[v]) continue;
        int at = 0;
        for (int k = 0; k < lengths[v]; ++k) {
            const bool b = nextBit();
            int child = b ? tree[at].one : tree[at].zero;
            if (child < 0) {
                if (static_cast<int>(tree.size()) >= kMaxNodes) outOfRange();
                child = static_cast<int>(tree.size());
                (b ? tree[at].one : tree[at].zero) = child;
                tree.emplace_back();
            }
            at = child;
        }
        tree[at].value = v;
    }
    // Counterpart of the encoder's align: for "aab" two code bits were read, so pos moves from 15
    // to 16.
    if (bit) { bit = 0; ++pos; }

    QByteArray out;
    out.reserve(length);
    int at = 0;
    // Both loops stop at length too, since the last byte may end in padding bits that would
    // otherwise decode as extra values.
    for (; pos < m && out.size() < length; ++pos) {
        for (int k = 0; k < 8 && out.size() < length; ++k) {
            const int next = ((in[pos] >> k) & 1) ? tree[at].one : tree[at].zero;
            if (next < 0) outOfRange();
            if (tree[next].value >= 0) {
                out.append(static_cast<char>(tree[next].value));
                at = 0;
            } else {
                at = next;
            }
        }
        if ((pos + 1) % 10000 == 0) report(static_cast<double>(pos + 1) / m * 89);
    }
    quint8 sum = 0;
    const auto* o = reinterpret_cast<const quint8*>(out.constData());
    for (qint64 i = 0; i < out.size(); ++i) {
        sum ^= o[i];
        if (i % 10000 == 0) report(static_cast<double>(i) / out.size() * 11 + 89);
    }
    // A container whose data ran out before the length was reached cannot give the data back whole:
    // it fails as a damaged one, even when the bytes decoded happen to match the checksum.
    if (sum != check || out.size() < length)
        throw HuffmanError(HuffmanError::CoderError, QStringLiteral("clsHuffman.Decode()"),
                           QStringLiteral("The data might be corrupted (checksum did not match expected value)"));
    if (last_ != 100 && Progress) Progress(100);
    last_ = 100;
    return out;
}

// One character stands for one byte, so only text within Latin-1 survives the round trip.
QString clsHuffman::EncodeString(const QString& text) { return QString::fromLatin1(EncodeByte(text.toLatin1())); }

QString clsHuffman::DecodeString(const QString& text) { return QString::fromLatin1(DecodeByte(text.toLatin1())); }

void clsHuffman::EncodeFile(const QString& sourcePath, const QString& targetPath) {
    // Every failure is said here, and the call returns.
    try {
        const QByteArray data = readWhole(sourcePath, QStringLiteral("clsHuffman.EncodeFile()"));
        // An empty file gives no bytes to read into the array.
        if (data.isEmpty()) throw Error(9, QStringLiteral("Subscript out of range"));
        // Coding is finished before the target is touched, so a failed read leaves an existing
        // target as it was.
        writeWhole(targetPath, EncodeByte(data));
    } catch (const Error& e) {
        if (e.number() == 71)
            showMessageBox(QMessageBox::Warning, QString(),
                           QStringLiteral("There is no discette in drive A:\r\nPlease insert a disk to backup your data\r\n") + e.description());
        else
            showMessageBox(QMessageBox::NoIcon, QString(), QString::number(e.number()) + QStringLiteral("\r\n") + e.description());
    }
}

void clsHuffman::DecodeFile(const QString& sourcePath, const QString& targetPath) {
    // A damaged container throws here, before the target or the master is written.
    const QByteArray decoded = DecodeByte(readWhole(sourcePath, QStringLiteral("clsHuffman.DecodeFile()")));
    writeWhole(targetPath, decoded);
    // What lasts is the program folder's master file; the target given goes again.
    const QString master = ProgramHome::file(QStringLiteral("Master_Database.mdb"));
    // When the target is the master itself, going on would end by removing it. The paths are
    // compared as absolute text, without resolving links.
    if (QFileInfo(targetPath).absoluteFilePath() == QFileInfo(master).absoluteFilePath()) return;
    writeWhole(master, decoded);
    QFile::remove(targetPath);
}

} // namespace vantrel
