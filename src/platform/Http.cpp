#include "platform/Http.h"

#include <QFile>
#include <QIODevice>
#include <QList>
#include <QUrl>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace vantrel {

namespace {

thread_local const std::atomic<bool>* stopFlag = nullptr;

// Where an answer goes, and how much of it may come.
struct Sink {
    QByteArray* text = nullptr;
    QIODevice* device = nullptr;
    qint64 limit = 0;
    qint64 taken = 0;
    bool tooLong = false;
};

size_t take(char* data, size_t size, size_t n, void* user) {
    auto* s = static_cast<Sink*>(user);
    const auto bytes = static_cast<qint64>(size * n);
    if (s->taken + bytes > s->limit) {
        s->tooLong = true;
        if (s->text) s->text->append(data, static_cast<qsizetype>(s->limit - s->taken));
        return 0;
    }
    s->taken += bytes;
    if (s->text) {
        s->text->append(data, static_cast<qsizetype>(bytes));
        return size * n;
    }
    return s->device->write(data, bytes) == bytes ? size * n : 0;
}

int watchStop(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return exchangeGivenUp() ? 1 : 0; }

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void startCurl() { static CurlGlobal global; }

// Notes that some of the request went out: libcurl reports what it wrote once it is written.
int noteSent(CURL*, curl_infotype type, char*, size_t size, void* user) {
    if ((type == CURLINFO_HEADER_OUT || type == CURLINFO_DATA_OUT) && size > 0) *static_cast<bool*>(user) = true;
    return 0;
}

// One GET with the body handed to `sink`, the whole exchange bounded by `timeoutMs`.
HttpResult perform(const QString& url, Sink& sink, int timeoutMs, int connectTimeoutMs, const QStringList& headers = {}) {
    startCurl();
    HttpResult r;
    // Blanks around an address are no part of it (one typed into a setting may carry them).
    const QUrl u(url.trimmed());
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
    boundExchange(curl, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(connectTimeoutMs, timeoutMs)));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_slist* lines = nullptr;
    for (const QString& h : headers) lines = curl_slist_append(lines, h.toUtf8().constData());
    if (lines) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
    bool sent = false;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, noteSent);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &sent);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(lines);
    if (rc == CURLE_OK || (sink.tooLong && sink.text)) {
        // A text's head is an answer; a file cut short is none.
        r.ok = true;
        r.cut = sink.tooLong;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    } else if (sink.tooLong) {
        r.error = QStringLiteral("The answer is longer than the %1 bytes it may have.").arg(sink.limit);
    } else {
        r.error = QString::fromUtf8(curl_easy_strerror(rc));
        r.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
    }
    // Any byte of the request written, on any of the addresses it was sent on, may have reached the
    // server: only a request none of which was written never left.
    long requestBytes = 0;
    curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestBytes);
    r.requestLeft = sent || requestBytes > 0 || r.ok;
    curl_easy_cleanup(curl);
    throwIfGivenUp(rc, r.requestLeft);
    return r;
}
} // namespace

ExchangeWatch::ExchangeWatch(const std::atomic<bool>* flag) : before_(stopFlag) { stopFlag = flag; }
ExchangeWatch::~ExchangeWatch() { stopFlag = before_; }

bool exchangeGivenUp() { return stopFlag && stopFlag->load(); }

void boundExchange(void* curl, int totalMs) {
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(totalMs, 1)));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Called at least once a second, also while the server is silent.
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watchStop);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

void throwIfGivenUp(int curlCode, bool requestLeft) {
    if (curlCode == CURLE_ABORTED_BY_CALLBACK && exchangeGivenUp()) throw ExchangeGivenUp(requestLeft);
}

Delivery judgeDelivery(bool left, bool answeredNo, bool succeeded) {
    if (succeeded) return Delivery::Sent;
    if (answeredNo) return Delivery::NotSent;
    return left ? Delivery::MaybeSent : Delivery::NotSent;
}

