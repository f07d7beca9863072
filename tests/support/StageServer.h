#pragma once
// An HTTP server on 127.0.0.1 that ends every exchange at one stage: it answers whole, or breaks off
// after it has read the request (closing, resetting, or staying silent), or in the middle of its
// answer, or answers whole and then keeps the connection without a word. It keeps what it read.

#include "LocalHttpServer.h"

#include <QByteArray>
#include <QStringList>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

enum class HttpStage {
    Answer,             // the whole reply, then the connection closed
    CloseAfterRequest,  // the request read, then closed without a word
    ResetAfterRequest,  // the request read, then reset
    SilentAfterRequest, // the request read, then nothing until the server goes
    CutInAnswer,        // a status line and head promising more than the few bytes of body that follow
    AnswerThenHold,     // the whole reply, then the connection kept open without a word
};

class StageServer {
public:
    explicit StageServer(HttpStage stage, QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\nMessage Submitted")
        : stage_(stage), reply_(std::move(reply)) {
        fd_ = listenOnLoopback(8, port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~StageServer() {
        stop_ = true;
        thread_.join();
        for (const int c : held_) ::close(c);
        ::close(fd_);
    }
    StageServer(const StageServer&) = delete;
    StageServer& operator=(const StageServer&) = delete;

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // The request line of every request read whole.
    QStringList requestLines() {
        std::lock_guard<std::mutex> g(m_);
        return lines_;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            QByteArray request;
            char buf[4096];
            while (!request.contains("\r\n\r\n") && !stop_) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 50) <= 0) continue;
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<int>(n));
            }
            if (request.contains("\r\n\r\n")) {
                std::lock_guard<std::mutex> g(m_);
                lines_ << QString::fromLatin1(request.left(request.indexOf("\r\n")));
            }
            answer(c);
        }
    }

    void answer(int c) {
        auto say = [c](const QByteArray& bytes) { (void)::send(c, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL); };
        switch (stage_) {
        case HttpStage::Answer:
            say(reply_);
            ::shutdown(c, SHUT_WR);
            ::close(c);
            return;
        case HttpStage::CloseAfterRequest:
            ::close(c);
            return;
        case HttpStage::ResetAfterRequest: {
            const linger now{1, 0};
            ::setsockopt(c, SOL_SOCKET, SO_LINGER, &now, sizeof now);
            ::close(c);
            return;
        }
        case HttpStage::SilentAfterRequest:
            held_.push_back(c);
            return;
        case HttpStage::CutInAnswer:
            say("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nMessage Sub");
            ::close(c);
            return;
        case HttpStage::AnswerThenHold:
            say(reply_);
            held_.push_back(c);
            return;
        }
    }

    HttpStage stage_;
    QByteArray reply_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
    std::mutex m_;
    QStringList lines_;
};
