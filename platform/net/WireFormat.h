#pragma once

#include "platform/net/NetTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The messages that the machines of a session exchange, and the datagrams of the session query.
// Every decoder checks each length and count against what it received and against its limit, and
// answers nothing for a message that does not hold together.
namespace platform::net::wire {

inline constexpr std::uint8_t kVersion = 2;
inline constexpr std::size_t kMaxNodes = 64;

enum class Kind : std::uint8_t {
    Hello = 1, // first message on every link: who is calling
    JoinAccept = 2,
    JoinRefuse = 3,
    PlayerCreated = 4, // a new player: the receivers report it
    PlayerExists = 5, // a player that existed before the link: learned silently
    PlayerDestroyed = 6,
    Data = 7,
    SessionUpdate = 8,
    Ping = 9, // keeps a quiet link alive
    Welcome = 10, // a member's answer to another member's Hello: the link is made on both sides
};

struct NodeAddress {
    std::uint32_t node = 0;
    std::uint32_t ip = 0; // host byte order
    std::uint16_t port = 0;
};

struct Hello {
    Guid application {};
    Guid instance {};
    std::uint32_t node = 0; // 0: asks to join
    std::uint16_t port = 0; // where the caller takes links from other machines
};

struct JoinAccept {
    std::uint32_t node = 0; // the id given to the joiner
    std::uint32_t host = 0;
    SessionDesc desc;
    std::vector<NodeAddress> nodes; // every other machine of the session but the host
};

struct PlayerRecord {
    PlayerId id = 0;
    std::uint32_t flags = 0;
    std::string name;
};

struct Data {
    PlayerId from = 0;
    PlayerId to = 0;
    std::span<const std::uint8_t> payload;
};

struct Query {
    Guid application {};
};

struct Reply {
    std::uint16_t port = 0;
    SessionDesc desc;
};

std::optional<Kind> PeekKind(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> Encode(const Hello& message);
std::vector<std::uint8_t> Encode(const JoinAccept& message);
std::vector<std::uint8_t> EncodeJoinRefuse(Result result);
std::vector<std::uint8_t> Encode(Kind kind, const PlayerRecord& player); // PlayerCreated or PlayerExists
std::vector<std::uint8_t> EncodePlayerDestroyed(PlayerId id);
std::vector<std::uint8_t> Encode(PlayerId from, PlayerId to, std::span<const std::uint8_t> payload);
std::vector<std::uint8_t> EncodeSessionUpdate(const SessionDesc& desc);
std::vector<std::uint8_t> EncodePing();
std::vector<std::uint8_t> EncodeWelcome();

std::optional<Hello> DecodeHello(std::span<const std::uint8_t> bytes);
std::optional<JoinAccept> DecodeJoinAccept(std::span<const std::uint8_t> bytes);
std::optional<Result> DecodeJoinRefuse(std::span<const std::uint8_t> bytes);
std::optional<PlayerRecord> DecodePlayer(std::span<const std::uint8_t> bytes);
std::optional<PlayerId> DecodePlayerDestroyed(std::span<const std::uint8_t> bytes);
// The payload refers into `bytes`.
std::optional<Data> DecodeData(std::span<const std::uint8_t> bytes);
std::optional<SessionDesc> DecodeSessionUpdate(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> Encode(const Query& query);
std::vector<std::uint8_t> Encode(const Reply& reply);
std::optional<Query> DecodeQuery(std::span<const std::uint8_t> bytes);
std::optional<Reply> DecodeReply(std::span<const std::uint8_t> bytes);

} // namespace platform::net::wire
