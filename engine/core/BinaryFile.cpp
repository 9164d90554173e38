/*
 * Streams the body of a binary file through a FileBuffer that one file at a time may own. While
 * writing, the buffer's current position is the fill level and Flush empties it; while reading,
 * the bytes from current to end are still unread and Refill loads the next block. Create or Open
 * must come first: they claim the buffer and set the direction that Read and Write check. The
 * typed getters and putters go through Read and Write, so errors and block borders are handled
 * there, and Close gives the buffer back.
 */
#include "engine/core/BinaryFile.h"

#include "platform/WinError.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/fs/FileHandle.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

BinaryFile::BinaryFile(FileBuffer* buffer)
    : buffer_(buffer ? *buffer : FileBuffer::Shared())
{
}

BinaryFile::~BinaryFile()
{
    // The last partial block has to be written here, because the base destructor no longer has the
    // buffer to flush.
    Close();
}

bool BinaryFile::Claim(const char* folder, const char* name)
{
    // Only one file at a time may use a buffer; a second one would corrupt the first one's bytes,
    // so it is refused before its own file is touched (an existing file is not replaced).
    if (buffer_.owner != nullptr && buffer_.owner != this) {
        NameFile(folder, name);
        SetError(kErrorFileInvalid);
        return false;
    }
    buffer_.owner = this;
    buffer_.Rewind();
    return true;
}

void BinaryFile::Release()
{
    // A file whose claim was refused also comes through here when it closes; without the test it
    // would free a buffer that another file is still using.
    if (buffer_.owner == this)
        buffer_.owner = nullptr;
}

bool BinaryFile::Create(const char* folder, const char* name, std::string_view title)
{
    if (!Claim(folder, name))
        return false;
    if (!CreateInFolder(folder, name)) {
        Release();
        return false;
    }
    writing_ = true;
    const auto header = BinaryFileHeader::Format(title);
    // The header goes straight to the file, past the buffer, so the body starts with an empty
    // buffer at file offset 128.
    return File::Write(header.data(), header.size());
}

bool BinaryFile::CreateInFolder(const char* folder, const char* name)
{
    constexpr std::uint32_t kSequentialScan = 0x08000000;
    const std::uint32_t access = kWrite | kShareRead;
    if (CreateForWrite(folder, name, access, kSequentialScan, kCreateAlways))
        return true;
    // Only a missing folder is worth a second try; any other error stays set for the caller.
    if (GetError() != platform::winerror::kPathNotFound)
        return false;
    // SetError keeps the first error, so without this the outcome of the second try would be
    // hidden behind the old code.
    ClearError();
    const std::uint32_t made = platform::fs::CreateDirectory(folder ? folder : "");
    if (made != platform::winerror::kSuccess) {
        SetError(made);
        return false;
    }
    return CreateForWrite(folder, name, access, kSequentialScan, kCreateAlways);
}

bool BinaryFile::Open(const char* folder, const char* name)
{
    writing_ = false;
    if (!Claim(folder, name))
        return false;
    if (!File::Open(folder, name, kRead | kShareRead, false)) {
        Release();
        return false;
    }
    // The whole header must lie in the first block: a file of 100 bytes leaves end at 100, below
    // 128, and is refused before any header byte is used.
    if (!Refill() || buffer_.end < BinaryFileHeader::kSize) {
        SetError(platform::winerror::kHandleEof);
        return false;
    }
    // The version bytes sit at offsets 125 to 127, right after the text; reading of the body then
    // goes on at 128 in the same block.
    std::copy_n(buffer_.Data() + BinaryFileHeader::kTextSize, version_.size(), version_.begin());
    buffer_.current = BinaryFileHeader::kSize;
    // Another kind of file (a picture, a text) is not taken for one of a newer version.
    const std::string_view banner(reinterpret_cast<const char*>(buffer_.Data()), BinaryFileHeader::kBanner.size());
    if (banner != BinaryFileHeader::kBanner)
        SetError(kErrorWrongRecord);
    else if (BinaryFileHeader::IsNewer(version_[0], version_[1], version_[2]))
        SetError(kErrorNewerVersion);
    return true;
}

bool BinaryFile::Refill()
{
    std::size_t transferred = 0;
    if (!ReadSome(buffer_.Data(), FileBuffer::kSize, transferred))
        return false;
    buffer_.current = 0;
    buffer_.end = transferred;
    // A read that succeeds with zero bytes is the end of the file; current and end are then both
    // 0, so a further Read comes back here instead of handing out old bytes.
    return transferred > 0;
}

