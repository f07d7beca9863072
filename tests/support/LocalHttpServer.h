#pragma once
// A small HTTP server on 127.0.0.1 for tests: answers requests with one fixed reply (or holds them
// unanswered) and keeps what it was sent.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A port on 127.0.0.1 that nothing listens on at the moment of the call.
inline int freeLocalPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// A socket listening on a port of 127.0.0.1 the system chose; `port` is set to that port.
inline int listenOnLoopback(int backlog, quint16& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, backlog);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

class LocalHttpServer {
public:
    // Answers up to `maxRequests` requests (0: any number) with `reply`, a whole HTTP response.
    // `silent` holds each request for up to two seconds and answers nothing; `lateMs` answers each
    // request only after that long.
    explicit LocalHttpServer(QByteArray reply, int maxRequests = 1, bool silent = false, int lateMs = 0)
        : reply_(std::move(reply)), maxRequests_(maxRequests), silent_(silent), lateMs_(lateMs) {
        fd_ = listenOnLoopback(4, port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // A whole response with the body's length; `headers` are further "Name: value\r\n" lines.
    static QByteArray response(const char* status, const QByteArray& body, const QByteArray& headers = {}) {
        return QByteArray("HTTP/1.1 ") + status + "\r\n" + headers + "Connection: close\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    // An address on 127.0.0.1 where nothing listens.
    static QString deadUrl() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return QStringLiteral("http://127.0.0.1:%1/x").arg(ntohs(addr.sin_port));
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    QString url(const QString& path) const { return address() + path; }
    // The first request as received.
    QByteArray request() {
        std::lock_guard<std::mutex> g(m_);
        return requests_.isEmpty() ? QByteArray() : requests_.first();
    }
    // The request line of every request, in order.
    QStringList requestLines() {
        std::lock_guard<std::mutex> g(m_);
        QStringList lines;
        for (const QByteArray& r : requests_) lines << QString::fromLatin1(r).section(QLatin1Char('\r'), 0, 0);
        return lines;
    }

private:
    void serve() {
        for (int served = 0; !stop_ && (maxRequests_ == 0 || served < maxRequests_); ++served) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n > 0) {
                std::lock_guard<std::mutex> g(m_);
                requests_ << QByteArray(buf, static_cast<int>(n));
            }
            if (silent_) {
                for (int i = 0; i < 40 && !stop_; ++i) QThread::msleep(50);
            } else {
                for (int waited = 0; waited < lateMs_ && !stop_; waited += 50) QThread::msleep(50);
                (void)::send(c, reply_.constData(), static_cast<size_t>(reply_.size()), 0);
            }
            ::close(c);
        }
    }

    QByteArray reply_;
    int maxRequests_;
    bool silent_;
    int lateMs_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex m_;
    QList<QByteArray> requests_;
};

// A server on 127.0.0.1 that takes every connection at once and keeps it: it answers nothing, or,
// with `dripMs`, a response head and then one byte of a long body every `dripMs`, until it goes.
class HoldingServer {
public:
    explicit HoldingServer(int dripMs = 0) : dripMs_(dripMs) {
        fd_ = listenOnLoopback(16, port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~HoldingServer() {
        stop_ = true;
        thread_.join();
        for (const int c : held_) ::close(c);
        ::close(fd_);
    }
    HoldingServer(const HoldingServer&) = delete;
    HoldingServer& operator=(const HoldingServer&) = delete;

    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1").arg(port_) + path; }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    int connections() const { return taken_; }

private:
    void serve() {
        static const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n";
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, dripMs_ > 0 ? dripMs_ : 50) > 0) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c >= 0) {
                    held_.push_back(c);
                    ++taken_;
                    if (dripMs_ > 0) (void)::send(c, head.constData(), static_cast<size_t>(head.size()), MSG_NOSIGNAL);
                }
            }
            if (dripMs_ > 0)
                for (const int c : held_) (void)::send(c, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }

    int dripMs_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> taken_{0};
    std::vector<int> held_;
    std::thread thread_;
};
