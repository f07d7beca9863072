#pragma once
#include "platform/Errors.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

class QIODevice;

namespace vantrel {

struct HttpResult {
    bool ok = false;     // a response arrived (any status)
    long status = 0;     // HTTP status code
    QString body;        // response text (UTF-8)
    QString error;       // transport error when !ok
    bool cut = false;    // the answer ran past its limit: `body` holds its head only
    bool requestSent = false;  // the whole request went out: the server may have acted on it
};

// Every exchange with a server has a bound on its whole time and on what it takes in, and stops as
// soon as whoever waits for it gives up: the worker running the task raises the thread's stop flag
// (ExchangeWatch), the exchange ends within a second and throws ExchangeGivenUp. A send given up
// before its request went out did not happen; `requestSent` says when the server already had it.
class ExchangeGivenUp : public Error {
public:
    static constexpr int Number = 1;
    explicit ExchangeGivenUp(bool requestSent = false)
        : Error(Number, QStringLiteral("The exchange with the server was given up.")), requestSent(requestSent) {}
    bool requestSent;
};

// Makes `flag` the stop flag of this thread's exchanges while it lives.
class ExchangeWatch {
public:
    explicit ExchangeWatch(const std::atomic<bool>* flag);
    ~ExchangeWatch();
    ExchangeWatch(const ExchangeWatch&) = delete;
    ExchangeWatch& operator=(const ExchangeWatch&) = delete;

private:
    const std::atomic<bool>* before_;
};

// Whether this thread's exchanges were told to stop.
bool exchangeGivenUp();

// Sets the bounds of one libcurl exchange: its whole time (`totalMs`), the stop flag, and, with a
// second handle of its own, nothing else. `curl` is a CURL*.
void boundExchange(void* curl, int totalMs);
// After curl_easy_perform: throws ExchangeGivenUp when the exchange ended because it was given up.
void throwIfGivenUp(int curlCode, bool requestSent = false);

// How an exchange run by performWatched ended.
struct WatchedExchange {
    int code = 0;          // the CURLcode of the transfer
    bool stopped = false;  // it did not complete: it was given up, or its whole time passed
};

// For protocols whose client waits for the server's words without looking at the bounds (a mail's
// confirmation, an upload's, the farewell when the connection closes): bounds `curl` (a CURL*
// whose other options are set) as boundExchange does, performs it and cleans it up, while a watch
// cuts the connections it holds as soon as it is given up or its whole time has passed. Only
// sockets the exchange still holds are cut: one it has closed may by then be another's.
WatchedExchange performWatched(void* curl, int totalMs);

inline constexpr qint64 kWebAnswerLimit = 256 * 1024;  // a text answer (JSON, a link, a gateway's reply)

// Plain GET of an http(s) address, following redirects, bounded by `timeoutMs`; of an answer longer
// than `maxBytes` only the head is read (`cut`).
HttpResult httpGet(const QString& url, int timeoutMs = 15000);
// The same with request headers of its own, each a whole "Name: value" line.
HttpResult httpGet(const QString& url, int timeoutMs, const QStringList& headers, qint64 maxBytes = kWebAnswerLimit);

// GET of an http(s) address with the body streamed into `out` (binary safe; `body` stays empty).
// Connecting is bounded by `connectTimeoutMs`, the whole transfer by `totalTimeoutMs`, the body by
// `maxBytes`.
HttpResult httpDownload(const QString& url, QIODevice& out, int connectTimeoutMs, int totalTimeoutMs, qint64 maxBytes);

// Percent-encodes one URL parameter value (RFC 3986 unreserved characters stay).
QString percentEncode(const QString& value);

// Whether the system reports a connection beyond this computer: a default route, IPv4 or IPv6, that
// is up. Work that needs the internet asks it first and does nothing without one.
bool internetConnected();
// Fixes the answer of internetConnected (nullopt: ask the system again). For tests.
void setInternetConnectedForTests(std::optional<bool> answer);

} // namespace vantrel
