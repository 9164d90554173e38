#pragma once

namespace platform {

// Ending the process. Fatal errors go through here so that tests can see the exit instead of
// losing the test runner.
class Process {
public:
    virtual ~Process() = default;
    [[noreturn]] virtual void Exit(int status) = 0;
};

// Flushes the standard streams and ends the process with the status.
class SystemProcess final : public Process {
public:
    [[noreturn]] void Exit(int status) override;
};

} // namespace platform
