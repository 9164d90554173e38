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

// The power-up classes, the only place their ids are written; the rows below give each its
// name, kind code, look and sounds. The camera curse is made only outside local multiplayer, and
// "RND" cells ask for kRandomClass, which no row makes.
inline constexpr std::uint16_t kSpeedClass = 0x2831;
inline constexpr std::uint16_t kStrengthClass = 0x2832;
inline constexpr std::uint16_t kColourCurseClass = 0x2833;
inline constexpr std::uint16_t kCurseCamClass = 0x2834;
inline constexpr std::uint16_t kRandomClass = 0x2835;
inline constexpr std::uint16_t kFreezeClass = 0x2836;
inline constexpr std::uint16_t kBreakWallClass = 0x2841;
inline constexpr std::uint16_t kBuildWallClass = 0x2842;
inline constexpr std::uint16_t kSlipperyClass = 0x2843;
inline constexpr std::uint16_t kStickyClass = 0x2844;
inline constexpr std::uint16_t kGrenadeClass = 0x2845;
inline constexpr std::uint16_t kZapClass = 0x2846;
inline constexpr std::uint16_t kSpoolClass = 0x2847;
inline constexpr std::uint16_t kBombClass = 0x2848;

// Every class the power-up factory makes; every other class id makes nothing.
//
// To add a kind: add its class id above and its row here, its maker to PowerUpFactory.cpp (the
// build fails on a row without one), its code to kPowerUpCodes when mazes place it, its UV
// animation to the model set (tools/models/catalogue.py) and its sounds to SoundKeys.h. The test
// game_tables checks the maze generator's codes and the model set's UV animations against these
// tables, and that no other program source writes a class id or a kind code.
inline constexpr PowerUpKind kPowerUpKinds[] = {
    { kSpeedClass, "PUSpeed", 49, "PUSpee.uva", 16.2f },
    { kStrengthClass, "PUStrength", 50, "PUStr.uva", 15.1f },
    { kColourCurseClass, "PUColor", 55, "PUCCol.uva", 15.0f, { kColourCurseSounds } },
    { kCurseCamClass, "PUCurseCam", 53, "PUCCam.uva", 15.5f, { kCameraCurseSounds } },
    { kFreezeClass, "PUFreeze", 62, "PUFrz.uva", 15.0f, { kFreezeSounds, kUnfreezeSounds } },
    { kBreakWallClass, "PUBreakWall", 59, "PUBreak.uva", 14.5f, { kBreakWallSounds } },
    { kBuildWallClass, "PUBuildWall", 58, "PUBuild.uva", 15.3f, { kBuildWallSounds } },
    { kSlipperyClass, "PUSlippery", 60, "PUOil.uva", 16.0f, { kSlipperySounds } },
    { kStickyClass, "PUSticky", 61, "PUGlue.uva", 14.0f, { kStickySounds } },
    { kGrenadeClass, "PUGrenade", 57, "PUGrenade.uva", 14.8f, { kGrenadeSounds } },
    { kZapClass, "PUZap", 51, "PUZap.uva", 16.5f, { kZapSounds } },
    { kSpoolClass, "PUSpool", 52, "PUSpool.uva", 17.2f, { kSpoolSounds } },
    { kBombClass, "PUBomb", 54, "PUBomb.uva", 15.7f },
};

// The codes of a maze source's code cells that place a power-up, with the class each asks the
// factory for. Several codes share a class, and "RND" asks for a class that makes nothing.
struct PowerUpCode {
    const char* code;
    std::uint16_t classId;
};

inline constexpr PowerUpCode kPowerUpCodes[] = {
    { "SSP", kSpeedClass },
    { "SST", kStrengthClass },
    { "GH", kStrengthClass },
    { "INV", kStrengthClass },
    { "BRW", kBreakWallClass },
    { "BUW", kBuildWallClass },
    { "OIL", kSlipperyClass },
    { "GOO", kStickyClass },
    { "SPL", kSpoolClass },
    { "CC", kCurseCamClass },
    { "TBN", kBombClass },
    { "TBF", kBombClass },
    { "RND", kRandomClass },
    { "CLR", kColourCurseClass },
    { "FRZ", kFreezeClass },
    { "TGR", kGrenadeClass },
    { "ZAP", kZapClass },
};

// The kind the factory makes for a class id; null when it makes nothing.
constexpr const PowerUpKind* FindPowerUpKind(std::uint16_t classId)
{
    const auto* found = std::ranges::find(kPowerUpKinds, classId, &PowerUpKind::classId);
    return found == std::end(kPowerUpKinds) ? nullptr : found;
}

// The kind code that the objects of a class carry; 0 for a class the factory does not make.
constexpr std::uint8_t KindCodeOf(std::uint16_t classId)
{
    const PowerUpKind* kind = FindPowerUpKind(classId);
    return kind ? kind->kindCode : 0;
}

// The class a code cell asks for; 0 when the code places no power-up.
constexpr std::uint16_t PowerUpClassOfCode(std::string_view code)
{
    const auto* found = std::ranges::find(kPowerUpCodes, code, &PowerUpCode::code);
    return found == std::end(kPowerUpCodes) ? 0 : found->classId;
}

} // namespace game
