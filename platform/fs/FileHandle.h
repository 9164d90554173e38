#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::fs {

// An open file with the results of the Windows file calls: every operation answers a Windows
// error number (0 on success). Names are Windows-style and resolved by ResolvePath.
class FileHandle {
public:
    static constexpr std::uint32_t kGenericRead = 0x80000000;
    static constexpr std::uint32_t kGenericWrite = 0x40000000;

    enum class Disposition : std::uint32_t {
        CreateNew = 1, // fails with kFileExists when the file exists
        CreateAlways = 2, // creates or truncates
        OpenExisting = 3, // fails with kFileNotFound when missing
        OpenAlways = 4, // opens or creates
        TruncateExisting = 5, // opens and truncates; fails when missing
    };
    enum class Origin : std::uint32_t { Begin = 0, Current = 1, End = 2 };

    FileHandle() = default;
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Opens with the access bits above; a handle that is open is closed first.
    [[nodiscard]] std::uint32_t Open(std::string_view windowsPath, std::uint32_t access, Disposition disposition);
    // Reads up to count bytes; `transferred` is what was read (0 at the end is not an error).
    [[nodiscard]] std::uint32_t Read(void* buffer, std::size_t count, std::size_t& transferred);
    // Writes count bytes; a short write is kDiskFull.
    [[nodiscard]] std::uint32_t Write(const void* buffer, std::size_t count, std::size_t& transferred);
    // Moves the position; a position before the start is kNegativeSeek.
    [[nodiscard]] std::uint32_t Seek(std::int64_t offset, Origin origin, std::int64_t& position);
    [[nodiscard]] std::uint32_t Size(std::int64_t& size) const;
    // The last-write time as a DOS date (high 16 bits) and time (low 16 bits).
    [[nodiscard]] std::uint32_t LastWriteTime(std::uint32_t& dosStamp) const;
    // Closes and reports a failure to flush (kWriteFault or kDiskFull); closing a closed handle is 0.
    std::uint32_t Close();

    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whole-file operations with Windows results.
[[nodiscard]] std::uint32_t DeleteFile(std::string_view windowsPath);
// Replaces `to` when it exists (the rename is atomic, so a reader sees the old or the new file).
[[nodiscard]] std::uint32_t MoveFile(std::string_view from, std::string_view to);
[[nodiscard]] std::uint32_t CreateDirectory(std::string_view windowsPath);
bool FileExists(std::string_view windowsPath);
bool DirectoryExists(std::string_view windowsPath);

} // namespace platform::fs
