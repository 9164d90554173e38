/*
 * Fills a maze summary either from a record in a maze list or from the head of a maze file, and
 * writes the list record back. Both text fields go through CopyField, so they stay zero-terminated
 * however long the source text is.
 */
#include "game/files/MazeConfig.h"

#include "engine/core/BinaryFile.h"
#include "game/files/FixedText.h"
#include "game/files/MazeBody.h"
#include "platform/bytes/LittleEndian.h"

#include <vector>

namespace game {

void MazeConfig::Clear()
{
    name.fill('\0');
    fileName.fill('\0');
}

void MazeConfig::SetName(std::string_view text)
{
    CopyField(name, text);
}

void MazeConfig::SetFileName(std::string_view text)
{
    CopyField(fileName, text);
}

// Reads fields in the order Save writes them; a change to one needs the same change in the other.
// The sizes add up to kRecordSize: 32 + 260 + 4 x 4 + 4 + 4 = 316.
void MazeConfig::Load(engine::BinaryFile& file)
{
    SetName(file.GetFixedString(kNameField));
    SetFileName(file.GetFixedString(kFileField));
    goalFlags = file.GetU32();
    timeLimit = file.GetU32();
    share = file.GetU32();
    width = file.GetU32();
    // Any nonzero byte becomes 1, so the flags in memory are 0 or 1 after a load.
    for (std::uint8_t& flag : shotFlags)
        flag = file.GetU8() != 0 ? 1 : 0;
    startCellCount = file.GetU32();
}

void MazeConfig::Save(engine::BinaryFile& file) const
{
    file.PutFixedString(GetName(), kNameField);
    file.PutFixedString(GetFileName(), kFileField);
    file.PutU32(goalFlags);
    file.PutU32(timeLimit);
    file.PutU32(share);
    file.PutU32(width);
    for (const std::uint8_t flag : shotFlags)
        file.PutU8(flag);
    file.PutU32(startCellCount);
}

bool MazeConfig::ReadHeader(const char* folder, const char* file)
{
    // Set before the file is opened, so the name is stored even when reading fails.
    SetFileName(file);
    engine::BinaryFile maze;
    if (!maze.Open(folder, file) || maze.HasError())
        return false;
    const bool read = ReadHeader(maze);
    maze.Close();
    return read;
}

bool MazeConfig::ReadHeader(engine::BinaryFile& file)
{
    using namespace maze_body;
    std::vector<std::uint8_t> head(kHeadSize);
    if (!file.Read(head.data(), head.size()))
        return false;
    // No field is assigned until the head passes, so a refused head leaves the rest of the summary
    // as it was.
    if (!CheckHead(head.data())) {
        file.SetError(engine::kErrorFileInvalid);
        return false;
    }
    // The field may fill all 32 bytes without a terminator, so the view is given its length;
    // SetName stops at the first zero and keeps at most 31 characters.
    SetName(std::string_view(reinterpret_cast<const char*>(head.data() + kName), kNameField));
    width = platform::LoadLE32(head.data() + kWidth);
    goalFlags = platform::LoadLE32(head.data() + kGoalFlags);
    timeLimit = platform::LoadLE32(head.data() + kTimeLimit);
    share = platform::LoadLE32(head.data() + kShare);
    const std::uint8_t shots = head[kPlayFlags];
    // Bits 0x02, 0x04 and 0x08 stand for flags 0, 1 and 2: a value of 0x0A sets flags 0 and 2.
    for (std::size_t i = 0; i < 3; ++i) {
        // A clear bit leaves its flag as it was.
        if (shots & (0x02 << i))
            shotFlags[i] = 1;
    }
    startCellCount = platform::LoadLE32(head.data() + kStartCellCount);
    return true;
}

} // namespace game
