#pragma once
// A test server written in Python on 127.0.0.1, speaking TLS with a certificate for 127.0.0.1 made
// for the test only: started as `python3 SCRIPT PORT CERT KEY ARGS...`, ready once it says "ready",
// killed when it goes. Without a script only the port (nothing listens there) and the certificate
// are made.

#include "LocalHttpServer.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

class ScriptServer {
public:
    ScriptServer(const QString& dir, const QString& script, const QStringList& args) {
        port = freeLocalPort();
        cert = dir + QStringLiteral("/cert.pem");
        key = dir + QStringLiteral("/key.pem");
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                       QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        openssl.waitForFinished(30000);
        if (script.isEmpty()) return;
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(QStringLiteral("/usr/bin/python3"), QStringList{script, QString::number(port), cert, key} + args);
        for (int i = 0; i < 100 && !output_.contains("ready"); ++i) {
            server_.waitForReadyRead(200);
            output_ += server_.readAll();
        }
    }
    ~ScriptServer() {
        server_.kill();
        server_.waitForFinished(5000);
    }
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    bool ready() const { return output_.contains("ready"); }
    QByteArray output() const { return output_; }

    int port = 0;
    QString cert, key;

private:
    QProcess server_;
    QByteArray output_;
};

// A local SMTP server with TLS from the first byte (tests/printing/data/smtp_server.py): it takes
// the login clinic@gmail.com with "s3cret" and keeps every message in a maildir; `mode` is one of
// the script's (empty: it confirms every message).
class LocalSmtp : public ScriptServer {
public:
    explicit LocalSmtp(const QString& dir, const QString& mode = {})
        : ScriptServer(dir, QStringLiteral(VANTREL_SOURCE_DIR "/tests/printing/data/smtp_server.py"),
                       {dir + QStringLiteral("/mail"), QStringLiteral("clinic@gmail.com"), QStringLiteral("s3cret"), mode}),
          maildir(dir + QStringLiteral("/mail")) {}
    QStringList messages() const {
        QStringList files;
        for (const QString& f : QDir(maildir + QStringLiteral("/new")).entryList(QDir::Files)) files << maildir + QStringLiteral("/new/") + f;
        return files;
    }

    QString maildir;
};
