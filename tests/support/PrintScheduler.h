#pragma once
// A print scheduler of the test's own: a folder with its configuration and a socket, queues whose
// printer is the system's PDF printer driver writing each job to a file, and this process's printing
// pointed at it. Queues may have unprintable margins, take only some papers, print rasters or on
// both sides, be stopped, refuse prints, be removed, form a class or send to another scheduler. Where the scheduler cannot start, `why()` says so and the test skips.

#include <cups/cups.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <QMarginsF>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class PrintScheduler {
public:
    // The PDF printer's driver, as the system has it.
    static QString driver() { return QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"); }

    // `tcpPort`: the scheduler also listens there, as a print server on the network does;
    // `ours`: this process prints through it (a far scheduler is only printed to by queues).
    explicit PrintScheduler(int tcpPort = 0, bool ours = true) : dir_(QStringLiteral("/tmp/vpq-XXXXXX")) {
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))) { fail(QStringLiteral("the print service (cupsd) is not installed")); return; }
        if (!QFileInfo::exists(driver())) { fail(QStringLiteral("the PDF printer's driver is not installed: ") + driver()); return; }
        if (!dir_.isValid()) { fail(QStringLiteral("no folder for the scheduler")); return; }
        const QString root = dir_.path();
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
        for (const char* sub : {"spool", "tmp", "cache", "state", "log", "ppd", "out"}) QDir(root).mkpath(QLatin1String(sub));
        // The jobs' files are written by the scheduler's own user, and so are its filters' passing files.
        QFile::setPermissions(root + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
        ::chmod((root + QStringLiteral("/tmp")).toLocal8Bit().constData(), 01777);
        socket_ = root + QStringLiteral("/cups.sock");
        const QString tcp = tcpPort > 0 ? QStringLiteral("Listen 127.0.0.1:%1\n").arg(tcpPort) : QString();
        write(QStringLiteral("cupsd.conf"), tcp + QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n")
                                                .arg(socket_));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                             "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\nSandboxing Relaxed\n")
                  .arg(root));
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                                                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        if (!cupsd_.waitForStarted(5000)) { fail(QStringLiteral("cupsd did not start: ") + cupsd_.errorString()); return; }
        const QDeadlineTimer deadline(10000);
        while (!answers()) {
            if (deadline.hasExpired() || cupsd_.state() != QProcess::Running)
                { fail(QStringLiteral("cupsd does not answer on its socket: ") + QString::fromLocal8Bit(cupsd_.readAll()) + log()); return; }
            QThread::msleep(20);
        }
        running_ = true;
        ours_ = ours;
        if (!ours) return;
        // This thread's printing (the program's, through Qt and the client library) asks this scheduler.
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());
        cupsSetServer(socket_.toLocal8Bit().constData());
    }

    ~PrintScheduler() {
        if (running_ && ours_) cupsSetServer(nullptr);
        shutDown();
    }

    // The scheduler stopped, as a print server switched off: its port answers no more.
    void shutDown() {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(5000)) cupsd_.kill();
            cupsd_.waitForFinished(2000);
        }
    }

    // A TCP port of this machine nothing listens on now.
    static int freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0;
        ::close(fd);
        return ok ? ntohs(a.sin_port) : 0;
    }

    bool running() const { return running_; }
    QString why() const { return why_; }
    QString socket() const { return socket_; }

    // What a queue's driver declares.
    struct Driver {
        QMarginsF margins;          // points it cannot print on, each side of the sheet as fed
        bool fixedSizes = false;    // only the papers the driver lists,
        QStringList without;        // less these
        bool raster = false;        // the job reaches the file as the raster a printer gets, 100 dpi grey
        bool twoSided = false;      // prints both sides of a sheet, the long edge bound, by default
    };

    // A queue printing to <folder>/out/<name>.pdf through the PDF printer's driver, with `margin`
    // points on every side it cannot print on; `fixedSizes`: only the papers the driver lists,
    // less those named in `without`.
    bool addQueue(const QString& name, double margin = 0, bool fixedSizes = false, const QStringList& without = {}) {
        return addQueue(name, Driver{QMarginsF(margin, margin, margin, margin), fixedSizes, without});
    }
    bool addQueue(const QString& name, const Driver& driven) {
        QFile in(driver());
        if (!in.open(QIODevice::ReadOnly)) return false;
        QString ppd = QString::fromLatin1(in.readAll());
        const QMarginsF m = driven.margins;
        // The job reaches the queue as the PDF the driver's filters make (or their raster), never as PostScript.
        const QString filter = driven.raster ? QStringLiteral("application/vnd.cups-raster application/vnd.cups-raster 0 -")
                                             : QStringLiteral("application/vnd.cups-pdf application/pdf 0 -");
        ppd.replace(QRegularExpression(QStringLiteral("\\*HWMargins:[^\n]*")),
                    QStringLiteral("*HWMargins: %1 %2 %3 %4\n*cupsFilter2: \"%5\"").arg(m.left()).arg(m.bottom()).arg(m.right()).arg(m.top()).arg(filter));
        if (!m.isNull()) {
            QRegularExpression area(QStringLiteral("(\\*ImageableArea [^:]*: )\"([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+)\""));
            QString out;
            qsizetype last = 0;
            for (auto it = area.globalMatch(ppd); it.hasNext();) {
                const auto a = it.next();
                out += ppd.mid(last, a.capturedStart() - last);
                out += QStringLiteral("%1\"%2 %3 %4 %5\"")
                           .arg(a.captured(1))
                           .arg(a.captured(2).toDouble() + m.left())
                           .arg(a.captured(3).toDouble() + m.bottom())
                           .arg(a.captured(4).toDouble() - m.right())
                           .arg(a.captured(5).toDouble() - m.top());
                last = a.capturedEnd();
            }
            ppd = out + ppd.mid(last);
        }
        if (driven.raster) {
            ppd.replace(QStringLiteral("*DefaultResolution: 300dpi"), QStringLiteral("*DefaultResolution: 100dpi\n"
                                                                                    "*Resolution 100dpi/100 DPI: \"<</HWResolution[100 100]>>setpagedevice\""));
            ppd += QStringLiteral("*OpenUI *ColorModel/Color Mode: PickOne\n*OrderDependency: 10 AnySetup *ColorModel\n*DefaultColorModel: Gray\n"
                                  "*ColorModel Gray/Grey: \"<</cupsColorSpace 0/cupsColorOrder 0/cupsBitsPerColor 8>>setpagedevice\"\n"
                                  "*CloseUI: *ColorModel\n");
        }
        if (driven.twoSided)
            ppd += QStringLiteral("*OpenUI *Duplex/Two-Sided: PickOne\n*OrderDependency: 10 AnySetup *Duplex\n*DefaultDuplex: DuplexNoTumble\n"
                                  "*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
                                  "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
                                  "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n*CloseUI: *Duplex\n");
        const bool fixedSizes = driven.fixedSizes;
        const QStringList& without = driven.without;
        if (fixedSizes) {
            ppd.replace(QRegularExpression(QStringLiteral("\\*VariablePaperSize:[^\n]*\n")), QString());
            ppd.replace(QRegularExpression(QStringLiteral("\\*(NonUIOrderDependency: [^\n]*CustomPageSize|CustomPageSize True:[^*]*\\*End|ParamCustomPageSize)[^\n]*\n")), QString());
            for (const QString& size : without)
                ppd.replace(QRegularExpression(QStringLiteral("\\*(PageSize|PageRegion|ImageableArea|PaperDimension) %1/[^\n]*\n").arg(QRegularExpression::escape(size))), QString());
        }
        const QString file = dir_.path() + QStringLiteral("/ppd-") + name + QStringLiteral(".ppd");
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(ppd.toLatin1());
        f.close();
        const QString out = output(name);
        QFile made(out);
        made.open(QIODevice::WriteOnly);
        made.close();
        QFile::setPermissions(out, QFileDevice::Permissions(0x6666));
        return admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                                 QStringLiteral("file://") + out, QStringLiteral("-P"), file});
    }
    // A class of printers: a job goes to the first of them that takes it.
    bool addClass(const QString& name, const QStringList& members) {
        for (const QString& m : members)
            if (!admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m, QStringLiteral("-c"), name})) return false;
        return admin(QStringLiteral("cupsenable"), {name}) && admin(QStringLiteral("cupsaccept"), {name});
    }
    // A queue that hands its jobs to a printer on the network at `uri`, with the PDF driver's paper.
    bool addNetworkQueue(const QString& name, const QString& uri) {
        return admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), uri, QStringLiteral("-P"), driver()});
    }
    bool setDefault(const QString& name) { return admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}); }
    bool stop(const QString& name, const QString& reason) { return admin(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), reason, name}); }
    bool reject(const QString& name, const QString& reason) { return admin(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, name}); }
    bool remove(const QString& name) { return admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}); }

    QString output(const QString& name) const { return dir_.path() + QStringLiteral("/out/") + name + QStringLiteral(".pdf"); }
    // The jobs the queue holds, not yet printed.
    int pending(const QString& name) {
        QProcess p;
        p.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket_, QStringLiteral("-o"), name});
        p.waitForFinished(10000);
        return static_cast<int>(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }
    // The jobs it printed so far.
    int completed(const QString& name) {
        QProcess p;
        p.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket_, QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), name});
        p.waitForFinished(10000);
        return static_cast<int>(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }
    // Waits until the queue has printed `jobs` jobs and holds none; the file its last job wrote
    // (on the printer `on`, for a class).
    QString printed(const QString& name, int jobs = 1, const QString& on = {}) {
        const QString file = output(on.isEmpty() ? name : on);
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (completed(name) >= jobs && pending(name) == 0 && QFileInfo(file).size() > 0) return file;
            QThread::msleep(50);
        }
        return {};
    }
    QString log() const {
        QFile f(dir_.path() + QStringLiteral("/log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void fail(const QString& why) { why_ = why; }
    void write(const QString& name, const QString& text) {
        QFile f(dir_.path() + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    bool answers() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray path = socket_.toLocal8Bit();
        ::strncpy(a.sun_path, path.constData(), sizeof a.sun_path - 1);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    }
    bool admin(const QString& tool, QStringList args) {
        args.prepend(socket_);
        args.prepend(QStringLiteral("-h"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(tool, args);
        if (!p.waitForFinished(20000) || p.exitCode() != 0) {
            lastAdmin_ = tool + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }

    QTemporaryDir dir_;
    QProcess cupsd_;
    QString socket_, why_, lastAdmin_;
    bool running_ = false, ours_ = true;

public:
    QString lastAdmin() const { return lastAdmin_; }
};
