#pragma once

#include "engine/ui/gadget/kaDialogBox.h"

#include <cstdint>

namespace engine {
class Button;
}

namespace frontend {

// The quit confirmation: Yup (answer 1) or Nope (answer 0, the close button). Yup is the
// preferred button.
class QuitDialog : public engine::kaDialogBox {
public:
    static constexpr std::uint8_t kNo = 0;
    static constexpr std::uint8_t kYes = 1;

    QuitDialog();

    // Loads the pictures and lays the buttons out, small when the art is the low-resolution one.
    void Activate() override;
    void Update() override;
    // Answer no, then open with Yup highlighted.
    void Open() override;

    std::uint8_t Answer() const { return answer_; }
    engine::Button* Yup() const { return yup_; }
    engine::Button* Nope() const { return nope_; }

private:
    engine::Button* yup_;
    engine::Button* nope_;
    std::uint8_t answer_ = kNo;
};

} // namespace frontend
