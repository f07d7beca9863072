#pragma once
// How a written workbook looks beyond its values: the number format of each cell and the merged
// ranges. The spreadsheet reader (platform/SheetReader.h) gives the values, this the look.

#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

inline QByteArray readZipEntry(const QString& archive, const char* entry) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, entry, 0)) {
        char buf[8192];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<qsizetype>(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// The number format each cell shows with ("" for the general one), by reference ("B4"); and the
// merged ranges.
struct SheetLook {
    QMap<QString, QString> formats;
    QStringList merged;
};

inline SheetLook readLook(const QString& path) {
    QMap<int, QString> codes;  // numFmtId -> format code
    codes[2] = QStringLiteral("0.00");
    codes[4] = QStringLiteral("#,##0.00");
    codes[14] = QStringLiteral("m/d/yyyy");
    QList<int> styleFormat;    // style index -> numFmtId
    QXmlStreamReader st(readZipEntry(path, "xl/styles.xml"));
    bool inCellXfs = false;
    while (!st.atEnd()) {
        st.readNext();
        if (st.isStartElement() && st.name() == QLatin1String("numFmt"))
            codes[st.attributes().value(QLatin1String("numFmtId")).toInt()] = st.attributes().value(QLatin1String("formatCode")).toString();
        if (st.isStartElement() && st.name() == QLatin1String("cellXfs")) inCellXfs = true;
        if (st.isEndElement() && st.name() == QLatin1String("cellXfs")) inCellXfs = false;
        if (inCellXfs && st.isStartElement() && st.name() == QLatin1String("xf"))
            styleFormat << st.attributes().value(QLatin1String("numFmtId")).toInt();
    }
    SheetLook look;
    QXmlStreamReader x(readZipEntry(path, "xl/worksheets/sheet1.xml"));
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == QLatin1String("c")) {
            const int style = x.attributes().value(QLatin1String("s")).toInt();
            look.formats[x.attributes().value(QLatin1String("r")).toString()] = codes.value(styleFormat.value(style));
        } else if (x.name() == QLatin1String("mergeCell")) {
            look.merged << x.attributes().value(QLatin1String("ref")).toString();
        }
    }
    return look;
}
