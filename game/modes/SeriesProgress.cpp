/*
 * Settles what follows a finished maze from its arguments alone and returns it as a value; loading
 * and saving are left to the caller.
 */
#include "game/modes/SeriesProgress.h"

#include "game/files/MazeList.h"
#include "game/modes/ScreenNames.h"

#include <algorithm>

namespace game {

SeriesStep NextSeriesStep(const MazeList& series, std::string_view mazeName, bool won, std::uint32_t lastMazeCompleted)
{
    SeriesStep step;
    step.screen = screen::kLevelList;
    step.lastMazeCompleted = lastMazeCompleted;
    const std::int64_t index = series.FindByName(mazeName);
    const std::int64_t next = won ? index + 1 : index;
    const MazeConfig* entry = next >= 0 ? series.GetEntry(static_cast<std::size_t>(next)) : nullptr;
    if (!won || entry == nullptr)
        return step;
    step.next = entry;
    step.save = true;
    const auto level = static_cast<std::uint32_t>(next);
    // With record 10, winning level 10 makes level 11 the record and shows the map, since 11 is in
    // kMapLevels; winning level 5 again returns level 6 to load but keeps the record and the level
    // list.
    if (lastMazeCompleted < level) {
        step.lastMazeCompleted = level;
        step.screen = std::ranges::find(kMapLevels, level) != kMapLevels.end() ? screen::kLevelMap : screen::kRun;
    }
    return step;
}

} // namespace game
