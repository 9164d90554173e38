#pragma once

#include "game/object3d/ObjectRGB.h"

#include <memory>

namespace game {

// The floor piece of one maze cell: it shows the colour of the player who claimed it last, plays
// "TILE" when it changes hands (at most once every 15 frames), carries the item lying on the cell
// and shows a slippery or sticky overlay when its floor kind says so.
class Tile : public ObjectRGB {
public:
    static constexpr engine::ClassId kClassId = 0x2820;
    static constexpr std::int32_t kPlain = 16;
    static constexpr std::int32_t kSlippery = 21;
    static constexpr std::int32_t kSticky = 22;
    static constexpr std::uint32_t kSoundCoolDown = 15;
    static constexpr const char* kClaimSound = "TILE";
    // A temporary overlay goes after this long.
    static constexpr std::uint32_t kOverlayLifeMs = 20000;
    static constexpr std::int32_t kNoOverlayTime = -1;
    static constexpr float kOverlayRaise = 0.1f;

    Tile() { Init(); }
    ~Tile() override;

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // The coloured object's activation, then the overlay of the floor kind, kept for the maze.
    void Activate() override;
    // Deletes the item and the overlay, then the game object's deactivation.
    void Deactivate() override;
    // The fade step, the sound cool-down, the end of a temporary overlay and the item's update.
    void Update() override;
    // Plain floor, no item or overlay, the neutral colour; the bounds around the tile's position.
    virtual void Init();

    void SetKind(std::int32_t floorKind) { kind = floorKind; }
    // Puts on or takes off the overlay of the floor kind; nothing while no model is loaded.
    void UpdateOverlay();
    // Starts fading to the colour when it is another one, playing "TILE" unless it played lately.
    void SetOwnerColor(std::uint32_t colour);
    std::uint32_t GetOwnerColor() const { return colourIndex; }

    GameObject3D* GetItem() const { return item_.get(); }
    std::unique_ptr<GameObject3D> TakeItem() { return std::move(item_); }
    // Lays the item on the tile (in the world, at the tile's position) and answers the one before.
    std::unique_ptr<GameObject3D> SetItem(std::unique_ptr<GameObject3D> item);
    Tile* GetOverlay() const { return overlay_.get(); }

    std::uint32_t soundCoolDown = 0;
    std::int32_t overlayTime = kNoOverlayTime;

private:
    void RemoveOverlay();

    std::unique_ptr<GameObject3D> item_;
    std::unique_ptr<Tile> overlay_;
};

} // namespace game
