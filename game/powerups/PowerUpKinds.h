#pragma once

#include "game/files/SoundKeys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// One kind of power-up: its class id, the class and object name, the kind code its object carries,
// its UV animation and the sound groups that the factory registers when it first makes one (each
// group when its own first key is missing).
struct PowerUpKind {
    std::uint16_t classId;
    const char* name;
    std::uint8_t kindCode;
    const char* uvAnimation;
    float uvRate; // frames a second
    std::array<std::span<const SoundFile>, 2> soundGroups {};
};

// The camera curse is made only outside local multiplayer.
inline constexpr std::uint16_t kCurseCamClass = 0x2834;

// Every class the power-up factory makes; every other class id makes nothing.
//
// To add a kind: add its row here, its code to kPowerUpCodes when mazes place it, its UV animation
// to the model set (tools/models/catalogue.py) and its sounds to SoundKeys.h. The test game_tables
// checks the maze generator's codes and the model set's UV animations against these tables.
inline constexpr PowerUpKind kPowerUpKinds[] = {
    { 0x2831, "PUSpeed", 49, "PUSpee.uva", 16.2f },
    { 0x2832, "PUStrength", 50, "PUStr.uva", 15.1f },
    { 0x2833, "PUColor", 55, "PUCCol.uva", 15.0f, { kColourCurseSounds } },
    { kCurseCamClass, "PUCurseCam", 53, "PUCCam.uva", 15.5f, { kCameraCurseSounds } },
    { 0x2836, "PUFreeze", 62, "PUFrz.uva", 15.0f, { kFreezeSounds, kUnfreezeSounds } },
    { 0x2841, "PUBreakWall", 59, "PUBreak.uva", 14.5f, { kBreakWallSounds } },
    { 0x2842, "PUBuildWall", 58, "PUBuild.uva", 15.3f, { kBuildWallSounds } },
    { 0x2843, "PUSlippery", 60, "PUOil.uva", 16.0f, { kSlipperySounds } },
    { 0x2844, "PUSticky", 61, "PUGlue.uva", 14.0f, { kStickySounds } },
    { 0x2845, "PUGrenade", 57, "PUGrenade.uva", 14.8f, { kGrenadeSounds } },
    { 0x2846, "PUZap", 51, "PUZap.uva", 16.5f, { kZapSounds } },
    { 0x2847, "PUSpool", 52, "PUSpool.uva", 17.2f, { kSpoolSounds } },
    { 0x2848, "PUBomb", 54, "PUBomb.uva", 15.7f },
};

// The codes of a maze source's code cells that place a power-up, with the class each asks the
// factory for. Several codes share a class, and "RND" asks for a class that makes nothing.
struct PowerUpCode {
    const char* code;
    std::uint16_t classId;
};

inline constexpr PowerUpCode kPowerUpCodes[] = {
    { "SSP", 0x2831 },
    { "SST", 0x2832 },
    { "GH", 0x2832 },
    { "INV", 0x2832 },
    { "BRW", 0x2841 },
    { "BUW", 0x2842 },
    { "OIL", 0x2843 },
    { "GOO", 0x2844 },
    { "SPL", 0x2847 },
    { "CC", kCurseCamClass },
    { "TBN", 0x2848 },
    { "TBF", 0x2848 },
    { "RND", 0x2835 },
    { "CLR", 0x2833 },
    { "FRZ", 0x2836 },
    { "TGR", 0x2845 },
    { "ZAP", 0x2846 },
};

// The kind the factory makes for a class id; null when it makes nothing.
constexpr const PowerUpKind* FindPowerUpKind(std::uint16_t classId)
{
    const auto* found = std::ranges::find(kPowerUpKinds, classId, &PowerUpKind::classId);
    return found == std::end(kPowerUpKinds) ? nullptr : found;
}

// The kind code of the kind of that class name ("PUFreeze"); 0 when there is no such kind.
constexpr std::uint8_t KindCodeOf(std::string_view name)
{
    const auto* found
        = std::ranges::find(kPowerUpKinds, name, [](const PowerUpKind& kind) { return std::string_view(kind.name); });
    return found == std::end(kPowerUpKinds) ? 0 : found->kindCode;
}

// The class a code cell asks for; 0 when the code places no power-up.
constexpr std::uint16_t PowerUpClassOfCode(std::string_view code)
{
    const auto* found = std::ranges::find(kPowerUpCodes, code, &PowerUpCode::code);
    return found == std::end(kPowerUpCodes) ? 0 : found->classId;
}

} // namespace game
