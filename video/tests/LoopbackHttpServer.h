#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A tiny HTTP/1.0 server on 127.0.0.1 for tests: serves fixed bodies by path, answers 404 for
// anything else, honours "Range: bytes=N-" with 206, and can cut a body short (it then declares
// the full length but closes after `shortBy` bytes less), or can fall silent before or after its
// head while keeping the connection open until the server stops. One connection at a time.
class LoopbackHttpServer {
public:
    enum class Silence { None, BeforeHead, AfterHead };
    struct Resource {
        std::vector<std::uint8_t> body;
        std::size_t shortBy = 0;
        bool ranges = true;
        Silence silence = Silence::None;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Set before the first request.
    void Add(const std::string& path, Resource resource) { resources_[path] = std::move(resource); }
    std::string Url(const std::string& path) const;
    // The request heads received so far.
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::map<std::string, Resource> resources_;
    std::atomic<bool> stopping_ { false };
    mutable std::vector<std::string> requests_;
    mutable std::atomic_flag requestsLock_ = ATOMIC_FLAG_INIT;
    std::thread thread_;
};

} // namespace testing_support
