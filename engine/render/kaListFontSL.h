#pragma once

#include "engine/core/kaListBaseSL.h"

namespace engine {

class Font;

// The owning list of fonts and digit fonts, found by name. It is saved as every owning list is: a
// u32 count, then each font's class id and record.
class kaListFontSL : public kaListBaseSL {
public:
    static constexpr const char* kFontWord = "FONT";
    static constexpr const char* kFontNumbersWord = "FONTNUMBERS";

    kaListFontSL()
        : kaListBaseSL(true)
    {
    }

    // "FONT" or "FONTNUMBERS" entries up to "}": the keyword, the font's name, then its own text.
    void ParseText(File& file) override;
    // u32 count, then that many objects through ObjectFactory; any that is not a font is dropped.
    void Load(BinaryFile& file) override;

    Font* Find(std::string_view name) const;
};

// The program's fonts, read from the game file.
kaListFontSL& FontList();

} // namespace engine
