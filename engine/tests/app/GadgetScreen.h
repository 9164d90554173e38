#pragma once

#include <functional>
#include <string>

namespace engine {

class Menu;

// The gadget screen of the engine test program, run with the word "menutest": its text-defined
// part comes from "Menutest.txt" in the data folder, the rest is built in code. Every change of a
// gadget's state is logged through `log`.
Menu* MakeGadgetScreen(const std::function<void(const std::string&)>& log);

inline constexpr const char* kGadgetScreenName = "MENU_GADGETS";

} // namespace engine
