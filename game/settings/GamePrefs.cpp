/*
 * Keeps the player's settings in one shared object and moves them to and from the preferences
 * file. LoadFile opens the file and lets Load parse it, then tells three outcomes apart: settings
 * taken over, nothing usable but no error, and a read failure. The last two end with the defaults
 * in memory and written to disk. Load and Save must list the fields in the same order, since the
 * body carries no field names.
 */
#include "game/settings/GamePrefs.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/sound/SoundMgr.h"
#include "game/files/DamagedFile.h"
#include "game/files/FileNames.h"
#include "game/files/FixedText.h"
#include "game/files/ReplaceFile.h"

#include <cstring>

namespace game {
namespace {

// A controller record of an unknown gamepad kind is not used.
bool IsUsable(const ControllerConfig& controller)
{
    // Kinds 0-3 describe a pad and 4 means none, so 5 is the first value refused.
    return controller.gamepadKind <= ControllerConfig::kNoGamepad;
}

// The error box with Retry and Cancel; Cancel ends the program.
bool RetryAfterError(engine::BinaryFile& file)
{
    if (!file.HasError())
        return false;
    return file.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kRetryCancel) == engine::ErrorBox::kAnswerGoOn;
}

} // namespace

// Built on the first call, and its constructor already fills in the defaults.
GamePrefs& GamePreferences()
{
    static GamePrefs prefs;
    return prefs;
}

namespace {
[[maybe_unused]] const bool kGamePrefsRegistered
    = engine::globals::RegisterAccessedObject("GamePreferences()::prefs", GamePreferences);
} // namespace

void GamePrefs::SetDefaults()
{
    effectsVolume = 100;
    voiceVolume = 75;
    musicVolume = 30;
    lowResolution = 0;
    hudMode = 3;
    cameraShot = 0;
    SetPlayerName("PLAYER");
    // The first controller takes the gamepad defaults, which probe the attached pad, so
    // constructing a GamePrefs probes it too; the second takes the keyboard.
    controller1.SetDefaults(false);
    controller2.SetDefaults(true);
    valid = kValid;
}

void GamePrefs::SetPlayerName(std::string_view name)
{
    CopyField(playerName, name);
}

void GamePrefs::Load(engine::BinaryFile& file)
{
    // Goes straight into this object, not the temporary one, so that LoadFile can tell a body
    // marked as empty from a failed read: the first leaves no error.
    valid = file.GetU32();
    if (valid != kValid || file.HasError())
        return;
    // Everything is read into a temporary first, so a short or refused body leaves the current
    // settings and sound volumes alone.
    GamePrefs read;
    read.effectsVolume = file.GetU32();
    read.voiceVolume = file.GetU32();
    read.musicVolume = file.GetU32();
    read.lowResolution = file.GetU8() != 0 ? 1 : 0;
    read.hudMode = file.GetU32();
    read.cameraShot = file.GetU32();
    std::array<char, kNameField> name {};
    file.Read(name.data(), name.size());
    read.controller1.Load(file);
    read.controller2.Load(file);
    if (file.HasError())
        return;
    // The search stops at 13 characters, so a field without a terminating null gives 13 and is
    // refused like any name longer than 8.
    const std::size_t nameLength = strnlen(name.data(), name.size());
    if (nameLength > kMaxNameLength || read.hudMode > kMaxHudMode || !IsUsable(read.controller1)
        || !IsUsable(read.controller2)) {
        // The error word makes LoadFile treat an out-of-range body like an unreadable file and set
        // it aside.
        file.SetError(engine::kErrorFileInvalid);
        return;
    }
    read.SetPlayerName({ name.data(), nameLength });
    read.valid = kValid;
    *this = read;
    engine::SoundManager().SetEffectsVolume(static_cast<float>(effectsVolume));
    engine::SoundManager().SetVoiceVolume(static_cast<float>(voiceVolume));
    engine::SoundManager().SetMusicVolume(static_cast<float>(musicVolume));
}

void GamePrefs::LoadFile()
{
    const char* folder = engine::SavesFolder.c_str();
    engine::BinaryFile file;
    if (file.Open(folder, kFileName) && !file.HasError()) {
        Load(file);
        if (!file.HasError()) {
            file.Close();
            if (valid == kValid) {
                // Only the first controller follows the attached pad, and the change is not
                // written to the file here.
                controller1.AdoptAttachedGamepad();
                return;
            }
            // A file that says it holds no settings is replaced by the defaults without a word.
            SetDefaults();
            SaveFile();
            return;
        }
    } else if (IsMissingFileError(file.GetError())) {
        // A missing file is an ordinary first start, not a failure to report.
        file.ClearError();
        SetDefaults();
        SaveFile();
        return;
    }
    // Any other failure would stop the player before the main menu on every start: the file is
    // kept under another name, the player is told once, and the game goes on with the defaults.
    SetAsideDamaged(file, folder, kFileName);
    SetDefaults();
    SaveFile();
}

void GamePrefs::Save(engine::BinaryFile& file) const
{
    // The body is 156 bytes: four words, one byte, two words, the 13-byte name and two 59-byte
    // controller records.
    file.PutU32(valid);
    file.PutU32(effectsVolume);
    file.PutU32(voiceVolume);
    file.PutU32(musicVolume);
    file.PutU8(lowResolution);
    file.PutU32(hudMode);
    file.PutU32(cameraShot);
    // The whole field is written, not just the name, to keep the records after it at a fixed
    // place.
    file.Write(playerName.data(), playerName.size());
    controller1.Save(file);
    controller2.Save(file);
}

void GamePrefs::SaveFile()
{
    for (;;) {
        // Each attempt gets a new file object, so an earlier failure's error does not carry over
        // into the retry.
        engine::BinaryFile file;
        WriteReplacing(
            file, engine::SavesFolder.c_str(), kFileName, kTitle, [this](engine::BinaryFile& out) { Save(out); });
        if (!RetryAfterError(file))
            return;
    }
}

} // namespace game
