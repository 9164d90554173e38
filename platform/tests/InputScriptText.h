#pragma once

#include "platform/input/headless/InputScript.h"

#include <sstream>
#include <string>
#include <vector>

namespace platform::test {

// An input script read from text, as the headless backend reads its script file.
inline headless::InputScript ParseScriptText(const std::string& text, std::vector<std::string>& errors)
{
    std::istringstream in(text);
    return headless::InputScript::Parse(in, errors);
}

} // namespace platform::test
