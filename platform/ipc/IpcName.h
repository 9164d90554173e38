#pragma once

#include "platform/Environment.h"

#include <string>
#include <string_view>

namespace platform::ipc {

// Maps a Windows object name ("QstBufMemory V2.60") onto a POSIX shared-memory name. Letters,
// digits, '.' and '-' stay; every other byte becomes "_XX" (its hex value), so distinct names stay
// distinct and no name can contain a slash. The namespace (PLATFORM_IPC_NAMESPACE, else "zorby-"
// and the user id) keeps users, and concurrent test runs, apart.
std::string PosixName(std::string_view nameSpace, std::string_view windowsName);
std::string Namespace(const Environment& env);

} // namespace platform::ipc
