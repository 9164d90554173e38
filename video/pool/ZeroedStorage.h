#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace video {

// A large array that starts zero without being written: calloc takes fresh pages from the system,
// which are zero already, so the memory costs nothing until it is first written (and then only
// the pages written), instead of being filled with zeros and then written again.
struct FreeZeroedStorage {
    void operator()(void* storage) const { std::free(storage); }
};
template <typename T> using ZeroedStorage = std::unique_ptr<T[], FreeZeroedStorage>;

template <typename T> ZeroedStorage<T> MakeZeroedStorage(std::size_t count)
{
    ZeroedStorage<T> storage(static_cast<T*>(std::calloc(count, sizeof(T))));
    if (!storage)
        throw std::bad_alloc();
    return storage;
}

} // namespace video
