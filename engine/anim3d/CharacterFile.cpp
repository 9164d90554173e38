#include "engine/anim3d/CharacterFile.h"

#include "engine/anim3d/Anim3D.h"
#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/File.h"
#include "engine/core/TextFormat.h"
#include "platform/text/AsciiCase.h"

namespace engine {
namespace {

void ShowFileError(File& file)
{
    file.ShowError(ErrorBox::kStop, ErrorBox::kOk);
}

// Reads the text from its first token; null when it holds no character.
std::unique_ptr<Anim3D> ParseCharacter(File& text)
{
    std::string token;
    if (!text.ReadToken(token, true)) {
        ShowFileError(text);
        text.SyntaxError(kUnexpectedEnd);
        return nullptr;
    }
    if (!platform::EqualsIgnoreCase(token, kCharacterWord)) {
        text.SyntaxError(FormatText(kExpectedCharacter, { token }));
        return nullptr;
    }
    std::string name;
    if (!text.ReadToken(name, true)) {
        ShowFileError(text);
        text.SyntaxError(kUnexpectedEnd);
        return nullptr;
    }
    auto anim = std::make_unique<Anim3D>(name.c_str());
    anim->ParseText(text);
    ShowFileError(text);
    return anim;
}

void WriteCache(const std::string& folder, const std::string& cacheName, Anim3D& anim)
{
    BinaryFile cache;
    // A cache that cannot be written is not needed: the text is read again next time.
    if (!cache.Create(folder.c_str(), cacheName.c_str(), kCharacterCacheTitle))
        return;
    anim.Save(cache);
    cache.Close();
}

} // namespace

std::string CharacterFileName(const std::string& modelFileName, const char* extension)
{
    const std::size_t dot = modelFileName.rfind('.');
    if (dot == std::string::npos)
        return {};
    return modelFileName.substr(0, dot) + extension;
}

void ReadCharacterFile(const std::string& folder, const std::string& modelFileName, std::unique_ptr<Anim3D>& anim,
    std::string* syntaxError)
{
    const std::string textName = CharacterFileName(modelFileName, kCharacterTextExtension);
    const std::string cacheName = CharacterFileName(modelFileName, kCharacterCacheExtension);
    if (textName.empty())
        return;

    File text;
    bool textOpen = false;
    {
        BinaryFile cache;
        if (cache.Open(folder.c_str(), cacheName.c_str()) && !cache.HasError()) {
            textOpen = text.Open(folder.c_str(), textName.c_str(), File::kRead | File::kShareRead, false);
            // Equal stamps read the cache.
            if (!textOpen || text.GetTimeStamp() <= cache.GetTimeStamp()) {
                anim = std::make_unique<Anim3D>();
                anim->Load(cache);
                if (!anim->HasError())
                    return;
            }
        }
    }
    if (!textOpen) {
        text.ClearError();
        if (!text.Open(folder.c_str(), textName.c_str(), File::kRead | File::kShareRead, false))
            return;
    }
    std::unique_ptr<Anim3D> parsed = ParseCharacter(text);
    const bool clean = !text.HasSyntaxError();
    if (syntaxError != nullptr && !clean)
        *syntaxError = text.LastSyntaxError();
    text.Close();
    if (parsed == nullptr)
        return;
    anim = std::move(parsed);
    // A text with mistakes is not cached: the cache would be preferred from then on and the
    // mended text never read again.
    if (clean && !anim->snippets.empty())
        WriteCache(folder, cacheName, *anim);
}

} // namespace engine
