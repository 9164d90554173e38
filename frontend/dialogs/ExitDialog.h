#pragma once

#include "engine/ui/gadget/kaDialogBox.h"

#include <cstdint>

namespace frontend {

// The farewell picture shown while the program ends: it closes by itself once more than five
// seconds have passed since it was opened; no input shortens it.
class ExitDialog : public engine::kaDialogBox {
public:
    static constexpr std::uint32_t kShowMs = 5000;
    static constexpr const char* kPicture = "exit.BMP";

    ExitDialog();

    void Open() override;
    void Update() override;

private:
    std::uint32_t openTime_ = 0;
};

} // namespace frontend
