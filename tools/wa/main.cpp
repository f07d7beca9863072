// wa.exe: sends what the print preview queued in waDB.mdb beside it. Each unsent row opens the
// click-to-chat page with its number and message in the browser, and is marked as sent.
// Usage: wa.exe [--db PATH]   (default: waDB.mdb in the program's own folder)

#include "common/Globals.h"
#include "platform/Database.h"
#include "platform/Desktop.h"
#include "printing/BillSending.h"
#include "platform/PointNotation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationName(QStringLiteral("wa"));

    QString dbPath;
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--db"));
    if (at >= 0 && at + 1 < args.size()) {
        dbPath = args.at(at + 1);
    } else {
        const QDir own(QApplication::applicationDirPath());
        for (const QString& f : own.entryList(QDir::Files))
            if (f.compare(QLatin1String("waDB.mdb"), Qt::CaseInsensitive) == 0) dbPath = own.filePath(f);
    }
    if (dbPath.isEmpty() || !QFileInfo(dbPath).isFile()) {
        std::fprintf(stderr, "wa: no queue database (waDB.mdb) found\n");
        return 2;
    }
    try {
        vantrel::Database db = vantrel::Database::open(dbPath, vantrel::commonDbPassword());
        const int sent = vantrel::sendQueuedWhatsapp(db, [](const QString& url) { return vantrel::openExternal(url); });
        std::printf("wa: %d message(s) opened\n", sent);
    } catch (const vantrel::DbError& e) {
        std::fprintf(stderr, "wa: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
