// Which form of a maze is read: the binary cache in DATA\<set>\ unless its comma-separated source in
// DATARAW\<set>\ is newer (or the game file asks for sources only), rebuilding the cache from the
// source when it is missing or stale.
#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "game/files/FatalError.h"
#include "game/files/FileNames.h"
#include "game/files/MazeFolders.h"
#include "game/files/ReplaceFile.h"
#include "game/maze/Maze.h"
#include "platform/WinError.h"

#include <string>

namespace game {
namespace {

std::string Folder(const std::string& root, const char* set)
{
    return root + set;
}

} // namespace

void Maze::LoadMazeFile(bool asciiOnly)
{
    SetDescription(engine::DataFolder.c_str());
    const std::string name(GetFileName());
    engine::BinaryFile cache;
    engine::File source;
    if (!IsPlainFileName(name)) {
        // A name from a list or a peer that would leave the maze folders is never opened.
        source.SetError(platform::winerror::kInvalidName);
        ShowFatal(source);
        return;
    }

    const char* cacheSet = nullptr;
    for (const char* set : kMazeSetFolders) {
        cache.ClearError();
        if (cache.Open(Folder(engine::DataFolder, set).c_str(), name.c_str())) {
            cacheSet = set;
            break;
        }
    }
    // A cache of a newer version, or one whose body is refused, is rebuilt from its source when
    // there is one.
    auto rebuild = [&](const char* set) {
        cache.Close();
        ParseText(source);
        source.Close();
        if (ShowFatal(source))
            return;
        engine::BinaryFile written;
        WriteReplacing(written, Folder(engine::DataFolder, set).c_str(), name.c_str(), kMazeFileTitle,
            [this](engine::BinaryFile& out) { Save(out); });
        ShowFatal(written);
    };

    if (cacheSet && !asciiOnly) {
        const bool cacheReadable = !cache.HasError();
        const std::uint32_t cacheStamp = cache.GetTimeStamp();
        const bool haveSource
            = source.Open(Folder(engine::DataRawFolder, cacheSet).c_str(), name.c_str(), engine::File::kRead, false);
        if (haveSource && (!cacheReadable || source.GetTimeStamp() > cacheStamp)) {
            rebuild(cacheSet);
        } else {
            source.ClearError();
            if (cacheReadable)
                Load(cache);
            if (cache.HasError() && haveSource) {
                cache.ClearError();
                rebuild(cacheSet);
            } else {
                ShowFatal(cache);
            }
        }
        cache.Close();
        source.Close();
        return;
    }

    const char* sourceSet = nullptr;
    for (const char* set : kMazeSetFolders) {
        source.ClearError();
        if (source.Open(Folder(engine::DataRawFolder, set).c_str(), name.c_str(), engine::File::kRead, false)) {
            sourceSet = set;
            break;
        }
    }
    if (!sourceSet) {
        ShowFatal(source);
        return;
    }
    if (cacheSet) {
        // Sources only: the cache is neither read nor rewritten.
        cache.Close();
        ParseText(source);
        source.Close();
        ShowFatal(source);
        return;
    }
    rebuild(sourceSet);
}

} // namespace game
