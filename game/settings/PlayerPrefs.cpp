/*
 * Keeps a player's hero, colour and last completed maze in a binary file named after that player.
 * Load and Save handle the body in the same field order, while LoadFile and SaveFile look up the
 * current player name at the time of the call and wrap them with opening, replacing and error
 * handling. LoadFile ends with the stored values or with the defaults freshly written.
 */
#include "game/settings/PlayerPrefs.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalState.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/ProgramGlobals.h"
#include "game/files/DamagedFile.h"
#include "game/files/FileNames.h"
#include "game/files/ReplaceFile.h"
#include "game/settings/GamePrefs.h"

#include <cstdlib>

namespace game {
namespace {

const char* const kKeywords[] = { "CHARACTER", "COLOR", "LAST_MAZE_COMPLETED", nullptr };

} // namespace

PlayerPrefs& PlayerPreferences()
{
    static PlayerPrefs prefs;
    return prefs;
}

namespace {
[[maybe_unused]] const bool kPlayerPrefsRegistered
    = engine::globals::RegisterAccessedObject("PlayerPreferences()::prefs", PlayerPreferences);
} // namespace

void PlayerPrefs::SetDefaults()
{
    character = kKluft;
    colour = 0;
    lastMazeCompleted = 0;
}

std::string PlayerPrefs::FileNameFor(std::string_view playerName)
{
    return SaveFileBase(playerName, kMaxNameLength) + ".dat";
}

void PlayerPrefs::ParseText(engine::File& file)
{
    int index = engine::KeywordTable::kNoMatch;
    // The index follows kKeywords: 0 is CHARACTER, 1 is COLOR and 2 is LAST_MAZE_COMPLETED.
    if (!engine::KeywordTable(kKeywords).Read(file, index) || index > 2)
        return;
    std::string rest;
    file.ReadLine(rest, 1024, true);
    // Text that does not start with a number gives 0.
    const auto value = static_cast<std::uint32_t>(std::strtoul(rest.c_str(), nullptr, 10));
    switch (index) {
    case 0:
        character = static_cast<std::uint8_t>(value);
        break;
    case 1:
        colour = static_cast<std::uint8_t>(value);
        break;
    default:
        lastMazeCompleted = value;
        break;
    }
}

void PlayerPrefs::Load(engine::BinaryFile& file)
{
    // The values go into locals first, so a short or refused body leaves the object as it was.
    const std::uint8_t readCharacter = file.GetU8();
    const std::uint8_t readColour = file.GetU8();
    const std::uint32_t readLast = file.GetU32();
    if (file.HasError())
        return;
    if ((readCharacter != kZorby && readCharacter != kKluft) || readColour > kMaxColour) {
        file.SetError(engine::kErrorFileInvalid);
        return;
    }
    character = readCharacter;
    colour = readColour;
    lastMazeCompleted = readLast;
}

void PlayerPrefs::Save(engine::BinaryFile& file) const
{
    file.PutU8(character);
    file.PutU8(colour);
    file.PutU32(lastMazeCompleted);
}

void PlayerPrefs::LoadFile()
{
    // Loading and saving use one name rule, so a long name never reads one player's file and
    // writes another's.
    const std::string name = FileNameFor(GamePreferences().GetPlayerName());
    const char* folder = engine::SavesFolder.c_str();
    const auto startAfresh = [&] {
        SetDefaults();
        // The defaults must be set before this write, because Save takes the current fields.
        engine::BinaryFile created;
        WriteReplacing(created, folder, name.c_str(), kTitle, [this](engine::BinaryFile& out) { Save(out); });
        created.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    };
    engine::BinaryFile file;
    if (file.Open(folder, name.c_str()) && !file.HasError()) {
        // A body that Load refuses falls through to the damaged-file path below, as does an open
        // that fails for a reason other than a missing file.
        Load(file);
        if (!file.HasError()) {
            file.Close();
            return;
        }
    } else if (IsMissingFileError(file.GetError())) {
        // A new player.
        file.ClearError();
        startAfresh();
        return;
    }
    // A file that cannot be read would lock the player out under this name: it is kept under
    // another name, the player is told once and starts from the defaults.
    SetAsideDamaged(file, folder, name.c_str());
    // Must follow the move of the damaged file: it writes under the same name and would otherwise
    // replace the file that is to be kept.
    startAfresh();
}

bool PlayerPrefs::SaveFile() const
{
    const std::string name = FileNameFor(GamePreferences().GetPlayerName());
    engine::BinaryFile file;
    return WriteReplacing(
        file, engine::SavesFolder.c_str(), name.c_str(), kTitle, [this](engine::BinaryFile& out) { Save(out); });
}

} // namespace game
