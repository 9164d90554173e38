/*
 * Runs one floor tile: its colour fade, claim sound, item and overlay, the last being a second
 * Tile cloned from this one. The floor kind drives the overlay: UpdateOverlay reads it, and Update
 * sets it back to plain once the overlay's time is up.
 */
#include "game/world/Tile.h"

#include "engine/render/TextureManager.h"
#include "engine/sound/SoundMgr.h"
#include "game/files/Theme.h"
#include "game/object3d/GameClock.h"
#include "game/world/CurrentTheme.h"

#include <cmath>
#include <string>

namespace game {
namespace {

// Half the width of a tile's bounds.
constexpr std::int32_t kTileBoundsHalf = 4;
constexpr std::uint32_t kOverlayKey = 0;

std::string OverlayTexture(std::int32_t floorKind)
{
    if (!CurrentTheme)
        return {};
    return std::string(
        Text(floorKind == Tile::kSlippery ? CurrentTheme->slipperyOverlay : CurrentTheme->stickyOverlay));
}

} // namespace

Tile::~Tile() = default;

bool Tile::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || ObjectRGB::IsKindOf(id);
}

engine::ClassId Tile::GetClassId() const
{
    return kClassId;
}

void Tile::Init()
{
    kind = kPlain;
    const auto x = static_cast<std::int32_t>(position[0]);
    const auto y = static_cast<std::int32_t>(position[1]);
    bounds = { x - kTileBoundsHalf, y - kTileBoundsHalf, x + kTileBoundsHalf, y + kTileBoundsHalf };
    item_.reset();
    overlay_.reset();
    soundCoolDown = 0;
    overlayTime = kNoOverlayTime;
    SetColour(kNeutralColour);
}

void Tile::Activate()
{
    // Saved across the base activation so that the kind chosen beforehand decides the overlay.
    const std::int32_t floorKind = kind;
    ObjectRGB::Activate();
    kind = floorKind;
    UpdateOverlay();
    // Must follow UpdateOverlay, which stamps the current time; clearing the stamp makes this
    // overlay permanent.
    overlayTime = kNoOverlayTime;
}

void Tile::Deactivate()
{
    item_.reset();
    overlay_.reset();
    GameObject3D::Deactivate();
}

void Tile::SetOwnerColor(std::uint32_t colour)
{
    // A repeated claim by the same colour neither restarts the fade nor plays the sound. During
    // the cool-down a new colour still fades in, silently.
    if (colour >= kColourCount || colour == colourIndex)
        return;
    FadeToColour(colour);
    if (soundCoolDown == 0) {
        engine::SoundManager().PlaySound(kClaimSound, 0, true, true);
        soundCoolDown = kSoundCoolDown;
    }
}

std::unique_ptr<GameObject3D> Tile::SetItem(std::unique_ptr<GameObject3D> item)
{
    // Taken out first so that the old item is handed back, not deleted; a null item simply empties
    // the tile.
    std::unique_ptr<GameObject3D> previous = std::move(item_);
    if (item) {
        item->AddToWorld();
        item->SetPosition(position[0], position[1], position[2]);
    }
    item_ = std::move(item);
    return previous;
}

void Tile::UpdateOverlay()
{
    if (!GetModel(0))
        return;
    if (kind != kSlippery && kind != kSticky) {
        if (overlayTime >= 0) {
            overlayTime = kNoOverlayTime;
            RemoveOverlay();
        }
        return;
    }
    const std::string name = OverlayTexture(kind);
    engine::Texture* texture = name.empty() ? nullptr : engine::TheTextureManager().AddTexture(name.c_str(), 0);
    // Stamped on each call, so renewing the kind restarts the 20 seconds while the existing
    // overlay is reused.
    overlayTime = static_cast<std::int32_t>(GameClockNow());
    if (!overlay_) {
        overlay_ = std::make_unique<Tile>();
        overlay_->SetFileName(std::string(GetFileName()).c_str());
        overlay_->SetDescription(GetDescription().value_or(std::string()).c_str());
        overlay_->ActivateAsCloneOf(*this);
        // The clone gets a plain kind and no time, so it carries no overlay of its own.
        overlay_->kind = kPlain;
        overlay_->AddToWorld();
        overlay_->overlayTime = kNoOverlayTime;
    }
    // Raised a little so that it does not share a plane with the floor beneath.
    overlay_->SetPosition(position[0], position[1], position[2] + kOverlayRaise);
    if (texture)
        overlay_->SetTexture(0, kAllParts, texture);
    overlay_->SetKeyColor(0, kAllParts, kOverlayKey);
    overlay_->SetAmbientAndEmissive(1.0f, 1.0f, 1.0f);
}

void Tile::RemoveOverlay()
{
    if (!overlay_)
        return;
    if (overlay_->GetModel(0))
        overlay_->SetTexture(0, kAllParts, nullptr);
    overlay_.reset();
}

void Tile::Update()
{
    ObjectRGB::Update();
    if (soundCoolDown > 0)
        --soundCoolDown;
    // The test for a negative time spares permanent overlays. The kind must turn plain before the
    // call, since UpdateOverlay removes the overlay only for a kind that has none.
    if (overlayTime >= 0 && GameClockNow() - static_cast<std::uint32_t>(overlayTime) > kOverlayLifeMs) {
        kind = kPlain;
        UpdateOverlay();
    }
    if (item_) {
        item_->Update();
        item_->AdvanceAnimation();
    }
}

} // namespace game
