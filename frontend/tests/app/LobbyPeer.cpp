// A machine of a tournament lobby on the real transport, for the end-to-end tests: it joins a
// session (a joiner) or hosts one under the game's application id (a host), prints every message
// it receives, taken apart as the lobby's messages, and sends on command the lobby messages a good
// program sends as well as the bad ones a broken or hostile program could send. Commands arrive on
// standard input, one a line:
//
//   charinfo NAME COLOUR HERO   a good character message to the host
//   ready                       the request to launch, to the host
//   roster                      (host) the table: this player in colour 0, then each player that
//                               joined, in colours 1, 2, ...
//   mazes FILE...               (host) a maze list of these files to every player
//   chat TEXT                   a chat line to every player
//   bad CASE                    one message of the table below
//   quit                        leaves the session and ends (as does the end of the input)
//
// Usage: lobbypeer join|host --name PLAYER [--session NAME] [--address HOST] [--port P] [--max N]
//        [--find-ms MS] [--all]
// A joiner searches at HOST (default 127.0.0.1) and port P (default the game's) for the session
// called NAME and joins it; with --all it also tries a session that is full or closed to joins. A
// host answers searches on port P.
//
// Printed: "joined ID", "hosting ID" or "failed WHAT"; then for each message "create ID NAME",
// "destroy ID", "lost", "host", "roster NAME:COLOUR:HERO:READY ...", "mazes FILE ...", "launch from
// ID", "chat TEXT", "charinfo NAME COLOUR HERO VERSION from ID", "maze-request from ID", "ready from
// ID", "refused KIND from ID" (a lobby message that does not read), "other TYPE SIZE from ID"; and
// "sent WHAT" after each command.

#include "engine/net/DirectPlay.h"
#include "engine/testing/CommandLines.h"
#include "frontend/lobby/LobbyPackets.h"
#include "frontend/lobby/NetConnectionMenu.h"
#include "game/net/MessageKinds.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/clock/Clock.h"
#include "platform/net/EnetNetService.h"
#include "platform/net/SystemMessage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace net = platform::net;
namespace lobby = frontend::lobby;
using game::MessageKind;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kReceiveArea = 8192;
constexpr int kCommandWaitMs = 5;
// Past the game's receive area (3000 bytes), and past the largest kind.
constexpr std::size_t kOversize = 4000;

struct Options {
    bool host = false;
    std::string name = "PEER";
    std::string session;
    std::string address = "127.0.0.1";
    std::uint16_t port = platform::net::kDefaultPort;
    std::uint32_t maxPlayers = 4;
    std::uint32_t findMs = 20000;
    bool all = false; // a joiner also finds sessions that are full or closed to joins
};

std::uint16_t LengthOf(MessageKind kind)
{
    return game::FindMessageKind(static_cast<std::uint8_t>(kind))->length;
}

Bytes CharInfo(const std::string& name, std::uint8_t colour, std::uint8_t hero, std::uint8_t version, net::PlayerId id)
{
    Bytes bytes(LengthOf(MessageKind::CharInfo));
    lobby::WriteCharInfo(bytes.data(), { name, colour, hero, version }, id);
    return bytes;
}

Bytes Roster(const std::vector<lobby::RosterEntry>& entries)
{
    Bytes bytes(LengthOf(MessageKind::Roster));
    lobby::WriteRoster(bytes.data(), entries);
    return bytes;
}

Bytes MazeList(const std::vector<std::string>& files)
{
    std::vector<lobby::MazeListEntry> entries;
    for (const std::string& file : files)
        entries.push_back({ file, file, 0, 15, 0, 8, {} });
    Bytes bytes(LengthOf(MessageKind::MazeList));
    lobby::WriteMazeList(bytes.data(), entries);
    return bytes;
}

Bytes Launch()
{
    Bytes bytes(LengthOf(MessageKind::Launch));
    lobby::WriteLaunch(bytes.data());
    return bytes;
}

Bytes Chat(const std::string& name, const std::string& text)
{
    Bytes bytes(LengthOf(MessageKind::Chat));
    lobby::WriteChatPiece(bytes.data(), name, text);
    return bytes;
}

// The message with its length field and its size both `length`.
Bytes Resized(Bytes bytes, std::size_t length)
{
    bytes.resize(length, 0);
    platform::StoreLE16(bytes.data() + 2, static_cast<std::uint16_t>(length));
    return bytes;
}

class LobbyPeer {
public:
    explicit LobbyPeer(const Options& options)
        : options_(options)
        , service_(clock_, 0)
    {
    }

    int Run();

private:
    struct BadCase {
        const char* name;
        bool toHost; // to the host alone; otherwise to every player
        std::function<Bytes(LobbyPeer&)> build;
    };

