/*
 * Reads and writes the two pointers the library keeps in the caller's session block, through one
 * bytewise load and one bytewise store at fixed offsets. The setters overwrite a slot without
 * releasing the object it named, so ownership stays with the code that calls them.
 */
#include "video/api/SessionHandle.h"

#include "video/session/MovieSession.h"

#include <cstring>

namespace video {

namespace {

// The block belongs to the caller and has no alignment promise, so pointers are copied bytewise.
template <typename T> T* Load(const void* handle, std::size_t offset)
{
    if (!handle)
        return nullptr;
    T* value = nullptr;
    std::memcpy(&value, static_cast<const unsigned char*>(handle) + offset, sizeof value);
    return value;
}

template <typename T> void Store(void* handle, std::size_t offset, T* value)
{
    // A null handle makes the store a silent no-op: the caller gets no sign that nothing was kept.
    if (handle)
        std::memcpy(static_cast<unsigned char*>(handle) + offset, &value, sizeof value);
}

} // namespace

MpegStream* SessionHandle::Stream(const void* handle)
{
    return Load<MpegStream>(handle, kStreamOffset);
}

MovieSession* SessionHandle::Session(const void* handle)
{
    return Load<MovieSession>(handle, kPlayerOffset);
}

MoviePlayer* SessionHandle::Player(const void* handle)
{
    MovieSession* session = Session(handle);
    return session ? &session->Player() : nullptr;
}

void SessionHandle::SetStream(void* handle, MpegStream* stream)
{
    Store(handle, kStreamOffset, stream);
}

void SessionHandle::SetSession(void* handle, MovieSession* session)
{
    Store(handle, kPlayerOffset, session);
}

} // namespace video
