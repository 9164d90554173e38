/*
 * Defines the one shared set of display options and registers it by name during static
 * initialisation.
 */
#include "engine/render/DisplayOptions.h"

#include "engine/core/GlobalState.h"

namespace engine {

DisplayOptions TheDisplayOptions;

namespace {
[[maybe_unused]] const bool kDisplayOptionsRegistered = globals::RegisterValue("TheDisplayOptions", TheDisplayOptions);
} // namespace

} // namespace engine