    bool Start();
    bool Join();
    bool Host();
    void Drain();
    void Print(net::PlayerId from, std::span<const std::uint8_t> bytes);
    void Command(const std::string& line);
    bool ReadCommands();
    void Send(const Bytes& bytes, net::PlayerId to, const std::string& what);
    std::vector<lobby::RosterEntry> Table() const;
    static const std::vector<BadCase>& BadCases();

    Options options_;
    platform::SystemClock clock_;
    net::EnetNetService service_;
    net::PlayerId id_ = 0;
    // A host's joined players, in the order they came.
    std::vector<std::pair<net::PlayerId, std::string>> joined_;
    engine::test::CommandLines commands_;
    bool running_ = true;
};

const std::vector<LobbyPeer::BadCase>& LobbyPeer::BadCases()
{
    static const std::vector<BadCase> cases = {
        // A joiner's character message: the flag byte of an older program, then fields out of range,
        // the wrong length and a size past the receive area.
        { "char-flag", true, [](LobbyPeer& p) { return CharInfo(p.options_.name, 3, 0, 0, p.id_); } },
        { "char-colour", true,
            [](LobbyPeer& p) {
                Bytes bytes = CharInfo(p.options_.name, 3, 0, lobby::kProtocolVersion, p.id_);
                bytes[16] = 42; // the colour
                return bytes;
            } },
        { "char-hero", true,
            [](LobbyPeer& p) {
                Bytes bytes = CharInfo(p.options_.name, 3, 0, lobby::kProtocolVersion, p.id_);
                bytes[17] = 9; // the hero
                return bytes;
            } },
        { "char-name", true,
            [](LobbyPeer& p) {
                Bytes bytes = CharInfo(p.options_.name, 3, 0, lobby::kProtocolVersion, p.id_);
                std::fill(bytes.begin() + 4, bytes.begin() + 4 + lobby::kNameField, 'K');
                return bytes;
            } },
        { "char-long", true,
            [](LobbyPeer& p) { return Resized(CharInfo(p.options_.name, 3, 0, lobby::kProtocolVersion, p.id_), 24); } },
        { "char-short", true,
            [](LobbyPeer& p) { return Resized(CharInfo(p.options_.name, 3, 0, lobby::kProtocolVersion, p.id_), 10); } },
        { "char-oversized", true,
            [](LobbyPeer& p) {
                return Resized(CharInfo(p.options_.name, 3, 0, lobby::kProtocolVersion, p.id_), kOversize);
            } },
        // What only the host may send, from whoever sends it.
        { "forged-roster", false,
            [](LobbyPeer& p) {
                return Roster({ { p.options_.name, 0, 0, true, p.id_ }, { "GHOST", 1, 0, true, 0x7777 } });
            } },
        { "forged-mazes", false, [](LobbyPeer&) { return MazeList({ "FORGED.MAZ" }); } },
        { "forged-launch", false, [](LobbyPeer&) { return Launch(); } },
        // The host's messages with fields out of range, of the wrong length or past the receive area.
        { "roster-colour", false,
            [](LobbyPeer& p) {
                Bytes bytes = Roster(p.Table());
                bytes[4 + 12] = 200; // the first entry's colour
                return bytes;
            } },
        { "roster-hero", false,
            [](LobbyPeer& p) {
                Bytes bytes = Roster(p.Table());
                bytes[4 + 13] = 7; // the first entry's hero
                return bytes;
            } },
        { "roster-name", false,
            [](LobbyPeer& p) {
                Bytes bytes = Roster(p.Table());
                std::fill(bytes.begin() + 4, bytes.begin() + 4 + lobby::kNameField, 'R');
                return bytes;
            } },
        { "roster-short", false,
            [](LobbyPeer& p) { return Resized(Roster(p.Table()), LengthOf(MessageKind::Roster) - 1); } },
        { "roster-oversized", false, [](LobbyPeer& p) { return Resized(Roster(p.Table()), kOversize); } },
        { "mazes-parent", false, [](LobbyPeer&) { return MazeList({ "../../X.MAZ" }); } },
        { "mazes-dots", false, [](LobbyPeer&) { return MazeList({ ".." }); } },
        { "mazes-slash", false, [](LobbyPeer&) { return MazeList({ "MULTI/X.MAZ" }); } },
        { "mazes-backslash", false, [](LobbyPeer&) { return MazeList({ "..\\X.MAZ" }); } },
        { "mazes-long", false, [](LobbyPeer&) { return MazeList({ "ABCDEFGHIJ.MAZ" }); } },
        { "mazes-name", false,
            [](LobbyPeer&) {
                Bytes bytes = MazeList({ "X.MAZ" });
                std::fill(bytes.begin() + 5, bytes.begin() + 5 + lobby::kMazeNameField, 'n');
                return bytes;
            } },
        { "launch-long", false, [](LobbyPeer&) { return Resized(Launch(), 5); } },
        { "chat-name", false,
            [](LobbyPeer& p) {
                Bytes bytes = Chat(p.options_.name, "x");
                std::fill(bytes.begin() + 4, bytes.end(), 'c');
                return bytes;
            } },
    };
    return cases;
}

