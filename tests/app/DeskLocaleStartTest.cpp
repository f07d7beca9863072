// The real program started on a German, a Turkish and an Arabic desk (LC_ALL
// set, as the desktop sets it): the desk's language holds for names and order,
// figures keep the point inside the running program.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

TEST(DeskLocaleStart, TheProgramWritesAndReadsAFigureWithAPointOnEveryDesk) {
  for (const QString desk :
       {QStringLiteral("de_DE.UTF-8"), QStringLiteral("tr_TR.UTF-8"),
        QStringLiteral("ar_EG.UTF-8")}) {
    SCOPED_TRACE(desk.toStdString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home")),
                  out = dir.filePath(QStringLiteral("probe.txt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), desk);
    env.insert(QStringLiteral("LANG"), desk);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("LD_PRELOAD"),
               QStringLiteral(VANTREL_DESK_PROBE));
    env.insert(QStringLiteral("VANTREL_PROBE_OUT"), out);
    // The home's shared files are laid out after the application object is
    // made.
    env.insert(QStringLiteral("VANTREL_PROBE_READY"),
               home + QStringLiteral("/Package.mdb"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(VANTREL_BINARY_DIR "/vantrel"),
                  {QStringLiteral("--home"), home});
    ASSERT_TRUE(program.waitForStarted());
    const bool reported = QTest::qWaitFor(
        [&] {
          return QFile::exists(out) || program.state() == QProcess::NotRunning;
        },
        60000);
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(reported && QFile::exists(out))
        << program.readAll().toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString probe = QString::fromUtf8(f.readAll());
    for (const QString &line :
         {QStringLiteral("numeric=C\n"), QStringLiteral("ctype=%1\n").arg(desk),
          QStringLiteral("collate=%1\n").arg(desk),
          QStringLiteral("written=1000.50\n"),
          QStringLiteral("read=1000.50\n")})
      EXPECT_TRUE(probe.contains(line)) << line.toStdString() << "in:\n"
                                        << probe.toStdString();
  }
}
