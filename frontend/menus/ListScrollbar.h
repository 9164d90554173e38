#pragma once

namespace engine {
class ScrollbarV;
class Sprite2D;
} // namespace engine

namespace frontend {

// The scroll bar of a menu's list: "Scrollbar" on the track picture, with the thumb "sldrbar1.bmp"
// and the two arrows, each part looking the same in every state; the arrows keyed transparent when
// asked.
engine::ScrollbarV* MakeListScrollbar(
    const char* track, const char* upArrow, const char* downArrow, bool transparentArrows);

// The marker that a menu's list draws left of its selected row, "pick.bmp".
engine::Sprite2D* MakeListMarker();

} // namespace frontend
