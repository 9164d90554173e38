/*
 * Ties an object's life to the scene and to the network game. Activation loads or shares the model
 * and takes an object id; entering the scene graph is a separate step, and deactivation or
 * destruction undoes it. Positions are kept in game coordinates and converted only for the 3D
 * translation. State messages travel through the shared game packet: one side writes position and
 * angles, the other stores a target and turns the object.
 */
#include "game/object3d/GameObject3D.h"

#include "engine/core/GlobalState.h"
#include "engine/render/Scene.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "platform/bytes/LittleEndian.h"

#include <bit>
#include <cmath>

namespace game {

std::uint32_t NextObjectId = 0;

namespace {

[[maybe_unused]] const bool kNextObjectIdRegistered = engine::globals::RegisterValue("NextObjectId", NextObjectId);

// Offsets of the object state message's body.
constexpr std::size_t kStateX = 4;
constexpr std::size_t kStateY = 8;
constexpr std::size_t kStateZ = 12;
// The receiver reads three angle bytes, at 16, 17 and 18, which end the 19-byte message.
constexpr std::size_t kStateAngles = 16;

constexpr auto kObjectStateType = static_cast<std::uint8_t>(MessageKind::ObjectState);

// Sends the float's exact bit pattern in little-endian order, so the receiver gets back the
// identical value.
void StoreStateFloat(std::uint8_t* p, float value)
{
    platform::StoreLE32(p, std::bit_cast<std::uint32_t>(value));
}

float LoadStateFloat(const std::uint8_t* p)
{
    return std::bit_cast<float>(platform::LoadLE32(p));
}

} // namespace

GameObject3D::GameObject3D() = default;

GameObject3D::~GameObject3D()
{
    // The scene was given a pointer to Root(), so it is withdrawn before the base destructor runs;
    // after Deactivate this does nothing.
    RemoveFromWorld();
    if (engine::TheScene)
        engine::TheScene->UnregisterObject(this);
}

bool GameObject3D::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Object3D::IsKindOf(id);
}

engine::ClassId GameObject3D::GetClassId() const
{
    return kClassId;
}

void GameObject3D::Activate()
{
    const std::string file(GetFileName());
    AddModel(0, file.c_str());
    AddAnimation(0, file.c_str());
    Object3D::Activate();
    SelectModel(0, 0);
    EnterObjectTable();
}

void GameObject3D::ActivateAsCloneOf(const GameObject3D& source)
{
    const std::string file(GetFileName());
    AddModel(0, file.c_str());
    AddAnimation(0, file.c_str());
    // Stands in for the Object3D::Activate() call of the normal path; the steps around it are the
    // same.
    CloneFrom(source);
    SelectModel(0, 0);
    EnterObjectTable();
}

void GameObject3D::EnterObjectTable()
{
    if (engine::TheScene)
        engine::TheScene->RegisterObjectId(this, NextObjectId);
    // Counts even without a scene, and activating an object again takes a fresh id.
    ++NextObjectId;
}

void GameObject3D::Deactivate()
{
    RemoveFromWorld();
    Object3D::Deactivate();
}

void GameObject3D::SetPosition(float x, float y, float z)
{
    Object3D::SetPosition(x, y, z);
    // Cell column 3, row 2 is game position (24.5, 34.5, 0) and is drawn at (24.5, 0, -34.5).
    SetTranslation(x, z, -y);
}

void GameObject3D::AddToWorld()
{
    if (inWorld_ || !engine::TheScene)
        return;
    engine::TheScene->AddObject(&Root());
    inWorld_ = true;
}

void GameObject3D::RemoveFromWorld()
{
    if (!inWorld_)
        return;
    if (engine::TheScene)
        engine::TheScene->RemoveObject(&Root(), nullptr);
    // Cleared even when the scene is already gone, so the object can enter a later one.
    inWorld_ = false;
}

void GameObject3D::PlaceAtCell(std::uint32_t column, std::uint32_t row)
{
    SetPosition(
        kCellSize * static_cast<float>(row) + kCellCentre, kCellSize * static_cast<float>(column) + kCellCentre, 0.0f);
}

void GameObject3D::SetAnimationName(std::string_view name)
{
    animationName.fill('\0');
    // Copies at most 31 characters over a zeroed field, so the last byte stays 0 and
    // GetAnimationName finds an end.
    name.substr(0, animationName.size() - 1).copy(animationName.data(), animationName.size() - 1);
}

void GameObject3D::HidePart(std::string_view name)
{
    GetPartHierarchy(0, name, false);
}

void GameObject3D::ShowPart(std::string_view name)
{
    GetPartHierarchy(0, name, true);
}

void GameObject3D::SendObjectState()
{
    if (!NetworkedGame)
        return;
    std::uint8_t* message = TheGamePacket.Buffer();
    const std::uint8_t flag = GetClassId() == kComputerPlayerClass ? 1 : 0;
    PacketHeader { kObjectStateType, flag, kStateLength }.Write(message);
    StoreStateFloat(message + kStateX, position[0]);
    StoreStateFloat(message + kStateY, position[1]);
    StoreStateFloat(message + kStateZ, position[2]);
    for (std::size_t i = 0; i < angles.size(); ++i)
        message[kStateAngles + i] = angles[i];
    TheGamePacket.SendToAll(false);
}

void GameObject3D::ReceiveObjectState(GamePacket& packet)
{
    statePacket.senderId = packet.GetSenderId();
    statePacket.receiverId = packet.GetReceiverId();
    // Points into the packet's own buffer without copying, so the state must be applied before
    // another message is written there.
    statePacket.buffer = packet.Buffer();
    statePacket.pending = 1;
    ApplyObjectState();
}

void GameObject3D::ApplyObjectState()
{
    // Outside a network game a pending message is left pending, not discarded.
    if (!NetworkedGame || !statePacket.pending || !statePacket.buffer)
        return;
    std::uint8_t* message = statePacket.buffer;
    if (message[0] == kObjectStateType) {
        // Only x and y become the target; the z that was sent is not read, and the position itself
        // is not changed here.
        networkTargetX = LoadStateFloat(message + kStateX);
        networkTargetY = LoadStateFloat(message + kStateY);
        SetAngles(message[kStateAngles], message[kStateAngles + 1], message[kStateAngles + 2]);
        PacketHeader::WriteTypeAndLength(message, kObjectStateType, kStateLength);
    }
    // Done for a message of another type too, so it is dropped without effect.
    message[0] = 0;
    statePacket.pending = 0;
}

} // namespace game
