/*
 * Runs a small HTTP server on a thread of its own, so that client code can be tested over a real
 * socket. Serve accepts one connection at a time and passes it to Answer, which reads the request
 * head, records it, looks up the path and sends the head and body, with the faults the resource
 * asks for. Tests call Add and Requests from their own thread, so the map and the request list are
 * touched under the mutex. The stop flag is checked between short polls, which lets the destructor
 * join the thread.
 */
#include "LoopbackHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Sends until done, the client goes away, or the server stops (a client may stop reading).
void SendAll(int fd, const void* data, std::size_t size, const std::atomic<bool>& stopping)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0 && !stopping) {
        // The 50 ms limit brings the loop back to the stop flag even if the client has stopped
        // reading.
        pollfd writable { fd, POLLOUT, 0 };
        if (poll(&writable, 1, 50) <= 0)
            continue;
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program. MSG_DONTWAIT keeps a large send from blocking once the
        // socket buffer is full.
        const ssize_t sent = send(fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (sent <= 0)
            return;
        p += sent;
        size -= static_cast<std::size_t>(sent);
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname reads back which one, for Url.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses the listener at once. Clients may connect even before the
    // first accept, as the listening socket queues them.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stopping_ = true;
    thread_.join();
    // Closed after the join, since Serve polls this descriptor until it ends.
    close(listener_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Add(const std::string& path, Resource resource)
{
    auto shared = std::make_shared<const Resource>(std::move(resource));
    std::lock_guard lock(mutex_);
    // Only the map's pointer is replaced; an answer under way holds its own reference to the old
    // resource.
    resources_[path] = std::move(shared);
}

std::vector<std::string> LoopbackHttpServer::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::Serve()
{
    while (!stopping_) {
        pollfd waiting { listener_, POLLIN, 0 };
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        Answer(client);
        close(client);
    }
}

void LoopbackHttpServer::Answer(int client)
{
    std::string head;
    char chunk[1024];
    // The head may arrive in pieces, so reading goes on to the blank line. A client that closes
    // before that is dropped without being recorded.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(client, chunk, sizeof chunk, 0);
        if (got <= 0)
            return;
        head.append(chunk, static_cast<std::size_t>(got));
    }
    // In "GET /a HTTP/1.1" the path starts at 4 and ends before the space at 6, giving "/a".
    const std::size_t pathStart = head.find(' ') + 1;
    const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    std::shared_ptr<const Resource> found;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the lookup and before any reply, so 404s are listed too and a client
        // that has its answer finds its request here.
        requests_.push_back(head);
        if (const auto it = resources_.find(path); it != resources_.end())
            found = it->second;
    }
    if (!found) {
        static constexpr char kNotFound[] = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
        SendAll(client, kNotFound, sizeof kNotFound - 1, stopping_);
        return;
    }
    const Resource& resource = *found;
    // A silent server holds the connection open, sending nothing more, until the client goes or
    // the server stops.
    const auto holdSilent = [this, client] {
        while (!stopping_) {
            pollfd readable { client, POLLIN, 0 };
            char byte = 0;
            // Bytes that still arrive are read and dropped; a result of 0 or less means the client
            // has gone.
            if (poll(&readable, 1, 50) > 0 && recv(client, &byte, 1, 0) <= 0)
                return;
        }
    };
    if (resource.silence == Silence::BeforeHead)
        return holdSilent();
    std::size_t from = 0;
    // 13 is the length of "Range: bytes=", and stoul stops at the dash. For "3000-" on a 5000-byte
    // body the length is 2000 and the head says "bytes 3000-4999/5000".
    if (const std::size_t range = head.find("Range: bytes="); range != std::string::npos && resource.ranges)
        from = std::min(std::stoul(head.substr(range + 13)), resource.body.size());
    const std::size_t length = resource.body.size() - from;
    std::string answer = from > 0 ? "HTTP/1.0 206 Partial Content\r\n" : "HTTP/1.0 200 OK\r\n";
    answer += "Content-Length: " + std::to_string(length) + "\r\n";
    if (from > 0)
        answer += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(resource.body.size() - 1) + "/"
            + std::to_string(resource.body.size()) + "\r\n";
    answer += "\r\n";
    SendAll(client, answer.data(), answer.size(), stopping_);
    if (resource.silence == Silence::AfterHead)
        return holdSilent();
    // The head has already declared the full length. With 4000 bytes and shortBy 1500, 2500 are
    // sent before Serve closes the connection; the min keeps the unsigned subtraction from
    // wrapping.
    const std::size_t sent = length - std::min(length, resource.shortBy);
    SendAll(client, resource.body.data() + from, sent, stopping_);
}

} // namespace testing_support
