#include "engine/core/FileBuffer.h"

namespace engine {

FileBuffer& FileBuffer::Shared()
{
    static FileBuffer buffer;
    return buffer;
}

} // namespace engine
