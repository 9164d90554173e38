/*
 * Builds the description of what the display offers, from fixed values and optionally a mode list
 * in an environment variable. FromEnvironment starts from ThisMachine and replaces only the modes,
 * and only when ParseDisplayModes accepts the whole text.
 */
#include "platform/draw/DisplayConfig.h"

#include "platform/d3d/SoftwareDevices.h"

#include <charconv>
#include <cstdio>

namespace platform {

namespace {
constexpr const char* kDriverDescription = "Software display driver";
constexpr const char* kDriverName = "display";
constexpr const char* kModesVariable = "PLATFORM_DISPLAY_MODES";
} // namespace

DisplayConfig DisplayConfig::ThisMachine()
{
    DisplayConfig config;
    DriverInfo driver;
    driver.primary = true;
    driver.description = kDriverDescription;
    driver.name = kDriverName;
    driver.caps = DriverInfo::kCaps3D;
    config.drivers.push_back(driver);

    config.devices = SoftwareDevices();

    config.modes = { { 640, 480, 16 }, { 640, 480, 8 }, { 320, 200, 16 }, { 320, 200, 8 } };
    config.desktop = { 640, 480, 16 };
    return config;
}

DisplayConfig DisplayConfig::FromEnvironment(const Environment& env)
{
    DisplayConfig config = ThisMachine();
    const std::string listed = env.Get(kModesVariable);
    if (listed.empty())
        return config;
    if (const auto modes = ParseDisplayModes(listed))
        config.modes = *modes;
    else
        std::fprintf(stderr, "platform: %s: cannot read \"%s\"; every mode offered\n", kModesVariable, listed.c_str());
    return config;
}

std::optional<std::vector<DisplayMode>> ParseDisplayModes(std::string_view text)
{
    std::vector<DisplayMode> modes;
    for (bool more = true; more;) {
        // Without a comma, find gives npos: substr then takes the rest and the loop ends after
        // this entry. An empty text or a trailing comma gives an empty entry, which fails at its
        // first number.
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        more = comma != std::string_view::npos;
        if (more)
            text.remove_prefix(comma + 1);
        std::uint32_t values[3] = {};
        const char* p = entry.data();
        const char* end = entry.data() + entry.size();
        for (int i = 0; i < 3; ++i) {
            // from_chars takes no leading space or sign and reports a number too large for 32
            // bits, so "640x 480x16" fails at the second number.
            const auto [next, error] = std::from_chars(p, end, values[i]);
            if (error != std::errc {} || values[i] == 0)
                return std::nullopt;
            p = next;
            if (i < 2) {
                if (p == end || *p != 'x')
                    return std::nullopt;
                ++p;
            }
        }
        // Text left after the third number rejects the whole list, as in "640x480x16x60".
        if (p != end)
            return std::nullopt;
        modes.push_back({ values[0], values[1], values[2] });
    }
    return modes;
}

} // namespace platform
