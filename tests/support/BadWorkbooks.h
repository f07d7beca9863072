#pragma once
// Workbooks an import must refuse or read within bounds: a lone cell far away, an entry that unpacks
// to a gigabyte, an empty file, text under a workbook's name, and small sheets of chosen cells.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>
#include <zip.h>
#include <zlib.h>

#include <functional>
#include <utility>
#include <vector>

namespace badbooks {

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// An .xlsx whose first sheet holds `cellsXml` (<c> elements) and nothing else a workbook needs.
inline void sheetWorkbook(const QString& path, const QByteArray& cellsXml) {
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
                           cellsXml + "</sheetData></worksheet>";
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    zip_source_t* s = zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0);
    ASSERT_GE(zip_file_add(z, "xl/worksheets/sheet1.xml", s, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// The same with the given cells, each (reference, text) as inline text; a text that reads as a
// number is written as a number.
inline void cellsWorkbook(const QString& path, const std::vector<std::pair<QString, QString>>& cells) {
    QByteArray xml;
    for (const auto& [ref, text] : cells) {
        bool number = false;
        text.toDouble(&number);
        xml += number ? "<c r=\"" + ref.toUtf8() + "\"><v>" + text.toUtf8() + "</v></c>"
                      : "<c r=\"" + ref.toUtf8() + "\" t=\"inlineStr\"><is><t>" + text.toHtmlEscaped().toUtf8() + "</t></is></c>";
    }
    sheetWorkbook(path, xml);
}

// A zip whose one entry, the first sheet, unpacks to `megabytes` MiB of blanks from about a
// thousandth of that on disk, and says so in its headers.
inline void sizeBomb(const QString& path, int megabytes = 1024) {
    const QByteArray chunk(1 << 20, ' ');
    z_stream zs{};
    ASSERT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    auto deflateChunk = [&](const QByteArray& in, int flush) {
        QByteArray out(int(deflateBound(&zs, uLong(in.size())) + 64), '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        zs.avail_in = uInt(in.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, flush);
        out.resize(out.size() - int(zs.avail_out));
        return out;
    };
    deflateChunk(chunk, Z_FULL_FLUSH);
    // After a full flush the compressor starts afresh: every further chunk deflates to these bytes.
    const QByteArray block = deflateChunk(chunk, Z_FULL_FLUSH);
    const QByteArray tail = deflateChunk(QByteArray(), Z_FINISH);
    deflateEnd(&zs);
    QByteArray data;
    for (int i = 0; i < megabytes; ++i) data += block;
    data += tail;
    const uLong chunkCrc = crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()));
    uLong crc = 0;
    for (int i = 0; i < megabytes; ++i) crc = i == 0 ? chunkCrc : crc32_combine(crc, chunkCrc, z_off_t(chunk.size()));
    const quint32 size = quint32(megabytes) << 20;
    const QByteArray name = "xl/worksheets/sheet1.xml";
    auto le = [](QByteArray& b, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += char((v >> (8 * i)) & 0xff);
    };
    QByteArray file;
    auto common = [&](QByteArray& b) {
        le(b, 20, 2);           // version needed
        le(b, 0, 2);            // flags
        le(b, 8, 2);            // deflated
        le(b, 0, 2);            // time
        le(b, 0x21, 2);         // 1 January 1980
        le(b, quint32(crc), 4);
        le(b, quint32(data.size()), 4);
        le(b, size, 4);
        le(b, quint32(name.size()), 2);
        le(b, 0, 2);            // extra field
    };
    le(file, 0x04034b50, 4);
    common(file);
    file += name + data;
    const quint32 directoryAt = quint32(file.size());
    QByteArray directory;
    le(directory, 0x02014b50, 4);
    le(directory, 20, 2);       // made by
    common(directory);
    le(directory, 0, 2);        // comment
    le(directory, 0, 2);        // disk
    le(directory, 0, 2);        // internal attributes
    le(directory, 0, 4);        // external attributes
    le(directory, 0, 4);        // where the entry starts
    directory += name;
    file += directory;
    le(file, 0x06054b50, 4);
    le(file, 0, 2);
    le(file, 0, 2);
    le(file, 1, 2);
    le(file, 1, 2);
    le(file, quint32(directory.size()), 4);
    le(file, directoryAt, 4);
    le(file, 0, 2);
    writeFile(path, file);
}

// The highest resident memory of this process so far, in KiB.
inline long peakMemoryKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// How far `run` raised the process's peak memory, in MiB.
inline long peakGrowthMiB(const std::function<void()>& run) {
    const long before = peakMemoryKiB();
    run();
    return (peakMemoryKiB() - before) / 1024;
}

// The kinds every import meets, made in `folder`: (file name, what the import must say).
struct Bad {
    QString path;
    QString message;
};
inline std::vector<Bad> unreadableWorkbooks(const QString& folder, const QString& farCellColumn) {
    std::vector<Bad> out;
    const QString far = folder + QStringLiteral("/far.xlsx");
    cellsWorkbook(far, {{farCellColumn + QStringLiteral("4"), QStringLiteral("1")}, {farCellColumn + QStringLiteral("2000000000"), QStringLiteral("far")}});
    out.push_back({far, QStringLiteral("'far.xlsx' is too large to be imported.")});
    const QString bomb = folder + QStringLiteral("/bomb.xlsx");
    sizeBomb(bomb);
    out.push_back({bomb, QStringLiteral("'bomb.xlsx' is too large to be imported.")});
    const QString empty = folder + QStringLiteral("/empty.xlsx");
    writeFile(empty, {});
    out.push_back({empty, QStringLiteral("'empty.xlsx' is not an Excel workbook.")});
    const QString text = folder + QStringLiteral("/renamed.xlsx");
    writeFile(text, "Sr. No,Name\n1,Dr. Rao\n");
    out.push_back({text, QStringLiteral("'renamed.xlsx' is not an Excel workbook.")});
    return out;
}

} // namespace badbooks
