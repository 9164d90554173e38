/*
 * Draws the head-up display over a maze being played: a panel with goal figures, player rows and
 * power-up icons, and a map painted into a texture. Activate must come before Render, since it
 * chooses the layout and builds the pictures, font and colour tables that drawing uses. Update
 * only changes the display mode, and Render picks the parts to draw from it. For the map, the
 * session and grid are read into a MapPicture, painted into the texture, and shown as a turned
 * square by either the software rasteriser or the 3D device. Facts about the local character and
 * the camera come through the feed, which may be absent.
 */
#include "game/hud/Hud.h"

#include "engine/core/Base.h"
#include "engine/core/ErrorCode.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/Input.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Font.h"
#include "engine/render/PolygonClip.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/SoftwareRasteriser.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "engine/render/kaListFontSL.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Cel2D.h"
#include "engine/ui/Object2D.h"
#include "game/files/Theme.h"
#include "game/hud/HudFeed.h"
#include "game/hud/HudTexts.h"
#include "game/hud/MapSquare.h"
#include "game/maze/Maze.h"
#include "game/maze/SlotCharacter.h"
#include "game/world/CellGrid.h"
#include "game/world/CurrentTheme.h"
#include "game/world/Tile.h"
#include "platform/WinError.h"
#include "platform/draw/PictureFile.h"
#include "platform/draw/PpmReader.h"
#include "platform/fs/WholeFile.h"

#include <optional>
#include <string>

namespace game {
namespace {

// The key colour the map texture is added with: none.
constexpr std::uint32_t kNoKeyColour = 0xFFFFFFFF;
constexpr std::uint32_t kNumberField = 3;
constexpr const char* kPercentText = "%";

} // namespace

Hud::Hud(const Maze& session, const CellGrid& grid)
    : session_(session)
    , grid_(grid)
{
}

Hud::~Hud() = default;

bool Hud::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Element::IsKindOf(id);
}

engine::ClassId Hud::GetClassId() const
{
    return kClassId;
}

void Hud::Activate()
{
    // The texture comes first because BuildMapColours, called from BuildGadgets, asks it for its
    // pixel format. If an earlier load failed the pointer is still null, so each activation tries
    // again.
    if (!mapTexture_)
        LoadMapTexture();
    // The panel's drawing methods use this pointer without a test, so it has to be set before the
    // first Render.
    layout_ = &HudLayoutFor(engine::LowResolutionActive);
    BuildGadgets(*layout_);
    // A width for which the layout gives no scale leaves mapScale at its present value.
    if (const std::optional<std::uint32_t> scale = MapScaleFor(*layout_, session_.rules.width))
        mapScale = *scale;
}

void Hud::Deactivate()
{
    // The pointer is nulled after the texture is given back, so that the next Activate loads it
    // anew and DrawMap does nothing in the meantime.
    if (mapTexture_) {
        engine::TheTextureManager().RemoveTexture(mapTexture_);
        mapTexture_ = nullptr;
    }
    backdrop_.Deactivate();
    for (engine::Sprite2D& marker : markers_)
        marker.Deactivate();
    for (const auto& icon : icons_)
        if (icon)
            icon->Deactivate();
}

// Decodes the picture only to check it; the texture manager is then given the file name, not these
// pixels. On failure mapTexture_ stays null and the map is not drawn, while the panel still works.
void Hud::LoadMapTexture()
{
    const std::string path = engine::TextureFolder + kHudMapPicture;
    std::vector<std::uint8_t> bytes;
    platform::DecodedImage picture;
    // The painter writes the texture pixel by pixel and the texture coordinates assume 128 x 128
    // texels: a smaller picture, or one that is no pixmap, is refused rather than written past.
    const bool readable
        = platform::fs::ReadWholeFile(path, platform::kLargestPictureFile, bytes) == platform::winerror::kSuccess;
    if (!readable || platform::ReadPpm(bytes, picture) != platform::ImageStatus::Ok || picture.width < kMapTextureSide
        || picture.height < kMapTextureSide) {
        engine::ShowErrorCode(engine::kErrorTextureLoad, path);
        return;
    }
    mapTexture_ = engine::TheTextureManager().AddTexture(kHudMapPicture, kNoKeyColour);
}

