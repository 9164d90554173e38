// The heroes' voice lines: one line at a time.
#include "game/actors/CharacterVoices.h"

#include "engine/core/Random.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "game/actors/VoiceLines.h"
#include "game/object3d/GameClock.h"

#include <cstdio>

namespace game {

void CharacterVoices::Play(const char* category, bool isKluft, std::uint32_t first, std::uint32_t last,
    std::uint32_t bits, std::uint32_t chance)
{
    // A first number of 0 stands for no line for this hero, and a last below first would spoil the
    // range computed further down.
    if (muted || (saidBits & bits) != 0 || first == 0 || last < first)
        return;
    if (line) {
        if (!line->IsStopped())
            return;
        line->SetAutoDelete(true);
        line = nullptr;
    }
    if (chance < 100 && engine::NextRandom() % 100 > chance)
        return;
    engine::SeedRandom(GameClockNow());
    // Both ends are included: 5 to 7 gives 5 plus 0, 1 or 2.
    const std::uint32_t number = first + engine::NextRandom() % (last - first + 1);
    char file[16];
    // The category is padded to at least three characters and the number to three digits, so 7
    // ends in 007.wav.
    std::snprintf(file, sizeof file, "%c%3s%03u.wav", isKluft ? 'K' : 'Z', category, number % 1000);
    line = engine::SoundManager().PlayFile("Voice", file, engine::Sound::kVoice, false, true);
    // Set only here, so a call that lost the roll or met a playing line leaves the line available.
    saidBits |= bits;
}

void CharacterVoices::Say(const VoiceLine& said, bool isKluft)
{
    Play(said.category, isKluft, isKluft ? said.kluftFirst : said.zorbyFirst, isKluft ? said.kluftLast : said.zorbyLast,
        voice::Bit(said.bit), said.chance);
}

} // namespace game
