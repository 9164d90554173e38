/*
 * Turns a display result code into a readable message by a linear search of a fixed table, then
 * adds a line when the program goes on in software. A code without a row keeps the general text,
 * so a caller need not check the code first.
 */
#include "puzzle/display/DisplayError.h"

#include <array>
#include <utility>

namespace puzzle {

std::string DisplayErrorMessage(std::uint32_t code, ErrorKind kind)
{
    using namespace displayerror;
    // The size must match the number of rows: a larger one would add rows of code 0 with a null
    // text, and a call with kOk would then assign a null pointer to the string.
    static constexpr std::array<std::pair<std::uint32_t, const char*>, 19> kTexts = { {
        { kOutOfMemory, "Not enough memory!" },
        { kOldDirectX, "This program requires DirectX 6 or higher!" },
        { kNoCompatibleDevices,
            "Could not find any compatible devices!\nTry enabling the reference rasterizer using EnableRefRast.reg." },
        { kNoCompatible3DDevices, "Could not find any compatible Direct3D devices!" },
        { kInitialization, "Initialization error" },
        { kNoDirectDraw, "No DirectDraw!" },
        { kCooperativeLevel, "Could not set Cooperative Level!" },
        { kNoDirect3D, "No Direct3D!" },
        { kNo3DDevice, "No 3D Device!" },
        { kNoZBuffer, "No ZBuffer!" },
        { kNoViewport, "No Viewport!" },
        { kNoPrimary, "No primary!" },
        { kNoClipper, "No Clipper!" },
        { kBadDisplayMode, "Bad display mode!" },
        { kNoBackBuffer, "No backbuffer!" },
        { kNonZeroRefCount, "Non-zero ref count!" },
        { kNoRenderTarget, "No render target!" },
        { kNeeds16BitDesktop,
            "This program requires a 16-bit (or higher) display mode\nto run in a window.\nPlease switch your desktop "
            "settings accordingly." },
        { kNoVideoMemory, "There was insufficient video memory to use the hardware device!" },
    } };
    // kOk, kGenericFailure and kSurfaceLost have no row, so they keep this text.
    std::string message = "Application error";
    for (const auto& [known, text] : kTexts)
        if (known == code)
            message = text;
    if (kind == ErrorKind::FallingBackToSoftware)
        message += "\nSwitching to software rasterizer.";
    return message;
}

} // namespace puzzle
