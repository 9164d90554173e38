#pragma once

namespace engine {
class ScrollbarV;
}

namespace frontend {

// The scroll bar of a menu's list: "Scrollbar" on the track picture, with the thumb "sldrbar1.bmp"
// and the two arrows, each part looking the same in every state; the arrows keyed transparent when
// asked.
engine::ScrollbarV* MakeListScrollbar(const char* track, const char* upArrow, const char* downArrow,
    bool transparentArrows);

} // namespace frontend
