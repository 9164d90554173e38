#pragma once

namespace engine {
class Object2D;
}

namespace game {

// The picture shown while a maze loads and its level is built: the full-screen "Loading0.bmp",
// then a progress bar ("Load1.bmp" ... "Load5.bmp") that grows at (140, 198) each time the
// loader and the level build draw it between their long steps. The run mode makes it when none
// exists and deletes it when the run ends; null outside a run.
extern engine::Object2D* TheLoadingDisplay;

// Makes the loading display when there is none, or only activates it; it starts again on its
// first picture.
engine::Object2D& ShowLoadingDisplay();
// Draws the loading display's next picture and flips the screen; nothing without one.
void DrawLoadingStep();
void DeleteLoadingDisplay();

} // namespace game
