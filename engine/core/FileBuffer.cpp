#include "engine/core/FileBuffer.h"

#include "engine/core/GlobalState.h"

namespace engine {

FileBuffer& FileBuffer::Shared()
{
    static FileBuffer buffer;
    return buffer;
}

namespace {
// Its bytes stay: a binary file reads only what it has put in the buffer.
[[maybe_unused]] const bool kFileBufferRegistered = globals::Register({ "FileBuffer::Shared()::buffer" }, [] {
    FileBuffer& buffer = FileBuffer::Shared();
    buffer.Rewind();
    buffer.owner = nullptr;
});
} // namespace

} // namespace engine
