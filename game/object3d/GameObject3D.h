#pragma once

#include "engine/anim3d/Object3D.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

class GamePacket;

// The base of every 3D object that takes part in play: heroes, cheese, tiles, walls, effects and
// power-ups. It loads its model from its file name when activated and enters the scene's object
// table, places itself in game coordinates (z up; drawn at (x, z, -y)) and on maze cells, and keeps
// a player's position and heading in step across a network game with the object state message.
class GameObject3D : public engine::Object3D {
public:
    static constexpr engine::ClassId kClassId = 0x2801;
    static constexpr std::size_t kAnimationNameField = 32;
    // The object state message: 19 bytes, flag 1 when a computer player (a spool decoy) sends it.
    static constexpr std::uint16_t kStateLength = 19;
    static constexpr engine::ClassId kComputerPlayerClass = 0x2804;
    // One cell is 10 units; objects placed on a cell stand 4.5 units into it.
    static constexpr float kCellSize = 10.0f;
    static constexpr float kCellCentre = 4.5f;

    // What a state message left for this object: the sender and the shared buffer, and whether it
    // still waits to be applied.
    struct StatePacket {
        std::uint32_t senderId = 0;
        std::uint32_t receiverId = 0;
        std::uint8_t* buffer = nullptr;
        std::uint8_t pending = 0;
    };

    GameObject3D();
    // Leaves the world and the scene's object table.
    ~GameObject3D() override;

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    void ParseText(engine::File&) override { }
    void Load(engine::BinaryFile&) override { }
    void Save(engine::BinaryFile&) override { }
    // Model 0 and animation 0 from the object's file, loaded and chosen; the object enters the
    // scene's object table.
    void Activate() override;
    // The same, sharing the models, animations and snippets of an active object instead of reading
    // files.
    void ActivateAsCloneOf(const GameObject3D& source);
    void Deactivate() override;
    // Stores the game position; the 3D translation becomes (x, z, -y).
    void SetPosition(float x, float y, float z) override;

    // Enters or leaves the scene graph of the current scene; only objects in the world are drawn.
    void AddToWorld();
    void RemoveFromWorld();
    bool InWorld() const { return inWorld_; }
    // Stands on the reference point of the cell: column first (the y index), then row (x).
    void PlaceAtCell(std::uint32_t column, std::uint32_t row);
    // Keeps at most 31 characters of the name of the animation the object plays.
    void SetAnimationName(std::string_view name);
    std::string_view GetAnimationName() const { return animationName.data(); }
    // Switches the drawing of a part of model 0, and of everything below it, off or on.
    void HidePart(std::string_view name);
    void ShowPart(std::string_view name);

    // In a network game, sends the position and angles to every player without the guarantee.
    void SendObjectState();
    // Takes a state message from the shared packet and applies it.
    void ReceiveObjectState(GamePacket& packet);
    // Applies a pending state message once: the network target and the angles; the message is
    // then marked consumed (type 0) so a second application changes nothing.
    void ApplyObjectState();

    std::uint32_t networkId = 0;
    StatePacket statePacket;
    std::array<char, kAnimationNameField> animationName {};
    std::int32_t kind = 0;
    float networkTargetX = 0.0f;
    float networkTargetY = 0.0f;

private:
    void EnterObjectTable();

    bool inWorld_ = false;
};

// The next object id that an activation takes; it only grows while the program runs.
extern std::uint32_t NextObjectId;

} // namespace game
