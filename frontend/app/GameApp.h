#pragma once

#include "engine/app/Application.h"
#include "frontend/app/NetProcessLink.h"
#include "frontend/menus/MenuHost.h"
#include "game/actors/GameCamera.h"
#include "game/modes/ModeHost.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class BinaryFile;
class File;
struct Lobby;
class Sound;
class StreamedMusic;
} // namespace engine

namespace frontend {

class ExitDialog;
class QuitDialog;

// The game's one application object: it names the window, raises the frame rate, reads the game
// file, builds every screen and mode at start-up, switches the sound tables, pauses and resumes
// play with the window's focus and asks before the program closes. It is the host of the modes and
// of the menus while it lives.
class GameApp : public engine::Application, public game::ModeHost, public MenuHost {
public:
    static constexpr const char* kTitle = "Zorby and the Kluft Demo";
    static constexpr float kFrameRate = 17.0f;
    // Game file attribute bits.
    static constexpr std::uint32_t kQuickStart = 0x01;
    static constexpr std::uint32_t kSkipMovies = 0x02;
    static constexpr std::uint32_t kAsciiOnly = 0x04;
    static constexpr std::uint32_t kMazeConvert = 0x08;
    static constexpr std::uint32_t kNoBackdrop = 0x10;
    static constexpr std::uint32_t kNoPropaganda = 0x20;
    static constexpr const char* kGameFileText = "Tessaron.gam";
    static constexpr const char* kGameFileBinary = "Tessaron.bin";
    static constexpr const char* kGameFileTitle = "Tessaron Game File";
    static constexpr const char* kAsciiOnlyWarning
        = "You have AsciiOnly set in your Tessaron.gam file. This will still work, but it is being phased out "
          "because the binary maze files workreally well.  If you change your Ascii maze file, a new binary will "
          "automatically begenerated.  You do not have to worry about deleting the binary mazes anymore.Hit enter "
          "to continue, but you should remove AsciiOnly from your Tessaron.gam.";
    // The grey and the white ambient light of the 3D device.
    static constexpr std::uint32_t kAmbientGrey = 0xA0A0A0A0;
    static constexpr std::uint32_t kAmbientWhite = 0xFFFFFFFF;
    // How long focus loss in a network maze keeps the game waiting after the pause signal.
    static constexpr std::uint32_t kNetworkPauseMs = 2000;
    // The end of interface music: the volume steps down from this value, shifted right by 11, to 0.
    static constexpr std::uint32_t kFadeStart = 20480;
    static constexpr std::uint32_t kFadeShift = 11;
    // The maze's music fades out over this time as play returns to the menus.
    static constexpr std::uint32_t kMazeMusicFadeMs = 1000;

    // A sound of the game file's SOUNDS section.
    struct GameFileSound {
        std::string name;
        std::string file;
    };

    GameApp();
    // Deletes the message queue, then tears the game down.
    ~GameApp() override;

    // Init: the engine's start-up, the scene, the sound manager, the game file, the preferences,
    // the fonts, every screen that the game has, and the first screen.
    void Activate() override;
    // Teardown: the scene, the dialogs, the menu cursor and every sound.
    void Deactivate() override;
    // Sets the rasteriser flag when the preferences ask for low resolution outside emulation.
    void Restart() override;
    // The program's folder, the registry, then the data folders.
    void Configure() override;
    // Asks in the quit dialog over the frozen game picture; true lets the program end.
    bool ConfirmClose() override;
    // Makes the quit and exit dialogs, then registers the window class.
    void RegisterWindowClass() override;
    // A maze run that losing the focus paused starts its clock again, moved on by the time lost,
    // and in a network game tells the other machines; a run paused already stays paused, and a
    // run still counting down begins its countdown again.
    void Resume() override;
    // A running maze stops its clock; in a network game the other machines are told to pause too
    // and the game waits a moment for the message to leave.
    void Pause() override;

    // Shows the farewell picture until it closes by itself.
    void ShowExitDialog() override;

    // The sound tables.
    void StartInterfaceAudio() override;
    void PlayInterfaceMusic() override;
    void EndInterfaceMusic();
    void LoadGameSounds();
    // The interface set and the interface music playing, as play returns to the menus.
    void StartMenuAudio() override;
    // Through the level list screen, when the game has it.
    void ResetLevelListStarts() override;
    void ShowMenuCursor() override;
    // The tournament process while TheNetProcess runs.
    TournamentLink* Tournament() override;

    // The game file: from its binary twin while that is up to date, else from the text, which
    // then writes the twin anew. Both stand in `folder`.
    void ReadGameFile(const char* folder);
    void ParseGameFile(engine::File& file);
    void WriteGameFileBinary(engine::BinaryFile& file) const;
    // False, with what was read dropped, when the body is damaged, cut short or of an earlier
    // layout.
    bool ReadGameFileBinary(engine::BinaryFile& file);

    std::uint32_t gameFileFlags = 0;
    // The game camera, which the scene draws through; the global game camera while the
    // application lives, set up anew when it starts.
    game::GameCamera gameCamera;
    std::unique_ptr<QuitDialog> quitDialog;
    std::unique_ptr<ExitDialog> exitDialog;
    engine::StreamedMusic* interfaceMusic = nullptr;
    // The sounds that the game file named, kept for the binary twin.
    std::vector<GameFileSound> gameFileSounds;

    // Every screen of the game's list that the game has, appended to the screen list in the
    // list's order.
    void BuildScreens();
    // The quick start's maze run when the game file asks for it (and the game has that mode);
    // else, started by a lobby program, the character choice in the lobby's session; else the
    // logos. The screen becomes pending and is activated.
    void ChooseFirstScreen();
    // Enters the session a lobby program started this one into: connects as the lobby says, takes
    // the lobby's player name (its first 8 characters) and this machine's player, a host its first
    // slot. False when the session cannot be reached (the fatal error box has been shown).
    bool StartFromLobby(const engine::Lobby& lobby);

private:
    void RegisterGameFileSounds();
    void ReadAttributes(engine::File& file);
    void ReadSounds(engine::File& file);
    void ReadQuickStart(engine::File& file);
    // Drops what a refused binary twin had read.
    void ForgetGameFile();
    void WaitOnClock(std::uint32_t milliseconds);

    // Losing the focus paused the maze run, which regaining it resumes.
    bool focusPausedRun_ = false;
    // The application state before the focus went, given back to a run that it did not pause; none
    // while the program has the focus.
    std::optional<std::uint32_t> stateBeforeFocusLoss_;
    NetProcessLink tournament_;
};

// The application object as the game's, or null when there is none.
GameApp* TheGameApp();

// Registers a sound of the tables: EFFECT and GLOBAL, volume 100, loaded.
engine::Sound* RegisterSound(const char* key, const char* file, float volume, bool volumeAfterLoad);

// Sets the music's volume down in the fixed run of steps that ends the interface music.
void FadeOutInSteps(engine::Sound& music);

} // namespace frontend
