#pragma once

#include "video/api/SessionHandle.h"
#include "video/api/Status.h"

#include <cstdint>

namespace video {

// Answer of an export whose work this build of the library does not do yet, once its handle
// checks have passed: the request is not valid in this state.
inline constexpr std::int32_t kNotSupported = status::kInvalidState;

// Index sub-file argument meaning: the index lies beside the movie, not in an aggregate file.
inline constexpr std::int32_t kIndexBesideMovie = -1;

// 0x800F001A unless the handle holds a stream.
inline std::int32_t NeedStream(const void* handle)
{
    return SessionHandle::Stream(handle) ? status::kSuccess : status::kNotOpen;
}

// 0x800F001A unless the handle holds a player.
inline std::int32_t NeedPlayer(const void* handle)
{
    return SessionHandle::Player(handle) ? status::kSuccess : status::kNotOpen;
}

// The guard's error, or `then` when it passed.
inline std::int32_t Guarded(std::int32_t guard, std::int32_t then)
{
    return guard != status::kSuccess ? guard : then;
}

} // namespace video
