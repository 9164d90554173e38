#pragma once

#include <cstdio>
#include <functional>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace engine::test {

// The commands of a test program driven by another: one a line on standard input, taken as they
// come without holding the program up.
class CommandLines {
public:
    // Hands each whole line that has come to `command`, which answers whether to go on with the
    // next; waits at most `waitMs` for input each time. False once the input has ended.
    bool Take(int waitMs, const std::function<bool(const std::string&)>& command)
    {
        pollfd fd { STDIN_FILENO, POLLIN, 0 };
        while (::poll(&fd, 1, waitMs) > 0) {
            char chunk[512];
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            input_.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t end; (end = input_.find('\n')) != std::string::npos;) {
                const std::string line = input_.substr(0, end);
                input_.erase(0, end + 1);
                const bool more = command(line);
                std::fflush(stdout);
                if (!more)
                    return true;
            }
        }
        return true;
    }

private:
    std::string input_;
};

} // namespace engine::test
