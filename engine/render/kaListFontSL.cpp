#include "engine/render/kaListFontSL.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/GlobalState.h"
#include "engine/core/KeywordTable.h"
#include "engine/render/FontNumbers.h"

#include <memory>
#include <string>

namespace engine {

void kaListFontSL::ParseText(File& file)
{
    static constexpr const char* kWords[] = { kFontWord, kFontNumbersWord, nullptr };
    enum { kFont, kFontNumbers };
    const KeywordTable keywords(kWords);
    int index = 0;
    while (keywords.Read(file, index)) {
        if (index != kFont && index != kFontNumbers)
            continue;
        std::string name;
        file.ReadToken(name, true);
        // Owned here until it is in the list: a font the parse refuses can end the program.
        std::unique_ptr<Font> font(index == kFont ? new Font() : new FontNumbers());
        font->ParseText(file);
        font->SetName(name.c_str());
        Append(font.release());
    }
}

void kaListFontSL::Load(BinaryFile& file)
{
    LoadItems(file, file.GetU32());
    RemoveItemsNotOfKind(Font::kClassId);
}

Font* kaListFontSL::Find(std::string_view name) const
{
    return static_cast<Font*>(FindByName(name));
}

kaListFontSL& FontList()
{
    // A font leaves the resource and raster lists when it is destroyed, so both must outlive this
    // list: statics are destroyed in the reverse order of their construction.
    ResourceList();
    RasterList();
    static kaListFontSL list;
    return list;
}

namespace {
// The fonts go, and with them their places in the resource and raster lists.
[[maybe_unused]] const bool kKaListFontSLRegistered
    = globals::Register({ "FontList()::list" }, [] { FontList().Clear(); });
} // namespace

} // namespace engine
