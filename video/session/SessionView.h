#pragma once

#include "video/decoder/DecoderState.h"
#include "video/display/DisplayBinding.h"
#include "video/player/DecoderContext.h"
#include "video/player/PlayerPorts.h"

#include <cstdint>

namespace video {

// The player's view: the picture on screen drawn through the session's display binding.
class SessionView final : public ViewPort {
public:
    SessionView(DisplayBinding& binding, const DecoderState& decoder)
        : binding_(binding)
        , decoder_(decoder)
    {
    }

    // The player's context; set once the player exists.
    void SetContext(const DecoderContext* context) { context_ = context; }

    void Redraw() override { (void)RedrawNow(); }
    // Points the binding at the picture on screen (none before the first picture) and draws it;
    // answers the display's status.
    std::int32_t RedrawNow();
    // Brings the binding's picture up to date without drawing.
    void UpdateCurrentPicture();

private:
    DisplayBinding& binding_;
    const DecoderState& decoder_;
    const DecoderContext* context_ = nullptr;
    DisplayPicture picture_;
};

} // namespace video
