// Reads a theme source whose file name cells hold arbitrary text: every source the reader accepts
// names only plain files, which its cache reader accepts in turn.
#include "engine/core/File.h"
#include "engine/testing/FuzzFile.h"
#include "game/files/FileNames.h"
#include "game/files/FixedText.h"
#include "game/files/Theme.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The input split at line ends, one piece for each of cells 3 and 7 of lines 4 to 28 in turn.
std::string Sheet(std::string_view input)
{
    std::string text = "Fuzz,,Fuzz,\n,,,\n,,,\n";
    for (int line = 4; line <= 28; ++line) {
        for (int cell = 1; cell <= 7; ++cell) {
            if (cell == 3 || cell == 7) {
                const std::size_t end = std::min(input.find('\n'), input.size());
                text += input.substr(0, end);
                input.remove_prefix(std::min(end + 1, input.size()));
            }
            text += ',';
        }
        text += '\n';
    }
    return text;
}

void RequirePlain(const game::Theme::FileName& field)
{
    if (!game::Text(field).empty() && !game::IsPlainFileName(game::Text(field)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::fuzz::AttachFuzzPlatform();
    const std::string sheet = Sheet({ reinterpret_cast<const char*>(data), size });
    const engine::fuzz::FuzzFile input("input.zkt", reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size());
    engine::File text;
    if (!text.Open(input.Folder().c_str(), "input.zkt", engine::File::kRead, false))
        return 0;
    game::Theme theme;
    theme.ParseText(text);
    if (text.HasError())
        return 0;
    for (const auto* field :
        { &theme.backdrop, &theme.spareFile, &theme.extraTrack, &theme.slipperyOverlay, &theme.stickyOverlay })
        RequirePlain(*field);
    for (const auto& field : theme.music)
        RequirePlain(field);
    for (const auto& field : theme.sounds)
        RequirePlain(field);
    for (const auto& field : theme.textures)
        RequirePlain(field);
    return 0;
}
