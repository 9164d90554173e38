#pragma once

#include "engine/ui/gadget/kaDialogBox.h"

#include <cstdint>

namespace engine {
class Button;
}

namespace frontend {

// The question the level list asks after a player has started the same maze several times in a
// row: skip the maze (result 1, preferred) or not (result 2, the close button).
class ContinueDialog : public engine::kaDialogBox {
public:
    static constexpr std::uint8_t kSkip = 1;
    static constexpr std::uint8_t kDontSkip = 2;
    static constexpr const char* kSkipVoice = "Pgui001.wav";

    explicit ContinueDialog(engine::kaMenu* owner);

    void Update() override;
    // Result do-not-skip, then open with SkipMaze highlighted.
    void Open() override;

    std::uint8_t Result() const { return result_; }
    engine::Button* SkipMaze() const { return skip_; }
    engine::Button* DontSkip() const { return dontSkip_; }

private:
    engine::Button* skip_;
    engine::Button* dontSkip_;
    std::uint8_t result_ = kDontSkip;
};

} // namespace frontend
