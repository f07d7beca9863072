// A file handed to the desktop: when its opener starts but says it could not open the file (no
// program for its kind), the caller hears it, later, on its own thread; an opener that opens it says
// nothing. Only on a display: a desk without one hands files to the toolkit alone.
#include "platform/Desktop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

TEST(DesktopOpener, AnOpenerThatFindsNoProgramIsHeardAndOneThatOpensIsNot) {
    QTemporaryDir bin;
    QTemporaryDir files;
    const QString pdf = files.filePath(QStringLiteral("bill.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    struct Case {
        int exitCode;
        bool heard;
    } cases[] = {{3, true}, {4, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        const QString opener = bin.filePath(QStringLiteral("xdg-open"));
        QFile::remove(opener);
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n[ \"$1\" = '%1' ] || exit 9\nexit %2\n").arg(pdf).arg(c.exitCode).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        bool heard = false;
        ASSERT_TRUE(openExternal(pdf, false, [&heard] { heard = true; }));
        // The answer comes later, never inside the call.
        EXPECT_FALSE(heard);
        if (c.heard) EXPECT_TRUE(QTest::qWaitFor([&] { return heard; }, 10000));
        else QTest::qWait(500);
        EXPECT_EQ(heard, c.heard);
    }
    qputenv("PATH", path);
}
