#include "platform/Http.h"

#include <QFile>
#include <QIODevice>
#include <QList>
#include <QUrl>
#include <curl/curl.h>

#include <atomic>

namespace vantrel {

namespace {
size_t collect(char* data, size_t size, size_t n, void* user) {
    static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * n));
    return size * n;
}
size_t writeToDevice(char* data, size_t size, size_t n, void* user) {
    const auto bytes = static_cast<qint64>(size * n);
    return static_cast<QIODevice*>(user)->write(data, bytes) == bytes ? size * n : 0;
}
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

// One GET with the body handed to `write`. `timeoutMs` 0: no limit on the whole transfer, only on
// a stall of a minute.
HttpResult perform(const QString& url, size_t (*write)(char*, size_t, size_t, void*), void* sink, int timeoutMs,
                   int connectTimeoutMs, const QStringList& headers = {}) {
    static CurlGlobal global;
    HttpResult r;
    const QUrl u(url);
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https"))) {
        r.error = QStringLiteral("Not an http or https address: %1").arg(url);
        return r;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("The HTTP client could not start.");
        return r;
    }
    const QByteArray address = u.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (timeoutMs > 0) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    } else {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
    curl_slist* lines = nullptr;
    for (const QString& h : headers) lines = curl_slist_append(lines, h.toUtf8().constData());
    if (lines) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(lines);
    if (rc == CURLE_OK) {
        r.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    } else {
        r.error = QString::fromUtf8(curl_easy_strerror(rc));
    }
    curl_easy_cleanup(curl);
    return r;
}
} // namespace

HttpResult httpGet(const QString& url, int timeoutMs) { return httpGet(url, timeoutMs, {}); }

HttpResult httpGet(const QString& url, int timeoutMs, const QStringList& headers) {
    QByteArray body;
    HttpResult r = perform(url, collect, &body, timeoutMs, timeoutMs, headers);
    if (r.ok) r.body = QString::fromUtf8(body);
    return r;
}

HttpResult httpDownload(const QString& url, QIODevice& out, int connectTimeoutMs) {
    return perform(url, writeToDevice, &out, 0, connectTimeoutMs);
}

QString percentEncode(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

namespace {

std::atomic<int> connectedAnswer{-1};  // -1: ask the system; 0 or 1: the answer fixed for tests

// True when a routing table lists a default route that is up. IPv4 (/proc/net/route): the
// destination and mask are 0 and the flags carry RTF_UP (1). IPv6 (/proc/net/ipv6_route): the
// destination is all zeros with prefix length 0, on an interface other than the loopback.
bool hasDefaultRoute() {
    QFile v4(QStringLiteral("/proc/net/route"));
    if (v4.open(QIODevice::ReadOnly)) {
        v4.readLine();  // the heading
        while (!v4.atEnd()) {
            const QList<QByteArray> f = v4.readLine().simplified().split(' ');
            if (f.size() >= 8 && f[1] == "00000000" && f[7] == "00000000" && (f[3].toUInt(nullptr, 16) & 1u)) return true;
        }
    }
    QFile v6(QStringLiteral("/proc/net/ipv6_route"));
    if (v6.open(QIODevice::ReadOnly)) {
        while (!v6.atEnd()) {
            const QList<QByteArray> f = v6.readLine().simplified().split(' ');
            if (f.size() >= 10 && f[0] == QByteArray(32, '0') && f[1] == "00" && f[9] != "lo" && (f[8].toUInt(nullptr, 16) & 1u))
                return true;
        }
    }
    return false;
}

} // namespace

bool internetConnected() {
    const int fixed = connectedAnswer.load();
    return fixed >= 0 ? fixed == 1 : hasDefaultRoute();
}

void setInternetConnectedForTests(std::optional<bool> answer) { connectedAnswer.store(answer ? int(*answer) : -1); }

} // namespace vantrel
