// A small HTTP server on the loopback address for the tests that fetch addresses: it serves the
// answers given to it, one connection at a time, on a port the system chooses, and runs on a
// thread of its own until it is destroyed, a minute has passed or it has answered 64 requests.
// Nothing outside this machine can reach it.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace containertest {

class LoopbackServer {
public:
    struct Answer {
        int status = 200;
        std::string mimeType; // no Content-Type header when empty
        std::string body;
    };

    // The answers by path ("/name"); any other path is answered 404 with an empty body.
    explicit LoopbackServer(std::map<std::string, Answer> answers) : answers_(std::move(answers)) {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
        started_ = true;
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (listener_ == INVALID_SOCKET) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        int size = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 || listen(listener_, 4) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ != INVALID_SOCKET) closesocket(listener_);
        if (started_) WSACleanup();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // 0 when the server could not start.
    int Port() const { return port_; }
    std::string Address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // The paths requested so far, in order.
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // A loopback port where nothing listens: bound, then let go.
    static int RefusingPort() {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
        int port = 0;
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        if (s != INVALID_SOCKET && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        if (s != INVALID_SOCKET) closesocket(s);
        WSACleanup();
        return port;
    }

private:
    void Serve() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int answered = 0;
        while (!stop_ && answered < 64 && std::chrono::steady_clock::now() < end) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(listener_, &ready);
            timeval wait{0, 50 * 1000};
            if (select(0, &ready, nullptr, nullptr, &wait) != 1) continue;
            SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) continue;
            Reply(client);
            closesocket(client);
            ++answered;
        }
    }

    void Reply(SOCKET client) {
        DWORD timeout = 2000;
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            const int n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        // "GET /path HTTP/1.1"
        const size_t first = request.find(' ');
        const size_t second = first == std::string::npos ? first : request.find(' ', first + 1);
        if (second == std::string::npos) return;
        const std::string path = request.substr(first + 1, second - first - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(path);
        }
        const auto found = answers_.find(path);
        const Answer answer = found != answers_.end() ? found->second : Answer{404, "", ""};
        std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + (answer.status < 400 ? " OK" : " Not Found") +
                            "\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\n";
        if (!answer.mimeType.empty()) reply += "Content-Type: " + answer.mimeType + "\r\n";
        reply += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
        if (request.compare(0, 5, "HEAD ") != 0) reply += answer.body;
        for (size_t sent = 0; sent < reply.size();) {
            const int n = send(client, reply.data() + sent, static_cast<int>(reply.size() - sent), 0);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
        shutdown(client, SD_SEND);
    }

    std::map<std::string, Answer> answers_;
    bool started_ = false;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

} // namespace containertest
