#pragma once

#include "platform/dynlib/DynamicLibrary.h"
#include "platform/msgbox/MessageBox.h"
#include "video/display/DisplayPicture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace video {

// The optional up-coding library, loaded from the library's own folder on the first request and
// kept for the life of the process; a failed load is tried again at the next request.
class AuxLibrary {
public:
    // The entry that up-codes a frame: three caller values, the picture height and width, and
    // the first samples of the luma, Cr and Cb planes. Its result is the request's status.
    using UpcodeFunction = std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
        const std::uint8_t*, const std::uint8_t*, const std::uint8_t*);

    static AuxLibrary& Process();

    // Loads the library from folder unless it is loaded, and looks up its entries. Failures are
    // shown in message boxes. Answers whether the library is loaded.
    bool Load(const std::string& folder, platform::MessageBox& box);
    UpcodeFunction Upcode() const;

private:
    platform::DynamicLibrary library_;
    std::array<void*, 6> entries_ {};
};

// Up-codes the picture through the library: 0x800F0011 when the library or its up-coding entry
// is missing, 0x800F001A without a picture; else the entry's result.
std::uint32_t UpcodeFrameAux(AuxLibrary& aux, const DisplayPicture* picture, const std::string& folder,
    platform::MessageBox& box, std::int32_t a, std::int32_t b, std::int32_t c);

} // namespace video
