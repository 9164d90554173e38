#pragma once

#include "video/display/DisplayBinding.h"

#include <cstdint>

namespace video {

// What the host chose for a session's display, kept when the binding goes (a clip list enters
// another clip with a player of its own) and given to the next binding: the output, the display
// mode, the view, the chroma key and the spot light.
struct DisplayChoices {
    bool outputDefined = false;
    std::uint32_t outputFlags = 0;
    void* outputTarget = nullptr;
    int requestedMode = 0;
    platform::gdi::PixelBox view;
    ChromaKeySpec chromaKey;
    bool spotLight = false;
    int spotX = 0;
    int spotY = 0;
    int spotRadius = 0;

    static DisplayChoices Of(const DisplayBinding& binding);
    // Defines the output again as the host did, then the view (kept inside the new picture), the
    // chroma key and the spot light. Answers the output's status; nothing is done without an
    // output defined.
    [[nodiscard]] std::int32_t ApplyTo(DisplayBinding& binding) const;
};

} // namespace video
