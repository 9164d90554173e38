/*
 * Turns session messages and query datagrams into bytes and back. Encoders append fields to a
 * Writer; decoders take them in the same order from a Reader, so the two sides of a message must
 * change together. A failed read sticks in the Reader, which lets a decoder read all its fields
 * and check once at the end through Finish. Session messages begin with a kind byte, while query
 * datagrams begin with an eight-byte mark instead.
 */
#include "platform/net/WireFormat.h"

#include <algorithm>
#include <cstring>

namespace platform::net::wire {
namespace {

// Both datagrams of the session query start with a mark of their own, so that stray traffic on
// the query port is told apart from them.
constexpr std::array<std::uint8_t, 8> kQueryMark { 'Z', 'r', 'b', 'N', 'e', 't', 'Q', kVersion };
// The marks differ in their seventh byte and end in the version, so one comparison rejects both
// the wrong datagram and another version.
constexpr std::array<std::uint8_t, 8> kReplyMark { 'Z', 'r', 'b', 'N', 'e', 't', 'R', kVersion };

// Little-endian fields appended one by one.
class Writer {
public:
    // The kind goes in first because PeekKind looks for it in byte 0.
    explicit Writer(Kind kind) { U8(static_cast<std::uint8_t>(kind)); }
    Writer() = default;
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v)
    {
        // Low byte first: 0x1234 goes out as 34 12.
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Bytes(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    // A length of 16 bits, then the text, cut to `limit` bytes.
    void Text(const std::string& text, std::size_t limit)
    {
        const std::size_t n = std::min(text.size(), limit);
        U16(static_cast<std::uint16_t>(n));
        Bytes({ reinterpret_cast<const std::uint8_t*>(text.data()), n });
    }
    void Desc(const SessionDesc& desc)
    {
        U32(desc.flags);
        Bytes(desc.instance);
        Bytes(desc.application);
        U32(desc.maxPlayers);
        U32(desc.currentPlayers);
        Text(desc.name, kMaxSessionName);
    }
    // Moves the buffer out, so the writer is finished after this.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads fields in order; a read past the end answers zeros and marks the reader failed.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && pos_ == bytes_.size(); }
    std::span<const std::uint8_t> Rest() const { return bytes_.subspan(std::min(pos_, bytes_.size())); }
    std::uint8_t U8() { return Has(1) ? bytes_[pos_++] : 0; }
    std::uint16_t U16()
    {
        // Read in a statement of its own: the operands of | have no fixed order, so two reads in
        // one expression could swap the bytes.
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | U8() << 8);
    }
    std::uint32_t U32()
    {
        const std::uint32_t lo = U16();
        // Widened to 32 bits before the shift, since a 16-bit value would be promoted to a signed
        // int and could overflow it.
        return lo | std::uint32_t { U16() } << 16;
    }
    void Bytes(std::span<std::uint8_t> out)
    {
        // On a short message `out` is left as it was, so the caller's initial values remain.
        if (!Has(out.size()))
            return;
        std::memcpy(out.data(), bytes_.data() + pos_, out.size());
        pos_ += out.size();
    }
    // A text longer than `limit` does not hold together: no sender of ours writes one.
    std::string Text(std::size_t limit)
    {
        const std::size_t n = U16();
        if (n > limit || !Has(n)) {
            ok_ = false;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        // Steps over all n bytes whatever the cut below does: for the five bytes a, b, 0, c, d the
        // text is "ab", yet the next field starts after d.
        pos_ += n;
        // A name ends at its first zero byte, as the game's fixed fields do.
        text.resize(std::strlen(text.c_str()));
        return text;
    }
    SessionDesc Desc()
    {
        SessionDesc desc;
        desc.flags = U32();
        Bytes(desc.instance);
        Bytes(desc.application);
        desc.maxPlayers = U32();
        desc.currentPlayers = U32();
        desc.name = Text(kMaxSessionName);
        return desc;
    }
    bool Mark(const std::array<std::uint8_t, 8>& mark)
    {
        std::array<std::uint8_t, 8> seen {};
        Bytes(seen);
        // Stores the result in ok_ too, so after a wrong mark every later read fails.
        return ok_ = ok_ && seen == mark;
    }

private:
    bool Has(std::size_t n)
    {
        // Once false, ok_ stays false. Comparing with the bytes left, rather than adding n to
        // pos_, cannot overflow, and pos_ never passes the end because it advances only after this
        // check.
        ok_ = ok_ && bytes_.size() - pos_ >= n;
        return ok_;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// A reader past the kind byte of a message of the given kind, or nothing.
std::optional<Reader> Open(std::span<const std::uint8_t> bytes, Kind kind)
{
    // An empty answer from PeekKind also differs from `kind`, so empty and unknown messages stop
    // here.
    if (PeekKind(bytes) != kind)
        return std::nullopt;
    Reader reader(bytes);
    reader.U8();
    return reader;
}

// Succeeds only if no read failed and no byte is left over, so a message with trailing bytes is
// rejected as a short one is.
template <typename T> std::optional<T> Finish(const Reader& reader, T value)
{
    if (!reader.AtEnd())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Kind> PeekKind(std::span<const std::uint8_t> bytes)
{
    // The range test relies on Hello being the first kind and Welcome the last, with no gaps; a
    // kind added after Welcome has to move the upper bound.
    if (bytes.empty() || bytes[0] < static_cast<std::uint8_t>(Kind::Hello)
        || bytes[0] > static_cast<std::uint8_t>(Kind::Welcome))
        return std::nullopt;
    return static_cast<Kind>(bytes[0]);
}

std::vector<std::uint8_t> Encode(const Hello& message)
{
    Writer w(Kind::Hello);
    w.U8(kVersion);
    w.Bytes(message.application);
    w.Bytes(message.instance);
    w.U32(message.node);
    w.U16(message.port);
    return w.Take();
}

std::optional<Hello> DecodeHello(std::span<const std::uint8_t> bytes)
{
    auto r = Open(bytes, Kind::Hello);
    // The version is checked before the other fields, as their layout may depend on it.
    if (!r || r->U8() != kVersion)
        return std::nullopt;
    Hello message;
    r->Bytes(message.application);
    r->Bytes(message.instance);
    message.node = r->U32();
    message.port = r->U16();
    return Finish(*r, message);
}

std::vector<std::uint8_t> Encode(const JoinAccept& message)
{
    Writer w(Kind::JoinAccept);
    w.U32(message.node);
    w.U32(message.host);
    w.Desc(message.desc);
    // The count written is the cut one, so it matches the entries that follow: 70 nodes go out as
    // 64 and the last six are dropped.
    const std::size_t count = std::min(message.nodes.size(), kMaxNodes);
    w.U16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        w.U32(message.nodes[i].node);
        w.U32(message.nodes[i].ip);
        w.U16(message.nodes[i].port);
    }
    return w.Take();
}

std::optional<JoinAccept> DecodeJoinAccept(std::span<const std::uint8_t> bytes)
{
    auto r = Open(bytes, Kind::JoinAccept);
    if (!r)
        return std::nullopt;
    JoinAccept message;
    message.node = r->U32();
    message.host = r->U32();
    message.desc = r->Desc();
    const std::size_t count = r->U16();
    if (count > kMaxNodes)
        return std::nullopt;
    // Stops at the first failed read, so a count larger than the message does not add a run of
    // empty entries. The one zeroed entry this can leave is discarded with the message by Finish.
    for (std::size_t i = 0; i < count && r->Ok(); ++i) {
        NodeAddress node;
        node.node = r->U32();
        node.ip = r->U32();
        node.port = r->U16();
        message.nodes.push_back(node);
    }
    return Finish(*r, std::move(message));
}

std::vector<std::uint8_t> EncodeJoinRefuse(Result result)
{
    Writer w(Kind::JoinRefuse);
    w.U32(result);
    return w.Take();
}

std::optional<Result> DecodeJoinRefuse(std::span<const std::uint8_t> bytes)
{
    auto r = Open(bytes, Kind::JoinRefuse);
    if (!r)
        return std::nullopt;
    const Result result = r->U32();
    return Finish(*r, result);
}

std::vector<std::uint8_t> Encode(Kind kind, const PlayerRecord& player)
{
    Writer w(kind);
    w.U32(player.id);
    w.U32(player.flags);
    w.Text(player.name, kMaxPlayerName);
    return w.Take();
}

std::optional<PlayerRecord> DecodePlayer(std::span<const std::uint8_t> bytes)
{
    // Two kinds share this layout, so the kind is tested here rather than by Open, which takes
    // just one.
    const auto kind = PeekKind(bytes);
    if (kind != Kind::PlayerCreated && kind != Kind::PlayerExists)
        return std::nullopt;
    Reader r(bytes);
    r.U8();
    PlayerRecord player;
    player.id = r.U32();
    player.flags = r.U32();
    player.name = r.Text(kMaxPlayerName);
    return Finish(r, std::move(player));
}

std::vector<std::uint8_t> EncodePlayerDestroyed(PlayerId id)
{
    Writer w(Kind::PlayerDestroyed);
    w.U32(id);
    return w.Take();
}

std::optional<PlayerId> DecodePlayerDestroyed(std::span<const std::uint8_t> bytes)
{
    auto r = Open(bytes, Kind::PlayerDestroyed);
    if (!r)
        return std::nullopt;
    const PlayerId id = r->U32();
    return Finish(*r, id);
}

std::vector<std::uint8_t> Encode(PlayerId from, PlayerId to, std::span<const std::uint8_t> payload)
{
    Writer w(Kind::Data);
    w.U32(from);
    w.U32(to);
    w.Bytes(payload);
    return w.Take();
}

std::optional<Data> DecodeData(std::span<const std::uint8_t> bytes)
{
    auto r = Open(bytes, Kind::Data);
    if (!r)
        return std::nullopt;
    Data data;
    data.from = r->U32();
    data.to = r->U32();
    // The payload has no length field and runs to the end of the message, so Finish does not apply
    // and the size is limited here instead. A message that ends right after the two ids is valid,
    // with an empty payload.
    if (!r->Ok() || r->Rest().size() > kMaxMessage)
        return std::nullopt;
    data.payload = r->Rest();
    return data;
}

std::vector<std::uint8_t> EncodeSessionUpdate(const SessionDesc& desc)
{
    Writer w(Kind::SessionUpdate);
    w.Desc(desc);
    return w.Take();
}

std::optional<SessionDesc> DecodeSessionUpdate(std::span<const std::uint8_t> bytes)
{
    auto r = Open(bytes, Kind::SessionUpdate);
    if (!r)
        return std::nullopt;
    SessionDesc desc = r->Desc();
    return Finish(*r, std::move(desc));
}

std::vector<std::uint8_t> EncodePing()
{
    // The kind byte is the whole message.
    return Writer(Kind::Ping).Take();
}

std::vector<std::uint8_t> EncodeWelcome()
{
    return Writer(Kind::Welcome).Take();
}

std::vector<std::uint8_t> Encode(const Query& query)
{
    // No kind byte here: the mark starts with 'Z', which is 90 and outside the kinds 1 to 10, so
    // PeekKind answers nothing for a query or a reply.
    Writer w;
    w.Bytes(kQueryMark);
    w.Bytes(query.application);
    return w.Take();
}

std::optional<Query> DecodeQuery(std::span<const std::uint8_t> bytes)
{
    Reader r(bytes);
    if (!r.Mark(kQueryMark))
        return std::nullopt;
    Query query;
    r.Bytes(query.application);
    return Finish(r, query);
}

std::vector<std::uint8_t> Encode(const Reply& reply)
{
    Writer w;
    w.Bytes(kReplyMark);
    w.U16(reply.port);
    w.Desc(reply.desc);
    return w.Take();
}

std::optional<Reply> DecodeReply(std::span<const std::uint8_t> bytes)
{
    Reader r(bytes);
    if (!r.Mark(kReplyMark))
        return std::nullopt;
    Reply reply;
    reply.port = r.U16();
    // The description carries its own name length, so it can come last and still be checked for
    // leftover bytes.
    reply.desc = r.Desc();
    return Finish(r, std::move(reply));
}

} // namespace platform::net::wire
