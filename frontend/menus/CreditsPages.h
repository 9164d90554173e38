#pragma once

#include "engine/ui/kaMenu.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
}

namespace frontend {

// How a credits button acts: an oval one once its click is taken over (a frame after the press),
// the back and next ones in the frame of the press; each with its own sounds.
enum class CreditsButtonKind { Oval, Back, Next };

struct CreditsButtonSpec {
    const char* name;
    const char* visual;
    const char* rollover;
    const char* pressed;
    std::int32_t x;
    std::int32_t y;
    CreditsButtonKind kind;
    const char* target;
};

// A page: its screen name, its backdrop (whose picture shows the page's text and buttons), its
// buttons in the order in which they are tested, and the order in which they are built.
struct CreditsPageSpec {
    const char* screen;
    const char* backdrop;
    const char* bitmap;
    std::vector<CreditsButtonSpec> buttons;
    std::vector<std::size_t> buildOrder;
};

// One full-screen credits page: a picture and one to five buttons laid over the painted ones,
// each leading to another named screen with a sound. At most one button acts per frame, the
// first in order; the roll sounds of those before it play.
class CreditsPage : public engine::kaMenu {
public:
    explicit CreditsPage(const CreditsPageSpec& spec);

    void Update() override;

    const CreditsPageSpec& Spec() const { return spec_; }
    engine::Button* ButtonAt(std::size_t field) const { return buttons_[field]; }

private:
    const CreditsPageSpec& spec_;
    std::vector<engine::Button*> buttons_;
};

// The pages, in the order in which the game builds them.
const std::vector<CreditsPageSpec>& CreditsPageSpecs();

// The page of that screen name, or null when it is no credits page.
CreditsPage* MakeCreditsPage(const char* screen);

} // namespace frontend
