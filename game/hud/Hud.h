#pragma once

#include "engine/core/Element.h"
#include "engine/render/Sprite2D.h"
#include "game/hud/HudLayout.h"
#include "game/hud/HudPictures.h"
#include "game/hud/MapColours.h"
#include "game/hud/MapPainter.h"
#include "platform/d3d/Types3D.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Font;
class Input;
class Object2D;
class Texture;
} // namespace engine

namespace game {

class CellGrid;
class HudFeed;
class Maze;

// The head-up display of a maze run, drawn over the finished 3D picture: the panel (backdrop, time
// left, the maze's share goal, one row per player with its colour marker and share or cheese
// seconds, the icons of the local player's running effects and carried power-up) and the
// mini-map, a top-down picture of the maze repainted every frame and turned with the camera. A HUD
// button steps through five display modes. Activated after each level build, it takes its layout,
// font and map scale from the low-resolution setting and the maze of that moment.
class Hud : public engine::Element {
public:
    static constexpr engine::ClassId kClassId = 0x2860;
    static constexpr std::size_t kIconCount = kHudIcons.size();
    // The display modes: what Render draws.
    static constexpr std::uint32_t kMapOnly = 0;
    static constexpr std::uint32_t kPanelOnly = 1;
    static constexpr std::uint32_t kNothing = 2;
    static constexpr std::uint32_t kPanelAndMap = 3;
    static constexpr std::uint32_t kLastMode = 4;
    // The local player's virtual joystick button that steps the mode, and its click.
    static constexpr std::uint32_t kHudButton = 7;
    static constexpr const char* kClickSound = "HUDCLICK";
    // Error boxes of the pictures that cannot be loaded.
    static constexpr std::uint32_t kErrorBoxType = 0x10;

    // Reads the session's scores, goal and players and the grid's tiles and walls.
    Hud(const Maze& session, const CellGrid& grid);
    ~Hud() override;

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // Builds the display for the current maze: the map texture (once), the pictures and the font
    // of the layout, the map's colours and scale. Enters no engine list.
    void Activate() override;
    // Removes the map texture and releases the pictures.
    void Deactivate() override;
    void Restart() override { }
    void Suspend() override { }
    void ReleaseData() override { }
    void RestoreData() override { }
    // The HUD button: plays the click and steps the display mode.
    void Update() override;
    void Draw(engine::Raster*) override { }
    // Repaints the map texture from the grids.
    virtual void PaintMap(engine::Texture& texture);
    // Draws the panel and the mini-map of the display mode, the map over the panel.
    virtual void Render();

    // The camera and the local character; without one the map does not turn, shows the arrow
    // pointing to the next row and no icon is drawn.
    void SetFeed(const HudFeed* feed) { feed_ = feed; }
    // The local player's virtual joystick; without one the HUD button does nothing.
    void SetJoystick(engine::Input* joystick) { joystick_ = joystick; }

    const HudLayout& Layout() const { return *layout_; }
    engine::Object2D* Icon(std::size_t index) const { return icons_[index].get(); }
    const engine::Sprite2D& Marker(std::size_t colour) const { return markers_[colour]; }
    engine::Font* GetFont() const { return font_; }
    engine::Texture* GetMapTexture() const { return mapTexture_; }
    const MapColours& GetMapColours() const { return mapColours_; }
    // The maze as the map paints it now.
    MapPicture ReadMap() const;

    // The icon drawn for the carried power-up: the icon of the last carryable kind that the local
    // character was seen carrying when the icons were drawn (icon 0 until one was); nothing resets
    // it, so it is kept across runs.
    std::uint32_t carriedIcon = 0;
    std::uint32_t displayMode = kNothing;
    std::uint32_t mapScale = 5;
    std::uint32_t mapEdge = 1;

private:
    void BuildGadgets(const HudLayout& layout);
    void BuildIcons(const HudLayout& layout);
    void BuildMapColours();
    // The map texture when it can be painted: a PPM picture of at least 128 x 128; otherwise the
    // texture error is shown and none is kept.
    void LoadMapTexture();
    void DrawPanel();
    void DrawRows();
    void DrawIcons();
    void DrawMap();
    void DrawMapWithRasteriser(const std::array<platform::TLVertex, 4>& corners);
    void DrawMapWithDevice(const std::array<platform::TLVertex, 4>& corners);

    const Maze& session_;
    const CellGrid& grid_;
    const HudFeed* feed_ = nullptr;
    engine::Input* joystick_ = nullptr;
    const HudLayout* layout_ = &kHudLayoutNormal;
    std::array<std::unique_ptr<engine::Object2D>, kIconCount> icons_;
    engine::Sprite2D backdrop_;
    std::array<engine::Sprite2D, kPlayerColourCount> markers_;
    engine::Font* font_ = nullptr;
    MapColours mapColours_;
    engine::Texture* mapTexture_ = nullptr;
};

} // namespace game
