#include "game/settings/AIConfig.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"

namespace game {

void AIConfig::SetDefaults()
{
    hero.fill(kNoOpponent);
    skill.fill(kDefaultSkill);
}

void AIConfig::LoadFile()
{
    engine::BinaryFile file;
    if (!file.Open(engine::SavesFolder.c_str(), kFileName) || file.HasError())
        return;
    // The two rows are interleaved entry by entry: hero, then skill.
    std::array<std::uint8_t, kBodySize> body {};
    if (!file.Read(body.data(), body.size()))
        return;
    for (std::size_t i = 0; i < kEntries; ++i) {
        hero[i] = body[2 * i];
        skill[i] = body[2 * i + 1];
    }
    file.Close();
}

void AIConfig::SaveFile() const
{
    engine::BinaryFile file;
    if (file.Create(engine::SavesFolder.c_str(), kFileName, kTitle)) {
        for (std::size_t i = 0; i < kEntries; ++i) {
            file.PutU8(hero[i]);
            file.PutU8(skill[i]);
        }
        file.Close();
    }
    file.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
}

} // namespace game
