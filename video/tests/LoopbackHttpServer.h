#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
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

    // Serves `resource` at `path` from the next request on; an answer being sent keeps the
    // resource it started with.
    void Add(const std::string& path, Resource resource);
    std::string Url(const std::string& path) const;
    // The request heads received so far.
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ { false };
    mutable std::mutex mutex_; // guards the resources and the requests: the server reads them on its thread
    std::map<std::string, std::shared_ptr<const Resource>> resources_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace testing_support
