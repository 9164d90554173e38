#pragma once

#include "platform/progress/ProgressDialog.h"

namespace platform::sdl {

// A small always-on-top window: the heading and the progress line in its title, and a Cancel
// button (Escape and closing the window cancel too). It polls its window while the work runs,
// so it needs no event loop of the host's.
class SdlProgressDialog final : public ProgressDialog {
public:
    void Run(const std::string& heading, ProgressState& state) override;
};

} // namespace platform::sdl