void Hud::BuildGadgets(const HudLayout& layout)
{
    BuildIcons(layout);
    for (std::size_t colour = 0; colour < markers_.size(); ++colour) {
        // The index is the player's colour: DrawRows picks a marker by slot.colour, so the picture
        // table must keep that order.
        engine::Sprite2D& marker = markers_[colour];
        marker.raster.SetFileName(kHudMarkerPictures[colour]);
        marker.Activate();
        marker.raster.ShowError(kErrorBoxType, 0);
        marker.raster.flags = engine::Raster::kTransparent;
    }
    backdrop_.raster.SetFileName(kHudBackdropPicture);
    backdrop_.Activate();
    backdrop_.raster.ShowError(kErrorBoxType, 0);
    backdrop_.raster.flags = engine::Raster::kTransparent;
    backdrop_.position = { layout.backdrop.x, layout.backdrop.y };
    // Find may give null, in which case DrawPanel stops after the backdrop.
    font_ = engine::FontList().Find(layout.fontName);
    BuildMapColours();
}

// Each activation makes the icons anew, so that their frames stand at the layout's icon spot and
// a second activation does not add a second set of pictures.
void Hud::BuildIcons(const HudLayout& layout)
{
    for (std::size_t i = 0; i < kIconCount; ++i) {
        // The old icon is deactivated before its owner lets it go at the end of the loop body.
        if (icons_[i])
            icons_[i]->Deactivate();
        auto icon = std::make_unique<engine::Object2D>();
        const std::vector<std::string> pictures = HudIconPictures(kHudIcons[i]);
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            // An image and the frame that shows it share the number as their name, so the second
            // loop must count just as this one does: frame "1" shows image "1".
            const std::string name = std::to_string(k);
            if (engine::Cel2D* image = icon->AddImage(pictures[k].c_str(), name.c_str(), 0))
                image->flags |= engine::Raster::kTransparent;
        }
        engine::Anim2D* anim = icon->AddAnim("0", -1);
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            const std::string name = std::to_string(k);
            icon->AddFrame(*anim, name.c_str(), name.c_str(), layout.icon.x, layout.icon.y, k == 0 ? 1 : 0);
        }
        icon->SetAnim("0");
        icon->Activate();
        icons_[i] = std::move(icon);
    }
}

// The tables must hold colours in the format of the surface that PaintMap writes. The rasteriser's
// is palette indices; otherwise the texture itself is asked, and the display's format decides only
// when there is no texture.
void Hud::BuildMapColours()
{
    const bool rasteriser = engine::TheDisplayOptions.renderMode == engine::kRenderRasteriser;
    MapColourChoice choice;
    if (rasteriser)
        choice.format = MapFormat::PaletteIndex;
    else if (mapTexture_ ? mapTexture_->IsRGB555() : engine::PixelFormatCode == engine::kPixelFormatRgb555)
        choice.format = MapFormat::Rgb555;
    else
        choice.format = MapFormat::Rgb565;
    choice.lowResolution = engine::LowResolutionActive;
    choice.rasteriser = rasteriser;
    // Without a current theme the colours are those that Theme::Clear sets. They are taken over at
    // activation, so a theme set later does not change these tables by itself.
    choice.theme = CurrentTheme ? CurrentTheme->colours : Theme().colours;
    mapColours_ = BuildMapColourTables(choice);
}

void Hud::Update()
{
    // Without a joystick object the mode stays as it is.
    if (!joystick_ || !joystick_->WasPressed(kHudButton))
        return;
    engine::SoundManager().PlaySound(kClickSound, 0, true, true);
    // Steps to the next mode, and from kLastMode back to 0.
    displayMode = displayMode + 1 > kLastMode ? 0 : displayMode + 1;
}

// kPanelAndMap passes both tests, and the map then comes second and covers the panel where they
// overlap. A mode that matches none of the three draws nothing.
void Hud::Render()
{
    if (displayMode == kPanelOnly || displayMode == kPanelAndMap)
        DrawPanel();
    if (displayMode == kMapOnly || displayMode == kPanelAndMap)
        DrawMap();
}

void Hud::DrawPanel()
{
    backdrop_.Render();
    // DrawRows uses font_ without testing it and relies on this return. The icons need no font but
    // are left out here too.
    if (!font_)
        return;
    const std::uint32_t goal = session_.rules.goalFlags;
    // kGoalBoth passes this test and the one below, so such a maze shows both the time left and
    // the share to reach.
    if (goal & (Maze::kGoalTime | Maze::kGoalBoth)) {
        const std::string text = TimeLeftText(session_.clock.SecondsLeft());
        font_->DrawString(layout_->timeLeft.x, layout_->timeLeft.y, text, 0, nullptr);
    }
    if (goal & (Maze::kGoalShare | Maze::kGoalBoth)) {
        const std::string text = GoalShareText(session_.rules.share);
        font_->DrawString(layout_->goalShare.x, layout_->goalShare.y, text, 0, nullptr);
    }
    DrawRows();
    DrawIcons();
}

