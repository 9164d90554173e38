/*
 * Keeps a pthread mutex in a SharedMemory block, so processes that open the same name lock the
 * same object. The creator initialises it in the fill callback and attachers use it as found.
 * held_ records whether this object has the lock, and Unlock and Close release it only then.
 */
#include "platform/ipc/NamedMutex.h"

#include <cerrno>
#include <pthread.h>

namespace platform::ipc {

namespace {

pthread_mutex_t* MutexIn(std::uint8_t* data)
{
    return reinterpret_cast<pthread_mutex_t*>(data);
}

void LockMutex(pthread_mutex_t* mutex)
{
    if (pthread_mutex_lock(mutex) == EOWNERDEAD)
        pthread_mutex_consistent(mutex); // the holder died; what it guarded is checked by its users
}

} // namespace

bool NamedMutex::Create(const std::string& posixName, bool initiallyOwned, bool& existed)
{
    Close();
    const auto fill = [initiallyOwned](std::uint8_t* data, std::size_t) {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        pthread_mutex_init(MutexIn(data), &attributes);
        pthread_mutexattr_destroy(&attributes);
        // Locked inside the fill, while attachers still wait for the block, so nobody can take it
        // first.
        if (initiallyOwned)
            LockMutex(MutexIn(data));
    };
    const SharedMemory::Result result = memory_.Open(posixName, sizeof(pthread_mutex_t), true, fill);
    if (result == SharedMemory::Result::Failed || memory_.Size() < sizeof(pthread_mutex_t)) {
        memory_.Close();
        return false;
    }
    existed = result == SharedMemory::Result::Attached;
    // An attacher does not get initial ownership, even if it asked; it has to call Lock.
    held_ = !existed && initiallyOwned;
    return true;
}

void NamedMutex::Lock()
{
    if (!memory_.IsOpen())
        return;
    LockMutex(MutexIn(memory_.Data()));
    held_ = true;
}

void NamedMutex::Unlock()
{
    if (!memory_.IsOpen() || !held_)
        return;
    held_ = false;
    pthread_mutex_unlock(MutexIn(memory_.Data()));
}

void NamedMutex::Close()
{
    // Released while still mapped, since the mutex lives in the block.
    Unlock();
    memory_.Close();
}

} // namespace platform::ipc