bool BinaryFile::Read(void* destination, std::size_t count)
{
    if (HasError() || writing_)
        return false;
    auto* out = static_cast<std::uint8_t*>(destination);
    while (count > 0) {
        // A value may straddle two blocks: with 3 bytes left, a 4-byte read copies 3, refills and
        // copies 1.
        if (buffer_.current >= buffer_.end && !Refill()) {
            SetError(platform::winerror::kHandleEof);
            return false;
        }
        const std::size_t n = std::min(count, buffer_.end - buffer_.current);
        std::memcpy(out, buffer_.Data() + buffer_.current, n);
        buffer_.current += n;
        out += n;
        count -= n;
    }
    return true;
}

bool BinaryFile::Write(const void* source, std::size_t count)
{
    if (HasError() || !writing_)
        return false;
    const auto* in = static_cast<const std::uint8_t*>(source);
    while (count > 0) {
        const std::size_t n = std::min(count, FileBuffer::kSize - buffer_.current);
        std::memcpy(buffer_.Data() + buffer_.current, in, n);
        buffer_.current += n;
        in += n;
        count -= n;
        // A full buffer is flushed at once, so there is room for at least one byte whenever the
        // loop starts again and n cannot be 0.
        if (buffer_.current == FileBuffer::kSize && !Flush())
            return false;
    }
    return true;
}

bool BinaryFile::Flush()
{
    // With nothing to write, the answer still reports an error set earlier.
    if (buffer_.current == 0)
        return !HasError();
    const bool written = File::Write(buffer_.Data(), buffer_.current);
    // Rewound even when the write failed: the bytes are not kept for another try.
    buffer_.Rewind();
    return written;
}

bool BinaryFile::Close()
{
    bool ok = true;
    if (writing_ && IsOpen())
        ok = Flush();
    writing_ = false;
    Release();
    // File::Close stands first so that the file is closed even when the flush failed.
    return File::Close() && ok;
}

std::uint8_t BinaryFile::GetU8()
{
    std::uint8_t value = 0;
    return Read(&value, 1) ? value : 0;
}

std::uint16_t BinaryFile::GetU16()
{
    std::uint8_t bytes[2];
    // A failed Read may have filled only some of the bytes, so they are not looked at and 0 is
    // returned.
    return Read(bytes, sizeof bytes) ? platform::LoadLE16(bytes) : 0;
}

std::uint32_t BinaryFile::GetU32()
{
    std::uint8_t bytes[4];
    return Read(bytes, sizeof bytes) ? platform::LoadLE32(bytes) : 0;
}

std::int32_t BinaryFile::GetI32()
{
    // The bit pattern is kept: 0xFFFFFFFF becomes -1.
    return static_cast<std::int32_t>(GetU32());
}

float BinaryFile::GetF32()
{
    return std::bit_cast<float>(GetU32());
}

std::string BinaryFile::GetFixedString(std::size_t size)
{
    std::string bytes(size, '\0');
    if (!Read(bytes.data(), size))
        return {};
    // Without a zero byte, find gives npos and the whole field is returned.
    return bytes.substr(0, bytes.find('\0'));
}

void BinaryFile::PutU8(std::uint8_t value)
{
    Write(&value, 1);
}

void BinaryFile::PutU16(std::uint16_t value)
{
    std::uint8_t bytes[2];
    platform::StoreLE16(bytes, value);
    Write(bytes, sizeof bytes);
}

void BinaryFile::PutU32(std::uint32_t value)
{
    std::uint8_t bytes[4];
    platform::StoreLE32(bytes, value);
    Write(bytes, sizeof bytes);
}

void BinaryFile::PutI32(std::int32_t value)
{
    PutU32(static_cast<std::uint32_t>(value));
}

void BinaryFile::PutF32(float value)
{
    PutU32(std::bit_cast<std::uint32_t>(value));
}

void BinaryFile::PutFixedString(std::string_view text, std::size_t size)
{
    // With size 0 there is no room for the closing zero byte, and size - 1 below would wrap
    // around.
    if (size == 0)
        return;
    std::string bytes(size, '\0');
    // The last byte stays zero: a text of 10 characters in a field of 8 keeps 7.
    text.copy(bytes.data(), std::min(text.size(), size - 1));
    Write(bytes.data(), size);
}

} // namespace engine