QString serviceWords(const QString& text) {
    if (text.size() <= kShownServiceText) return text;
    // Never half of a character written as two.
    qsizetype end = kShownServiceText;
    if (text.at(end - 1).isHighSurrogate()) --end;
    return text.left(end) + QStringLiteral("... (cut: %1 characters in all)").arg(text.size());
}

ServerReply firstReply(const QByteArray& lines) {
    ServerReply r;
    QStringList words;
    for (const QByteArray& raw : lines.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.size() < 3) continue;
        bool number = false;
        const int code = line.left(3).toInt(&number);
        if (!number) continue;
        words << QString::fromUtf8(line);
        // "552-..." goes on; "552 ..." (or the code alone) ends the reply.
        if (line.size() == 3 || line.at(3) == ' ') {
            r.code = code;
            r.words = words.join(QLatin1Char(' '));
            return r;
        }
    }
    return r;
}

namespace {

// The sockets an exchange holds, and the watch that cuts them. A socket is forgotten as it is
// closed, under the same lock as the cut, so the cut never reaches a number reused meanwhile.
struct Watch {
    std::mutex lock;
    std::condition_variable wake;
    std::vector<curl_socket_t> held;
    bool ended = false;
    const std::atomic<bool>* stop = nullptr;
    std::chrono::steady_clock::time_point deadline;
    // The server's reply lines, taken only while the exchange runs (not the farewell's);
    // `afterBody`, where those that came once the whole body was taken begin.
    QByteArray replies;
    qsizetype afterBody = -1;
    bool bodyStarted = false;
    bool bodyWhole = false;
    bool taking = true;
    std::function<bool(const QByteArray&)> stopBeforeBody;

    bool due() const { return (stop && stop->load()) || std::chrono::steady_clock::now() >= deadline; }
};

int holdSocket(void* user, curl_socket_t fd, curlsocktype purpose) {
    // Only sockets libcurl connected itself are closed through closeSocket; an accepted one is not.
    if (purpose == CURLSOCKTYPE_IPCXN) {
        auto* w = static_cast<Watch*>(user);
        const std::lock_guard<std::mutex> hold(w->lock);
        w->held.push_back(fd);
    }
    return CURL_SOCKOPT_OK;
}

int closeSocket(void* user, curl_socket_t fd) {
    auto* w = static_cast<Watch*>(user);
    const std::lock_guard<std::mutex> hold(w->lock);
    w->held.erase(std::remove(w->held.begin(), w->held.end(), fd), w->held.end());
    return ::close(fd);
}

// What an upload sends, and how far the exchange took it.
struct Outgoing {
    QIODevice* body = nullptr;
    Watch* watch = nullptr;
    qint64 taken = 0;
    bool ended = false;
};

size_t giveBody(char* buffer, size_t size, size_t n, void* user) {
    auto* out = static_cast<Outgoing*>(user);
    const qint64 read = out->body->read(buffer, static_cast<qint64>(size * n));
    if (read < 0) return CURL_READFUNC_ABORT;
    // Asked again after the last byte: everything before was written, and the end follows.
    if (read == 0) out->ended = true;
    out->taken += read;
    // A transfer of a known size is not asked again after its last byte: what the server says
    // from here on answers the body's end.
    const bool whole = read == 0 || (!out->body->isSequential() && out->taken >= out->body->size());
    {
        Watch* w = out->watch;
        const std::lock_guard<std::mutex> hold(w->lock);
        w->bodyStarted = w->bodyStarted || read > 0;
        if (whole && !w->bodyWhole) {
            w->bodyWhole = true;
            w->afterBody = w->replies.size();
        }
    }
    return static_cast<size_t>(read);
}

// The server's reply lines, which libcurl hands over as headers; also while the connection says
// farewell, apart, when nobody takes them any more.
size_t takeReply(char* data, size_t size, size_t n, void* user) {
    auto* w = static_cast<Watch*>(user);
    const QByteArray line(data, static_cast<qsizetype>(size * n));
    std::function<bool(const QByteArray&)> stop;
    {
        const std::lock_guard<std::mutex> hold(w->lock);
        if (!w->taking) return size * n;
        w->replies += line;
        if (!w->bodyStarted) stop = w->stopBeforeBody;
    }
    return stop && stop(line) ? 0 : size * n;
}

// The farewells under way, each on a thread of its own; the last ones are waited for when the
// program ends, before libcurl is.
class Farewells {
public:
    Farewells() { startCurl(); }
    ~Farewells() {
        for (auto& f : running_) f.first.join();
    }

