#pragma once
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace vantrel {

struct HttpResult {
    bool ok = false;     // a response arrived (any status)
    long status = 0;     // HTTP status code
    QString body;        // response text (UTF-8)
    QString error;       // transport error when !ok
};

// Plain GET of an http(s) address, following redirects, bounded by `timeoutMs`.
HttpResult httpGet(const QString& url, int timeoutMs = 15000);
// The same with request headers of its own, each a whole "Name: value" line.
HttpResult httpGet(const QString& url, int timeoutMs, const QStringList& headers);

// GET of an http(s) address with the body streamed into `out` (binary safe; `body` stays empty).
// Connecting is bounded by `connectTimeoutMs`; a transfer stalled for a minute is given up.
HttpResult httpDownload(const QString& url, QIODevice& out, int connectTimeoutMs = 15000);

// Percent-encodes one URL parameter value (RFC 3986 unreserved characters stay).
QString percentEncode(const QString& value);

// Whether the system reports a connection beyond this computer: a default route, IPv4 or IPv6, that
// is up. Work that needs the internet asks it first and does nothing without one.
bool internetConnected();
// Fixes the answer of internetConnected (nullopt: ask the system again). For tests.
void setInternetConnectedForTests(std::optional<bool> answer);

} // namespace vantrel