std::vector<lobby::RosterEntry> LobbyPeer::Table() const
{
    std::vector<lobby::RosterEntry> entries { { options_.name, 0, 0, false, id_ } };
    for (const auto& [id, name] : joined_)
        entries.push_back(
            { name.substr(0, lobby::kNameField - 1), static_cast<std::uint8_t>(entries.size()), 0, false, id });
    return entries;
}

bool LobbyPeer::Start()
{
    if (service_.Initialize({ net::ServiceProvider::TcpIp, options_.address, options_.port }) != net::kOk) {
        std::printf("failed initialize\n");
        return false;
    }
    return options_.host ? Host() : Join();
}

bool LobbyPeer::Host()
{
    net::SessionDesc desc;
    desc.flags = engine::kHostSessionFlags;
    desc.application = frontend::NetConnectionMenu::kApplicationGuid;
    desc.maxPlayers = options_.maxPlayers;
    desc.name = options_.session;
    if (service_.Open(desc, net::kOpenCreate) != net::kOk
        || service_.CreatePlayer(options_.name, net::kPlayerServer, id_) != net::kOk) {
        std::printf("failed host\n");
        return false;
    }
    std::printf("hosting %u\n", id_);
    return true;
}

bool LobbyPeer::Join()
{
    const std::uint32_t start = clock_.Milliseconds();
    while (clock_.Milliseconds() - start < options_.findMs) {
        std::optional<net::SessionDesc> found;
        service_.EnumSessions(frontend::NetConnectionMenu::kApplicationGuid, 0,
            net::kEnumAsync | (options_.all ? net::kEnumAll : 0),
            [&](const net::SessionDesc* desc, std::uint32_t&, std::uint32_t) {
                if (desc && !found && (options_.session.empty() || desc->name == options_.session))
                    found = *desc;
                return desc != nullptr;
            });
        if (found) {
            const net::Result result = service_.Open(*found, net::kOpenJoin);
            if (result != net::kOk) {
                std::printf("failed join %08X\n", result);
                return false;
            }
            if (service_.CreatePlayer(options_.name, 0, id_) != net::kOk) {
                std::printf("failed player\n");
                return false;
            }
            std::printf("joined %u\n", id_);
            return true;
        }
        clock_.Sleep(50);
    }
    std::printf("failed find\n");
    return false;
}

void LobbyPeer::Print(net::PlayerId from, std::span<const std::uint8_t> bytes)
{
    if (from == net::kSystemSender) {
        const std::uint32_t type = bytes.size() >= 4 ? platform::LoadLE32(bytes.data()) : 0;
        const std::uint32_t player = bytes.size() >= 12 ? platform::LoadLE32(bytes.data() + 8) : 0;
        if (type == net::kSysCreatePlayer) {
            const std::string name = net::ReadShortName(bytes);
            std::printf("create %u %s\n", player, name.c_str());
            if (options_.host)
                joined_.emplace_back(player, name);
        } else if (type == net::kSysDestroyPlayer) {
            std::printf("destroy %u\n", player);
            std::erase_if(joined_, [&](const auto& p) { return p.first == player; });
        } else if (type == net::kSysSessionLost) {
            std::printf("lost\n");
        } else if (type == net::kSysHost) {
            std::printf("host\n");
        } else {
            std::printf("system %u\n", type);
        }
        return;
    }
    const std::uint8_t type = bytes.empty() ? 0 : bytes[0];
    const auto refused = [&](const char* kind) { std::printf("refused %s from %u\n", kind, from); };
    switch (static_cast<MessageKind>(type)) {
    case MessageKind::CharInfo:
        if (const auto info = lobby::ReadCharInfo(bytes))
            std::printf(
                "charinfo %s %u %u %u from %u\n", info->name.c_str(), info->colour, info->hero, info->version, from);
        else
            refused("charinfo");
        break;
    case MessageKind::Roster:
        if (const auto roster = lobby::ReadRoster(bytes)) {
            std::string line = "roster";
            for (const lobby::RosterEntry& e : roster->entries)
                line += " " + e.name + ":" + std::to_string(e.colour) + ":" + std::to_string(e.hero) + ":"
                    + std::to_string(e.ready ? 1 : 0);
            std::printf("%s\n", line.c_str());
        } else {
            refused("roster");
        }
        break;
    case MessageKind::MazeList:
        if (const auto mazes = lobby::ReadMazeList(bytes)) {
            std::string line = "mazes";
            for (const lobby::MazeListEntry& e : *mazes)
                line += " " + e.file;
            std::printf("%s\n", line.c_str());
        } else {
            refused("mazes");
        }
        break;
    case MessageKind::MazeListRequest:
        std::printf("maze-request from %u\n", from);
        break;
    case MessageKind::RequestToLaunch:
        std::printf("ready from %u\n", from);
        break;
    case MessageKind::Launch:
        std::printf("launch from %u\n", from);
        break;
    case MessageKind::Chat:
        if (const auto text = lobby::ReadChat(bytes))
            std::printf("chat %s\n", text->c_str());
        else
            refused("chat");
        break;
    default:
        std::printf("other %u %zu from %u\n", type, bytes.size(), from);
    }
}