    void add(std::function<void()> farewell) {
        const std::lock_guard<std::mutex> hold(lock_);
        // Those that ended are joined as new ones come, so the list stays short.
        for (auto it = running_.begin(); it != running_.end();) {
            if (*it->second) {
                it->first.join();
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        running_.emplace_back(std::thread([farewell = std::move(farewell), done] {
                                  farewell();
                                  *done = true;
                              }),
                              done);
    }

private:
    std::mutex lock_;
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> running_;
};

Farewells& farewells() {
    static Farewells all;
    return all;
}

} // namespace

WatchedExchange performWatched(void* curl, int totalMs, QIODevice* body, std::function<bool(const QByteArray&)> stopBeforeBody) {
    Farewells& apart = farewells();
    boundExchange(curl, totalMs);
    // Shared with the farewell, which outlives this call.
    auto w = std::make_shared<Watch>();
    w->stop = stopFlag;
    w->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(totalMs, 1));
    w->stopBeforeBody = std::move(stopBeforeBody);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, holdSocket);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, w.get());
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, w.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, takeReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, w.get());
    Outgoing out{body, w.get()};
    if (body) {
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, giveBody);
        curl_easy_setopt(curl, CURLOPT_READDATA, &out);
    }
    auto watch = std::make_shared<std::thread>([w] {
        std::unique_lock<std::mutex> hold(w->lock);
        while (!w->ended) {
            if (w->due())
                for (const curl_socket_t fd : w->held) ::shutdown(fd, SHUT_RDWR);
            w->wake.wait_for(hold, std::chrono::milliseconds(50));
        }
    });
    WatchedExchange x;
    x.code = curl_easy_perform(curl);
    x.stopped = x.code != CURLE_OK && w->due();
    x.bodyTaken = out.taken;
    x.bodyEnded = out.ended;
    {
        // Closing the connection waits for the server's farewell (a mail server's answer to QUIT):
        // it runs apart, cut after a few seconds, and looks no more at a stop flag that may be gone
        // by then.
        const std::lock_guard<std::mutex> hold(w->lock);
        w->stop = nullptr;
        w->deadline = std::min(w->deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(kFarewellMs));
        w->taking = false;
        w->stopBeforeBody = nullptr;
        x.replies = w->replies;
        if (w->afterBody >= 0) x.afterBody = w->replies.mid(w->afterBody);
    }
    w->wake.notify_all();
    apart.add([curl, w, watch] {
        curl_easy_cleanup(curl);
        {
            const std::lock_guard<std::mutex> hold(w->lock);
            w->ended = true;
        }
        w->wake.notify_all();
        watch->join();
    });
    return x;
}

HttpResult httpGet(const QString& url, int timeoutMs) { return httpGet(url, timeoutMs, {}); }

HttpResult httpGet(const QString& url, int timeoutMs, const QStringList& headers, qint64 maxBytes) {
    QByteArray body;
    Sink sink{&body, nullptr, maxBytes};
    HttpResult r = perform(url, sink, timeoutMs, timeoutMs, headers);
    if (r.ok) r.body = QString::fromUtf8(body);
    return r;
}

HttpResult httpDownload(const QString& url, QIODevice& out, int connectTimeoutMs, int totalTimeoutMs, qint64 maxBytes) {
    Sink sink{nullptr, &out, maxBytes};
    return perform(url, sink, totalTimeoutMs, connectTimeoutMs);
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
