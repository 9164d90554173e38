#pragma once

#include <string>
#include <string_view>

namespace engine {

class File;

// Messages of the character file's text form.
inline constexpr const char* kSyntaxErrorFormat = "Syntax error \"%s\"";
inline constexpr const char* kOpenBraceWord = "{";
inline constexpr const char* kTransitionWord = "TRANSITION";

// A frame value of the text form: a decimal number read as a float, 0 or below stored as 0 (so is
// a value that is not a number, which the tokenizer reports).
float ReadFrameValue(File& file);
// Reports the word as a syntax error; reading goes on.
void ReportUnknownWord(File& file, std::string_view word);
// The token starts with a closing brace.
bool IsCloseBrace(std::string_view token);

} // namespace engine
