// The game application's sound tables: the interface set with its music while the menus show,
// the in-game set while a maze is played.
#include "engine/core/ProgramGlobals.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundMgr.h"
#include "engine/sound/StreamedMusic.h"
#include "frontend/app/GameApp.h"
#include "game/files/SoundKeys.h"

namespace frontend {
namespace {

// Every effect and voice sound goes; music stays.
constexpr std::uint8_t kReplacedSounds = engine::Sound::kEffect | engine::Sound::kVoice;

// The array's length is deduced from the argument, so a table can grow without a change here.
template <std::size_t N> void RegisterTable(const std::array<game::TableSound, N>& table)
{
    for (const game::TableSound& entry : table)
        RegisterSound(entry.key, entry.file, entry.volume, entry.volumeAfterLoad);
}

} // namespace

engine::Sound* RegisterSound(const char* key, const char* file, float volume, bool volumeAfterLoad)
{
    auto* sound = new engine::Sound(key, engine::AudioFolder.c_str(), file, engine::Sound::kEffect, 100.0f, 0.0f);
    sound->AddFlags(engine::Sound::kGlobal);
    // The volume is set exactly once, on the side of Activate that the entry asks for.
    if (!volumeAfterLoad)
        sound->SetVolume(volume);
    sound->Activate();
    if (volumeAfterLoad)
        sound->SetVolume(volume);
    return sound;
}

void FadeOutInSteps(engine::Sound& music)
{
    // The test comes before the decrement, so the body sees kFadeStart first and 0 last, which
    // ends the fade at volume 0. An unsigned i tested with i >= 0 would never stop.
    for (std::uint32_t i = GameApp::kFadeStart + 1; i-- > 0;)
        music.SetVolume(static_cast<float>(i >> GameApp::kFadeShift));
}

void GameApp::StartInterfaceAudio()
{
    // The old effects and voices go before the table is registered; the other way round, the new
    // effects would be freed too.
    engine::SoundManager().FreeSoundsWithFlags(kReplacedSounds);
    RegisterTable(game::kInterfaceSounds);
    // Created once and kept across calls until EndInterfaceMusic deletes it.
    if (!interfaceMusic) {
        interfaceMusic = new engine::StreamedMusic(game::kInterfaceMusic);
        interfaceMusic->AddFlags(engine::Sound::kGlobal);
    }
    interfaceMusic->Stop();
    // The music of the maze just left.
    engine::SoundManager().EndLeftOver(kMazeMusicFadeMs);
}

void GameApp::PlayInterfaceMusic()
{
    if (interfaceMusic)
        interfaceMusic->PlayRandomTrack(0, 0);
}

void GameApp::EndInterfaceMusic()
{
    // Returning on null lets this be called when no music was ever made or it has already ended.
    if (!interfaceMusic)
        return;
    FadeOutInSteps(*interfaceMusic);
    delete interfaceMusic;
    // StartInterfaceAudio and PlayInterfaceMusic test this pointer; left set, it would lead them
    // to a deleted object.
    interfaceMusic = nullptr;
}

void GameApp::StartMenuAudio()
{
    // This order matters: StartInterfaceAudio creates the music if needed and stops it, so playing
    // must follow.
    StartInterfaceAudio();
    PlayInterfaceMusic();
}

void GameApp::LoadGameSounds()
{
    engine::SoundManager().FreeSoundsWithFlags(kReplacedSounds);
    RegisterTable(game::kInGameSounds);
    EndInterfaceMusic();
    engine::SoundManager().EndLeftOver(0);
}

} // namespace frontend
