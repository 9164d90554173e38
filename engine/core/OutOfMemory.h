#pragma once

namespace engine {

// Engine objects come from operator new; when it fails the program ends here instead of going on
// without the object. The first failure shuts the application down; a failure during that
// shutdown aborts at once with kOutOfMemoryAbortStatus.
inline constexpr int kOutOfMemoryExitStatus = 1;
inline constexpr int kOutOfMemoryAbortStatus = 3;

// Makes OnOutOfMemory the handler of every failed allocation; called once at start-up.
void InstallOutOfMemoryHandler();
[[noreturn]] void OnOutOfMemory();

} // namespace engine
