/*
 * Copies the host's display settings out of one binding and replays them on another through the
 * DisplayControl calls. The replay starts with the output, because the later steps rely on the
 * picture size and bitmap that it sets up.
 */
#include "video/display/DisplayChoices.h"

#include "video/api/Status.h"
#include "video/display/DisplayControl.h"

namespace video {

DisplayChoices DisplayChoices::Of(const DisplayBinding& binding)
{
    DisplayChoices choices;
    choices.outputDefined = binding.outputDefined;
    choices.outputFlags = binding.definedFlags;
    choices.outputTarget = binding.definedTarget;
    choices.requestedMode = binding.requestedMode;
    choices.view = binding.view;
    choices.chromaKey = binding.chromaKey;
    choices.spotLight = (binding.flags & bindingflag::kSpotLight) != 0;
    choices.spotX = binding.spotX;
    choices.spotY = binding.spotY;
    choices.spotRadius = binding.spotRadius;
    return choices;
}

std::int32_t DisplayChoices::ApplyTo(DisplayBinding& binding) const
{
    if (!outputDefined)
        return status::kSuccess;
    // Set first, because DefineWindow passes the binding's requested mode on to SetDisplayMode.
    binding.requestedMode = requestedMode;
    const std::int32_t defined = DefineWindow(binding, outputFlags, outputTarget);
    if (defined != status::kSuccess)
        return defined;
    // DefineView takes edges, not sizes. An empty view is skipped, leaving the one the binding
    // already has.
    if (view.width > 0 && view.height > 0)
        static_cast<void>(DefineView(binding, view.x, view.y, view.x + view.width, view.y + view.height));
    static_cast<void>(DefineChromaKey(binding, chromaKey));
    if (spotLight)
        static_cast<void>(DefineSpotLight(binding, spotX, spotY, spotRadius));
    return status::kSuccess;
}

} // namespace video
