/*
 * Turns a launch file named by an environment variable into a LobbyConnection. ReadLobbyLaunch
 * fetches the path and the bytes, and ParseLobbyLaunch cuts them into lines and hands each word
 * and value to TakeSetting. One bad line refuses the whole text, and the caller's connection is
 * written only when everything has passed.
 */
#include "platform/net/LobbyLaunch.h"

#include "platform/Environment.h"
#include "platform/fs/WholeFile.h"

#include <charconv>
#include <optional>

namespace platform::net {
namespace {

constexpr std::uint32_t kMostPlayers = 8;
// The carriage return counts as a blank, so lines ending in CR LF read the same as those ending in
// LF.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Without this return, substr would get npos as its start and throw.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t low, std::uint32_t high)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "80x" parses as 80 but stops before the x. A
    // number too large for 32 bits comes back as an error.
    if (error != std::errc {} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Takes one `<word> <value>` line into `read`; false for a line that is no setting.
bool TakeSetting(std::string_view word, std::string_view value, LobbyConnection& read)
{
    if (word == "session") {
        if (value != "host" && value != "join")
            return false;
        read.flags = value == "host" ? kLobbyCreateSession : kLobbyJoinSession;
    } else if (word == "name") {
        read.session.name = value.substr(0, kMaxSessionName);
    } else if (word == "player") {
        read.playerName = value.substr(0, kMaxPlayerName);
    } else if (word == "address") {
        read.address.host = value;
    } else if (word == "port") {
        const auto port = Number(value, 1, 65535);
        if (!port)
            return false;
        read.address.port = static_cast<std::uint16_t>(*port);
    } else if (word == "players") {
        const auto players = Number(value, 1, kMostPlayers);
        if (!players)
            return false;
        read.session.maxPlayers = *players;
    } else {
        return false;
    }
    // A known word without a value is refused only here, after `read` may have changed, so the
    // caller must drop `read` on false.
    return !value.empty();
}

} // namespace

Result ParseLobbyLaunch(std::string_view text, LobbyConnection& connection)
{
    LobbyConnection read;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        // The cut at '#' comes first, so no value can contain that character.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const std::size_t gap = line.find_first_of(kBlanks);
        const std::string_view word = line.substr(0, gap);
        // Only the first gap splits: "name My Game" gives "name" and "My Game".
        const std::string_view value = gap == std::string_view::npos ? std::string_view {} : Trim(line.substr(gap));
        if (!TakeSetting(word, value, read))
            return kInvalidParams;
    }
    // Address, port and players may be left out and then keep their defaults.
    if (read.flags == 0 || read.session.name.empty() || read.playerName.empty())
        return kInvalidParams;
    connection = std::move(read);
    return kOk;
}

Result ReadLobbyLaunch(const Environment& env, LobbyConnection& connection)
{
    const std::string path = env.Get(kLobbyLaunchVariable);
    // No path means an ordinary start, told apart from a launch file that fails.
    if (path.empty())
        return kNotLobbied;
    const auto bytes = fs::ReadWholeFile(path, static_cast<std::int64_t>(kMaxLobbyLaunchBytes));
    if (!bytes)
        return kInvalidParams;
    return ParseLobbyLaunch(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), connection);
}

} // namespace platform::net