void Hud::DrawRows()
{
    const std::uint32_t goal = session_.rules.goalFlags;
    // Limited to the slots that exist, so that a larger player count cannot index past the array.
    const std::uint32_t rows = std::min<std::uint32_t>(session_.players.playerCount, Maze::kMaxSlots);
    for (std::uint32_t i = 0; i < rows; ++i) {
        const PlayerSlot& slot = session_.players.slots[i];
        // There is one sprite for each colour, not for each row: it is moved to the row and drawn
        // at once, so two rows of one colour can share it. A colour without a marker still gets
        // its figures.
        if (slot.colour < markers_.size()) {
            engine::Sprite2D& marker = markers_[slot.colour];
            const HudPoint at = layout_->Marker(i);
            marker.position = { at.x, at.y };
            marker.Render();
        }
        // The cheese goal takes precedence: if its bit is set along with others, the row shows
        // seconds and no percentage.
        if (goal & Maze::kGoalCheese) {
            const HudPoint at = layout_->CheeseSeconds(i);
            font_->DrawNumber(at.x, at.y, static_cast<std::int32_t>(slot.cheeseTime), kNumberField, 0, 0, nullptr);
        } else if (goal & (Maze::kGoalTime | Maze::kGoalShare | Maze::kGoalBoth)) {
            const HudPoint share = layout_->Share(i);
            font_->DrawNumber(
                share.x, share.y, SharePercent(slot.score, session_.rules.cellCount), kNumberField, 0, 0, nullptr);
            const HudPoint percent = layout_->Percent(i);
            font_->DrawString(percent.x, percent.y, kPercentText, 0, nullptr);
        }
    }
}

void Hud::DrawIcons()
{
    // A local slot outside the array is turned away here, before it is used as an index below.
    if (session_.players.localSlot >= Maze::kMaxSlots || !feed_)
        return;
    const SlotCharacter* character = session_.players.slots[session_.players.localSlot].character;
    if (!character)
        return;
    // Tests the index as well as the pointer, because carriedIcon is a stored value that this
    // method does not otherwise check.
    const auto draw = [this](std::size_t index) {
        if (index < kIconCount && icons_[index])
            icons_[index]->Draw(nullptr);
    };
    if (const std::uint16_t carried = feed_->CarriedClass(*character)) {
        // A carryable kind shows its own icon, kept from then on; icon 0 stands in until one did.
        if (const std::optional<std::uint32_t> icon = CarriedIconOf(carried))
            carriedIcon = *icon;
        draw(carriedIcon);
    }
    // Later icons cover earlier ones at the one icon spot.
    constexpr std::size_t kEffectOrder[]
        = { kSpeedIcon, kStrengthIcon, kColourCurseIcon, kCameraCurseIcon, kFreezeIcon };
    // With speed and freeze both held, speed is drawn first and freeze on top of it.
    for (const std::size_t icon : kEffectOrder)
        if (feed_->HoldsPowerUp(*character, kHudIcons[icon].classId))
            draw(icon);
}

// Takes a copy of what the map needs, so that the painting works on plain values and not on tiles
// and walls.
MapPicture Hud::ReadMap() const
{
    MapPicture picture;
    // The smaller of the two sizes keeps the cell count within the grid's, and the loop's second
    // condition keeps it within the picture's array.
    picture.width = std::min(session_.rules.width, grid_.Width());
    picture.height = std::min(session_.rules.height, grid_.Height());
    for (std::uint32_t i = 0; i < picture.width * picture.height && i < MapPicture::kMaxCells; ++i) {
        MapCell& cell = picture.cells[i];
        if (const Tile* tile = grid_.TileAt(i)) {
            // Limited before it is narrowed to a byte: an owner of 256 narrowed first would become
            // colour 0, while this way it becomes kNeutralColour.
            cell.owner = static_cast<std::uint8_t>(std::min<std::uint32_t>(tile->GetOwnerColor(), kNeutralColour));
            cell.item = tile->GetItem() != nullptr;
        }
        // Walls are read outside the test for a tile, so a cell without one still shows its walls.
        cell.wallA = grid_.WallAAt(i) != nullptr;
        cell.wallB = grid_.WallBAt(i) != nullptr;
    }
    if (session_.players.localSlot < Maze::kMaxSlots)
        if (const SlotCharacter* character = session_.players.slots[session_.players.localSlot].character) {
            picture.player = { character->GetColumn(), character->GetRow() };
            picture.heading = feed_ ? feed_->HeadingOf(*character) : 0;
        }
    return picture;
}

void Hud::PaintMap(engine::Texture& texture)
{
    // Read before the lock, so that the texture is held only while pixels are written.
    const MapPicture picture = ReadMap();
    const auto& surface = texture.Surface();
    platform::LockedSurface locked;
    if (!surface || !texture.Lock(locked))
        return;
    const MapTarget target { locked.bits, locked.pitch, surface->Format().bitsPerPixel, surface->Width(),
        surface->Height() };
    PaintMapPixels(target, picture, mapColours_, mapScale, mapEdge);
    // The pixels have to be finished and released before the texture is sent to the device.
    texture.Unlock();
    texture.LoadToDevice();
}

