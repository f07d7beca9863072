#include "platform/Http.h"

#include <QIODevice>
#include <QUrl>
#include <curl/curl.h>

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
                   int connectTimeoutMs) {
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
    const CURLcode rc = curl_easy_perform(curl);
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

HttpResult httpGet(const QString& url, int timeoutMs) {
    QByteArray body;
    HttpResult r = perform(url, collect, &body, timeoutMs, timeoutMs);
    if (r.ok) r.body = QString::fromUtf8(body);
    return r;
}

HttpResult httpDownload(const QString& url, QIODevice& out, int connectTimeoutMs) {
    return perform(url, writeToDevice, &out, 0, connectTimeoutMs);
}

QString percentEncode(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

} // namespace vantrel
