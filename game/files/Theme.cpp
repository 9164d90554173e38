/*
 * Holds a maze theme and moves it between its forms: comma-separated source, fixed-width binary
 * body, and calls on a ThemeTarget. LoadByName drives the rest: it prefers the binary cache, and
 * otherwise parses the source and saves the result as the cache for the next time. Load and Save
 * must go through the fields in the same order, since the body holds no tags or lengths. Both
 * readers apply the same check on file names before a theme is accepted.
 */
#include "game/files/Theme.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "game/files/CellReader.h"
#include "game/files/FatalError.h"
#include "game/files/FileNames.h"
#include "game/files/FixedText.h"
#include "game/files/MazeFolders.h"
#include "game/files/ReplaceFile.h"
#include "platform/WinError.h"

#include <cstring>

namespace game {
namespace {

// Takes exactly as many bytes as the field is wide, which keeps successive calls in step with the
// body.
void ReadField(engine::BinaryFile& file, Theme::FileName& field)
{
    CopyField(field, file.GetFixedString(field.size()));
}

// Every file name of the theme, for the checks that keep them inside their folders.
std::vector<const Theme::FileName*> FileFields(const Theme& theme)
{
    // The name and description are not listed, so NamesArePlain puts no condition on them. The
    // pointers lead into the theme passed in and are good only as long as it lives.
    std::vector<const Theme::FileName*> fields
        = { &theme.backdrop, &theme.spareFile, &theme.extraTrack, &theme.slipperyOverlay, &theme.stickyOverlay };
    for (const auto& f : theme.music)
        fields.push_back(&f);
    for (const auto& f : theme.sounds)
        fields.push_back(&f);
    for (const auto& f : theme.textures)
        fields.push_back(&f);
    return fields;
}

// Whether every file name the theme holds is empty or a plain name that stays in its folder.
bool NamesArePlain(const Theme& theme)
{
    for (const Theme::FileName* field : FileFields(theme)) {
        if (!Text(*field).empty() && !IsPlainFileName(Text(*field)))
            return false;
    }
    return true;
}

} // namespace

// Gives the state that the constructor starts from and that a refused source falls back to. The
// colours are real defaults, not zeros, because ParseText leaves a colour channel alone when its
// cell is empty.
void Theme::Clear()
{
    name = backdrop = spareFile = extraTrack = slipperyOverlay = stickyOverlay = FileName {};
    description = {};
    music = {};
    sounds = {};
    textures = {};
    colours[0] = { 132, 145, 219, 0 };
    colours[1] = { 255, 255, 255, 0 };
    colours[2] = { 0, 0, 0, 0 };
}

void Theme::ParseText(engine::File& file)
{
    CellReader cells(file);
    // At most 12 characters are taken, so that the 13-byte field has room for the zero that Text()
    // stops at.
    auto cell3 = [&](FileName& field) { CopyField(field, cells.Cell(3).substr(0, kFileField - 1)); };
    auto cell7 = [&](FileName& field) { CopyField(field, cells.Cell(7).substr(0, kFileField - 1)); };
    cell3(name);
    cells.DropLine();
    CopyField(description, cells.Cell(3));
    cells.DropLine();
    cells.DropLine();
    cell3(backdrop);
    cell7(music[0]);
    cells.DropLine();
    cell3(spareFile);
    cell7(music[1]);
    cells.DropLine();
    cell7(music[2]);
    cells.DropLine();
    cells.DropLine();
    // Lines 8-10: BREAK and WALK, BUILD and RUN, PUSH and the extra track.
    cell3(sounds[0]);
    cell7(sounds[3]);
    cells.DropLine();
    cell3(sounds[1]);
    cell7(sounds[4]);
    cells.DropLine();
    cell3(sounds[2]);
    cell7(extraTrack);
    cells.DropLine();
    for (int i = 0; i < 4; ++i)
        cells.DropLine();
    for (std::size_t i = 0; i < 14; ++i) {
        cell3(textures[i]);
        const std::string seventh = cells.Cell(7);
        switch (i) {
        case 0:
            CopyField(textures[14], seventh.substr(0, kFileField - 1));
            break;
        case 1:
            CopyField(slipperyOverlay, seventh.substr(0, kFileField - 1));
            break;
        case 2:
            CopyField(stickyOverlay, seventh.substr(0, kFileField - 1));
            break;
        case 3:
        case 4:
            break;
        default: {
            // Lines 20-28: red, green and blue of colours 1 to 3; the text form has no alpha, and
            // a channel without a number keeps its default.
            if (seventh.empty())
                break;
            const std::size_t channel = i - 5;
            ThemeColour& colour = colours[channel / 3];
            const auto value = static_cast<std::uint8_t>(CellNumber(seventh));
            (channel % 3 == 0 ? colour.red : channel % 3 == 1 ? colour.green : colour.blue) = value;
            break;
        }
        }
        cells.DropLine();
    }
    // A source naming a file outside its folder is refused as its cache would be.
    if (!NamesArePlain(*this)) {
        // Cleared so that the caller is not left with the refused names, only with the defaults
        // and the error.
        Clear();
        file.SetError(engine::kErrorFileInvalid);
    }
}

// Fills a local theme and copies it over this one only at the end, so a read error or a refused
// name leaves the present values as they were. The widths add up to kBodySize: 29 file fields of
// 13 bytes, 64 for the description and 12 for the colours make 453.
void Theme::Load(engine::BinaryFile& file)
{
    Theme read;
    ReadField(file, read.name);
    CopyField(read.description, file.GetFixedString(kDescriptionField));
    ReadField(file, read.backdrop);
    ReadField(file, read.spareFile);
    for (auto& field : read.music)
        ReadField(file, field);
    for (auto& field : read.sounds)
        ReadField(file, field);
    ReadField(file, read.extraTrack);
    for (auto& field : read.textures)
        ReadField(file, field);
    ReadField(file, read.slipperyOverlay);
    ReadField(file, read.stickyOverlay);
    for (ThemeColour& colour : read.colours) {
        colour.red = file.GetU8();
        colour.green = file.GetU8();
        colour.blue = file.GetU8();
        colour.alpha = file.GetU8();
    }
    if (file.HasError())
        return;
    if (!NamesArePlain(read)) {
        file.SetError(engine::kErrorFileInvalid);
        return;
    }
    *this = read;
}

// Mirrors Load field by field; a change to the order or a width here has to be made there too, and
// caches already written would no longer match.
void Theme::Save(engine::BinaryFile& file)
{
    auto put = [&](const FileName& field) { file.PutFixedString(Text(field), kFileField); };
    put(name);
    file.PutFixedString(description.data(), kDescriptionField);
    put(backdrop);
    put(spareFile);
    for (const auto& field : music)
        put(field);
    for (const auto& field : sounds)
        put(field);
    put(extraTrack);
    for (const auto& field : textures)
        put(field);
    put(slipperyOverlay);
    put(stickyOverlay);
    for (const ThemeColour& colour : colours) {
        file.PutU8(colour.red);
        file.PutU8(colour.green);
        file.PutU8(colour.blue);
        file.PutU8(colour.alpha);
    }
}

void Theme::LoadByName(std::string_view fileName)
{
    const std::string file(fileName);
    engine::BinaryFile cache;
    // Tested before the name is joined to either folder. The cache object has not been opened at
    // this point and only carries the error to the box.
    if (!IsPlainFileName(file)) {
        cache.SetError(platform::winerror::kInvalidName);
        ShowFatal(cache);
        return;
    }
    // Once the cache opens, the source is not tried, even if the cache turns out to be bad: the
    // error is shown and the call ends. Load is skipped when opening already left an error, but
    // Close runs either way.
    if (cache.Open(engine::DataFolder.c_str(), file.c_str())) {
        if (!ShowFatal(cache)) {
            Load(cache);
            ShowFatal(cache);
        }
        cache.Close();
        return;
    }
    engine::File source;
    if (!source.Open(engine::DataRawFolder.c_str(), file.c_str(), engine::File::kRead, false)) {
        ShowFatal(source);
        return;
    }
    ParseText(source);
    source.Close();
    // Stops here on a parse error, so that a refused source is not turned into a cache.
    if (ShowFatal(source))
        return;
    engine::BinaryFile written;
    WriteReplacing(written, engine::DataFolder.c_str(), file.c_str(), kMazeFileTitle,
        [this](engine::BinaryFile& out) { Save(out); });
    // A failure to write the cache is shown, but the theme parsed from the source stays loaded.
    ShowFatal(written);
}

void Theme::Apply(ThemeTarget& target) const
{
    // An empty field makes no call, which leaves the target's present file for that key in place.
    for (std::size_t i = 0; i < kSoundKeys.size(); ++i) {
        if (!Text(sounds[i]).empty())
            target.SetSoundFile(kSoundKeys[i], sounds[i].data());
    }
    // The first track decides: without it the target's play list is not touched, even if later
    // tracks are named. With music 0 and 2 and the extra track named, the list has four entries,
    // flagged true, true, false, false, the last being kSpeedTrack.
    if (!Text(music[0]).empty()) {
        std::vector<ThemeTarget::Track> tracks { { std::string(Text(music[0])), true } };
        for (std::size_t i = 1; i < music.size(); ++i) {
            if (!Text(music[i]).empty())
                tracks.push_back({ std::string(Text(music[i])), true });
        }
        if (!Text(extraTrack).empty())
            tracks.push_back({ std::string(Text(extraTrack)), false });
        tracks.push_back({ kSpeedTrack, false });
        target.SetMusic(tracks);
    }
    // Bytes become fractions of 1: the default red of 132 is passed as about 0.52.
    target.SetNeutralColour(colours[0].red / 255.0f, colours[0].green / 255.0f, colours[0].blue / 255.0f);
    // Only the first four textures are handed over here.
    for (std::size_t i = 0; i < 4; ++i)
        target.AddTexture(textures[i].data());
}

} // namespace game
