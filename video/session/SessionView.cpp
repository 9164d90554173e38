#include "video/session/SessionView.h"

#include "video/display/DecodedPictureView.h"
#include "video/display/DisplayControl.h"

namespace video {

void SessionView::UpdateCurrentPicture()
{
    // Every picture the player puts on screen came from the session's pool as a DecodedPicture.
    const auto* shown = context_ ? static_cast<const DecodedPicture*>(context_->OnScreen()) : nullptr;
    if (!shown || decoder_.width <= 0 || decoder_.height <= 0) {
        binding_.currentPicture = nullptr;
        return;
    }
    picture_ = ViewOfDecodedPicture(*shown, decoder_.width, decoder_.height);
    binding_.currentPicture = &picture_;
}

std::int32_t SessionView::RedrawNow()
{
    UpdateCurrentPicture();
    return RedrawView(binding_);
}

} // namespace video
