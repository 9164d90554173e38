#pragma once

#include <memory>
#include <string>

namespace engine {

class Anim3D;

inline constexpr const char* kCharacterTextExtension = ".met";
inline constexpr const char* kCharacterCacheExtension = ".tmt";
inline constexpr const char* kCharacterCacheTitle = "Tessaron Binary Metacycle File";
inline constexpr const char* kCharacterWord = "CHARACTER";
inline constexpr const char* kUnexpectedEnd = "Unexpected End-Of-File";
inline constexpr const char* kExpectedCharacter = "Expected \"CHARACTER\", but got \"%s\"";

// The model file name with everything from its last "." replaced by the extension; empty when
// the name has no "." (such an object has no character file).
std::string CharacterFileName(const std::string& modelFileName, const char* extension);

// Reads the character file of a model in the folder into `anim`: the binary cache when it is not
// older than the text and reads whole, else the text, after which the cache is rewritten when the
// text gave snippets and no syntax error. With neither file, `anim` stays as it was. File errors
// of the text are shown in the fatal box; syntax errors are kept in `syntaxError` (the last one).
void ReadCharacterFile(const std::string& folder, const std::string& modelFileName, std::unique_ptr<Anim3D>& anim,
    std::string* syntaxError = nullptr);

} // namespace engine
