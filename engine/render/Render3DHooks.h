#pragma once

namespace engine {

class Screen;

// Hooks the 3D engine into the screen: the device and its render states come and go with the
// display, textures and materials are released before a display change and made again after it
// (and after a resume), the nearest-colour table follows the palette, the rasteriser's depth buffer
// is cleared with the viewport, and the current scene's backdrop is re-activated by mode changes.
void InstallRender3DHooks(Screen& screen);

} // namespace engine