void LobbyPeer::Drain()
{
    std::array<std::uint8_t, kReceiveArea> area {};
    net::ReceivedMessage received;
    while (service_.Receive(0, id_, net::kReceiveToPlayer, area, received) == net::kOk)
        Print(received.from, std::span<const std::uint8_t>(area.data(), received.size));
}

void LobbyPeer::Send(const Bytes& bytes, net::PlayerId to, const std::string& what)
{
    const net::Result result = service_.Send(id_, to, net::kSendGuaranteed, bytes);
    if (result == net::kOk)
        std::printf("sent %s\n", what.c_str());
    else
        std::printf("failed send %s %08X\n", what.c_str(), result);
}

void LobbyPeer::Command(const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "charinfo") {
        std::string name;
        unsigned colour = 0;
        unsigned hero = 0;
        if (in >> name >> colour >> hero)
            Send(CharInfo(name, static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(hero),
                     lobby::kProtocolVersion, id_),
                net::kServerPlayerId, line);
    } else if (verb == "ready") {
        Bytes bytes(LengthOf(MessageKind::RequestToLaunch));
        lobby::WriteRequestToLaunch(bytes.data());
        Send(bytes, net::kServerPlayerId, line);
    } else if (verb == "roster") {
        Send(Roster(Table()), net::kAllPlayers, line);
    } else if (verb == "mazes") {
        std::vector<std::string> files;
        for (std::string file; in >> file;)
            files.push_back(file);
        Send(MazeList(files), net::kAllPlayers, line);
    } else if (verb == "chat") {
        std::string text;
        std::getline(in >> std::ws, text);
        Send(Chat(options_.name, text), net::kAllPlayers, line);
    } else if (verb == "bad") {
        std::string name;
        in >> name;
        const auto& cases = BadCases();
        const auto it = std::find_if(cases.begin(), cases.end(), [&](const BadCase& c) { return name == c.name; });
        if (it == cases.end())
            std::printf("unknown %s\n", line.c_str());
        else
            Send(it->build(*this), it->toHost ? net::kServerPlayerId : net::kAllPlayers, line);
    } else if (verb == "quit") {
        running_ = false;
    } else if (!verb.empty()) {
        std::printf("unknown %s\n", line.c_str());
    }
}

bool LobbyPeer::ReadCommands()
{
    const bool open = commands_.Take(kCommandWaitMs, [this](const std::string& line) {
        Command(line);
        return running_;
    });
    return open && running_;
}

int LobbyPeer::Run()
{
    if (!Start())
        return 1;
    std::fflush(stdout);
    while (ReadCommands()) {
        Drain();
        std::fflush(stdout);
    }
    if (id_)
        service_.DestroyPlayer(id_);
    service_.Close();
    std::printf("left\n");
    return 0;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    if (argc < 2)
        return false;
    const std::string role = argv[1];
    if (role != "join" && role != "host")
        return false;
    options.host = role == "host";
    for (int i = 2; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--all") {
            options.all = true;
            --i;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[i + 1];
        if (flag == "--name")
            options.name = value;
        else if (flag == "--session")
            options.session = value;
        else if (flag == "--address")
            options.address = value;
        else if (flag == "--port")
            options.port = static_cast<std::uint16_t>(std::strtoul(value, nullptr, 10));
        else if (flag == "--max")
            options.maxPlayers = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        else if (flag == "--find-ms")
            options.findMs = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: lobbypeer join|host --name PLAYER [--session NAME] [--address HOST] [--port P] [--max N] "
            "[--find-ms MS] [--all]\n");
        return 2;
    }
    return LobbyPeer(options).Run();
}