void Hud::DrawMap()
{
    // These sides use the same scale and edge that PaintMap paints with. If the two differed, the
    // square would show too much or too little of the texture.
    const std::uint32_t shownWidth = MapShownSide(session_.rules.width, mapScale, mapEdge);
    const std::uint32_t shownHeight = MapShownSide(session_.rules.height, mapScale, mapEdge);
    if (!mapTexture_ || !mapTexture_->Surface())
        return;
    // Painted anew for each drawing, so moved players, changed owners and taken items show at
    // once.
    PaintMap(*mapTexture_);
    const engine::Screen& screen = engine::TheScreen();
    const bool rasteriser = engine::TheDisplayOptions.renderMode == engine::kRenderRasteriser;
    const float side = MapSquareSide(screen.width, rasteriser, shownWidth);
    // Without a feed the map is drawn for camera heading 0.
    const auto corners = MapCorners(screen.width, side, feed_ ? feed_->CameraHeading() : 0.0, shownWidth, shownHeight);
    if (rasteriser)
        DrawMapWithRasteriser(corners);
    else
        DrawMapWithDevice(corners);
}

void Hud::DrawMapWithRasteriser(const std::array<platform::TLVertex, 4>& corners)
{
    engine::Screen& screen = engine::TheScreen();
    const engine::TextureImage image = mapTexture_->Image();
    std::uint8_t* bits = screen.LockBackBuffer();
    // No lock was obtained, so there is nothing to unlock on this way out.
    if (!bits)
        return;
    // The pitch is read after locking, as it describes the buffer that is now locked.
    const engine::RasterTarget target { bits, screen.LockDescription().pitch, screen.width, screen.height };
    // The limits are the last row and column, not the size: a screen of 640 x 480 gives 479 and
    // 639.
    const engine::ClipRect clip { 0.0f, static_cast<float>(screen.height - 1), static_cast<float>(screen.width - 1),
        0.0f };
    // The square is cut along the diagonal from corner 0 to corner 2.
    for (const auto& [a, b, c] : { std::array { 0, 1, 2 }, std::array { 0, 2, 3 } }) {
        const engine::PipelineVertex triangle[3] = { corners[a], corners[b], corners[c] };
        engine::PipelineVertex clipped[engine::kMaxClipOutput];
        const std::size_t count = engine::ClipPolygonTextured(clip, clipped, triangle, 3);
        // Cutting a triangle at the four screen edges can leave up to seven corners, or none when
        // it lies outside; fewer than three enclose no area to fill.
        if (count >= 3)
            engine::FillPolygonTexturedZ(target, clipped, count, image);
    }
    screen.UnlockBackBuffer();
}

void Hud::DrawMapWithDevice(const std::array<platform::TLVertex, 4>& corners)
{
    platform::Device3D* device = engine::TheDevice();
    if (!device)
        return;
    using platform::RenderState;
    device->BeginScene();
    std::uint32_t magnify = 0;
    std::uint32_t minify = 0;
    std::uint32_t cull = 0;
    // The filters and the culling belong to whatever else uses the device, so they are read here
    // and put back after the two triangles.
    device->GetRenderState(RenderState::TextureMag, magnify);
    device->GetRenderState(RenderState::TextureMin, minify);
    device->GetRenderState(RenderState::CullMode, cull);
    device->SetRenderState(RenderState::TextureMag, platform::filter::kLinear);
    device->SetRenderState(RenderState::TextureMin, platform::filter::kLinear);
    // The square's corners run clockwise on the screen, which the scene's culling would drop.
    device->SetRenderState(RenderState::CullMode, platform::cull::kNone);
    device->SetRenderState(RenderState::TextureHandle, mapTexture_->Handle());
    // The same split as in the rasteriser's path, so both show the same square.
    const platform::TLVertex first[3] = { corners[0], corners[1], corners[2] };
    const platform::TLVertex second[3] = { corners[0], corners[2], corners[3] };
    device->DrawPrimitive(platform::PrimitiveType::TriangleList, std::span<const platform::TLVertex>(first));
    device->DrawPrimitive(platform::PrimitiveType::TriangleList, std::span<const platform::TLVertex>(second));
    device->SetRenderState(RenderState::TextureMag, magnify);
    device->SetRenderState(RenderState::TextureMin, minify);
    device->SetRenderState(RenderState::CullMode, cull);
    device->EndScene();
}

} // namespace game
