#pragma once

#include "engine/core/BinaryFileHeader.h"
#include "engine/core/File.h"
#include "engine/core/FileBuffer.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

// The container of every binary file: the header, then a body read and written in blocks through
// a FileBuffer (the shared one unless another is given). Multi-byte fields are little-endian.
class BinaryFile : public File {
public:
    explicit BinaryFile(FileBuffer* buffer = nullptr);
    // Closes (and so flushes a file being written).
    ~BinaryFile() override;

    // Creates or replaces folder + name and writes the header with the title. A missing folder
    // (one level) is created. False, with the error word set, on failure; kErrorFileInvalid when
    // another open file uses the buffer (the file on disk is then left as it was).
    bool Create(const char* folder, const char* name, std::string_view title);
    // Opens folder + name and reads the header. A file shorter than the header fails with
    // the end-of-file error; a header without the container's banner (another kind of file) sets
    // kErrorWrongRecord and a newer version kErrorNewerVersion, both answering true, so the caller
    // tests the error word. kErrorFileInvalid when another open file uses the buffer.
    bool Open(const char* folder, const char* name);
    // The body. A read past the end of the data fails with the end-of-file error and never hands
    // out bytes that the file does not hold; false while an error is set.
    bool Read(void* destination, std::size_t count);
    bool Write(const void* source, std::size_t count);
    // Writes out what the buffer holds; false when the write failed.
    bool Flush();
    // Flushes a file being written, then closes; false when either failed.
    bool Close();

    const std::array<std::uint8_t, 3>& GetVersion() const { return version_; }

    // Fields of a record, one call each. A getter that fails answers 0 (an empty text); the error
    // word tells the caller once per record.
    std::uint8_t GetU8();
    std::uint16_t GetU16();
    std::uint32_t GetU32();
    std::int32_t GetI32();
    float GetF32();
    // Exactly `size` bytes, cut at the first zero byte.
    std::string GetFixedString(std::size_t size);

    void PutU8(std::uint8_t value);
    void PutU16(std::uint16_t value);
    void PutU32(std::uint32_t value);
    void PutI32(std::int32_t value);
    void PutF32(float value);
    // Exactly `size` bytes: at most size - 1 characters of the text, then zero bytes.
    void PutFixedString(std::string_view text, std::size_t size);

private:
    // Takes the buffer for this file; false, with kErrorFileInvalid and the file's name kept for
    // the error box, when another open file holds it.
    bool Claim(const char* folder, const char* name);
    void Release();
    // Creates folder + name, and the folder (one level) when it is missing.
    bool CreateInFolder(const char* folder, const char* name);
    // Loads the next block of the file; false at the end of the file or on failure.
    bool Refill();

    FileBuffer& buffer_;
    bool writing_ = false;
    std::array<std::uint8_t, 3> version_ {};
};

} // namespace engine
