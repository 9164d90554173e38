#pragma once

#include "platform/ipc/SharedMemory.h"

#include <string>

namespace platform::ipc {

// A mutex shared by name between processes: a process-shared, robust mutex in a SharedMemory
// block. When a holder dies while others use the mutex, the next Lock takes it over instead of
// waiting forever; when no user is left, the next Create makes a new mutex (see SharedMemory).
class NamedMutex {
public:
    NamedMutex() = default;
    ~NamedMutex() { Close(); }
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Creates or opens the mutex. A creator asked for initial ownership holds it when this returns,
    // before any other process can take it. `existed` tells whether another user had made it.
    [[nodiscard]] bool Create(const std::string& posixName, bool initiallyOwned, bool& existed);
    // Waits without a time limit.
    void Lock();
    void Unlock();
    void Close();
    bool IsOpen() const { return memory_.IsOpen(); }

private:
    SharedMemory memory_;
    bool held_ = false;
};

} // namespace platform::ipc
