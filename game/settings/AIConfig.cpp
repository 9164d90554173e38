#include "game/settings/AIConfig.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "game/files/DamagedFile.h"
#include "game/files/FileNames.h"
#include "game/files/ReplaceFile.h"

namespace game {

void AIConfig::SetDefaults()
{
    hero.fill(kNoOpponent);
    skill.fill(kDefaultSkill);
}

void AIConfig::LoadFile()
{
    const char* folder = engine::SavesFolder.c_str();
    engine::BinaryFile file;
    if (!file.Open(folder, kFileName) && IsMissingFileError(file.GetError()))
        return;
    // The two rows are interleaved entry by entry: hero, then skill. Values out of range are
    // taken as they stand: the set-up screen and the maze play read them safely.
    std::array<std::uint8_t, kBodySize> body {};
    if (!file.HasError() && file.Read(body.data(), body.size())) {
        for (std::size_t i = 0; i < kEntries; ++i) {
            hero[i] = body[2 * i];
            skill[i] = body[2 * i + 1];
        }
        file.Close();
        return;
    }
    // A file that cannot be read is not reset without a word: it is kept under another name and
    // the player is told once; the defaults stay.
    SetAsideDamaged(file, folder, kFileName);
    SetDefaults();
}

void AIConfig::SaveFile() const
{
    engine::BinaryFile file;
    WriteReplacing(file, engine::SavesFolder.c_str(), kFileName, kTitle, [this](engine::BinaryFile& out) {
        for (std::size_t i = 0; i < kEntries; ++i) {
            out.PutU8(hero[i]);
            out.PutU8(skill[i]);
        }
    });
    file.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
}

} // namespace game
