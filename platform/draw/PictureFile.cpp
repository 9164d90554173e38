/*
 * Reads a whole picture file into memory and hands it to the pixmap or bitmap reader according to
 * its first two bytes.
 */
#include "platform/draw/PictureFile.h"

#include "platform/WinError.h"
#include "platform/draw/BmpReader.h"
#include "platform/draw/PpmReader.h"
#include "platform/fs/WholeFile.h"

#include <vector>

namespace platform {

ImageStatus LoadPictureFile(std::string_view windowsPath, DecodedImage& out, std::uint32_t* systemError)
{
    // Emptied here because a failed file read returns before either reader could do it.
    out = {};
    std::vector<std::uint8_t> bytes;
    const std::uint32_t error = fs::ReadWholeFile(windowsPath, kLargestPictureFile, bytes);
    if (systemError)
        *systemError = error;
    if (error != winerror::kSuccess)
        return ImageStatus::CannotRead;
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6')
        return ReadPpm(bytes, out);
    return ReadBmp(bytes, out);
}

} // namespace platform
