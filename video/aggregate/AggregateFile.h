#pragma once

#include "platform/fs/FileHandle.h"

#include <cstdint>
#include <string>
#include <vector>

// Reader of aggregate files: one archive holding many sub-files addressed by number. The layout is
// a 272-byte header (version 3 at 0, separate-files flag at 260, descriptor count at 268) followed
// by 276-byte descriptors (data offset, length, and at 16 a 256-byte path used when every sub-file
// is a file of its own).
namespace video {

inline constexpr std::uint32_t kAggregateVersion = 3;
inline constexpr std::size_t kAggregateHeaderSize = 272;
inline constexpr std::size_t kAggregateDescriptorSize = 276;
inline constexpr std::size_t kAggregatePathSize = 256;

struct AggregateDescriptor {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::string path; // cut at the first NUL of its 256 bytes
};

struct AggregateFile;

struct AggregateHandle {
    std::uint32_t position = 0; // read position within the sub-file
    std::uint32_t reserved = 0;
    const AggregateDescriptor* descriptor = nullptr;
    bool inUse = false;
    std::uint16_t slot = 0;
    AggregateFile* owner = nullptr;
};

struct AggregateFile {
    platform::fs::FileHandle archive;
    std::string folder; // the archive's folder, against which separate files are found
    std::vector<AggregateHandle> handles;
    std::vector<AggregateDescriptor> descriptors;
    std::int64_t position = 0; // the archive's current file position
    bool separateFiles = false;
    std::vector<platform::fs::FileHandle> handleFiles; // separate-files mode: one per handle
    std::string errorText;
};

// Opens the archive and reads its descriptors; null on failure (see AggLastError()).
AggregateFile* AggFileInit(const std::string& path, int handles);
// A handle on sub-file n (0 ... count - 1), or null when n is out of range or no handle is free.
AggregateHandle* AggFileOpen(AggregateFile* aggregate, int n);
// Reads up to `size` bytes: the bytes read (0 at the end of the sub-file), or -1.
int AggFileRead(AggregateHandle* handle, void* buffer, int size);
// 1 when the handle was open and is now free, 0 otherwise.
int AggFileClose(AggregateHandle* handle);
// Releases the archive and everything it holds; null is ignored.
void AggFileTerm(AggregateFile* aggregate);

// The last error of failures that had no aggregate to record them in.
std::string AggLastError();

} // namespace video
