// The heroes' voice lines: only local human players talk, one line at a time.
#include "game/actors/Character.h"

#include "engine/core/Random.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "game/actors/VoiceLines.h"
#include "game/object3d/GameClock.h"

#include <cstdio>

namespace game {

void Character::PlayVoice(
    const char* category, bool isKluft, std::uint32_t first, std::uint32_t last, std::uint32_t bits, std::uint32_t chance)
{
    if (voicesMuted || (voiceFlags & bits) != 0 || controller != kLocalHuman || first == 0 || last < first)
        return;
    if (voice) {
        if (!voice->IsStopped())
            return;
        voice->SetAutoDelete(true);
        voice = nullptr;
    }
    if (chance < 100 && engine::NextRandom() % 100 > chance)
        return;
    engine::SeedRandom(GameClockNow());
    const std::uint32_t number = first + engine::NextRandom() % (last - first + 1);
    char file[16];
    std::snprintf(file, sizeof file, "%c%3s%03u.wav", isKluft ? 'K' : 'Z', category, number % 1000);
    // Held until it has finished, so that no second line starts over it.
    voice = engine::SoundManager().PlayFile("Voice", file, engine::Sound::kVoice, false, true);
    voiceFlags |= bits;
}

void Character::Say(const VoiceLine& line)
{
    const bool kluft = IsKluft();
    PlayVoice(line.category, kluft, kluft ? line.kluftFirst : line.zorbyFirst, kluft ? line.kluftLast : line.zorbyLast,
        voice::Bit(line.bit), line.chance);
}

} // namespace game
