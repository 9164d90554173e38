#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace testing_support {

// Writes small MPEG-1 system streams byte by byte for demultiplexer tests.
class StreamBuilder {
public:
    struct Packet {
        std::uint8_t id = 0xE0;
        std::vector<std::uint8_t> payload;
        std::optional<std::uint32_t> pts;
        std::optional<std::uint32_t> dts; // written only with a pts
        int stuffing = 0;
        bool std = false; // an STD buffer field
        // When set, the length field says this instead of the real length.
        std::optional<std::uint16_t> declaredLength;

        Packet& Id(std::uint8_t value) { return id = value, *this; }
        Packet& Payload(std::vector<std::uint8_t> value) { return payload = std::move(value), *this; }
        Packet& Pts(std::uint32_t value) { return pts = value, *this; }
        Packet& Dts(std::uint32_t value) { return dts = value, *this; }
        Packet& Stuffing(int value) { return stuffing = value, *this; }
        Packet& Std(bool value) { return std = value, *this; }
        Packet& Declared(std::uint16_t value) { return declaredLength = value, *this; }
    };

    StreamBuilder& Pack()
    {
        Code(0xBA);
        Bytes({ 0x21, 0x00, 0x01, 0x00, 0x01, 0x80, 0x00, 0x01 });
        return *this;
    }
    StreamBuilder& SystemHeader(std::uint32_t rateBound)
    {
        Code(0xBB);
        Bytes({ 0x00, 0x06 });
        Bytes({ static_cast<std::uint8_t>(0x80 | (rateBound >> 15 & 0x7F)), static_cast<std::uint8_t>(rateBound >> 7),
            static_cast<std::uint8_t>(rateBound << 1 | 1), 0x04, 0xE1, 0xFF });
        return *this;
    }
    StreamBuilder& Add(const Packet& packet)
    {
        std::vector<std::uint8_t> body(static_cast<std::size_t>(packet.stuffing), 0xFF);
        if (packet.std)
            body.insert(body.end(), { 0x40, 0x20 });
        if (packet.pts && packet.dts) {
            Stamp(body, 0x30, *packet.pts);
            Stamp(body, 0x10, *packet.dts);
        } else if (packet.pts) {
            Stamp(body, 0x20, *packet.pts);
        } else {
            body.push_back(0x0F);
        }
        body.insert(body.end(), packet.payload.begin(), packet.payload.end());
        Code(packet.id);
        const std::size_t length = packet.declaredLength ? *packet.declaredLength : body.size();
        Bytes({ static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length) });
        Bytes(body);
        return *this;
    }
    StreamBuilder& End()
    {
        Code(0xB9);
        return *this;
    }
    StreamBuilder& Bytes(const std::vector<std::uint8_t>& bytes)
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::vector<std::uint8_t> data;

private:
    void Code(std::uint8_t id) { Bytes({ 0x00, 0x00, 0x01, id }); }
    static void Stamp(std::vector<std::uint8_t>& out, std::uint8_t prefix, std::uint32_t value)
    {
        const std::uint64_t v = value;
        out.push_back(static_cast<std::uint8_t>(prefix | (v >> 29 & 0x0E) | 1));
        out.push_back(static_cast<std::uint8_t>(v >> 22));
        out.push_back(static_cast<std::uint8_t>((v >> 14 & 0xFE) | 1));
        out.push_back(static_cast<std::uint8_t>(v >> 7));
        out.push_back(static_cast<std::uint8_t>((v << 1 & 0xFE) | 1));
    }
};

// Bytes 0, 1, 2, ... of the given length, so that a run can be checked for where it came from.
inline std::vector<std::uint8_t> Counting(std::size_t length, std::uint8_t start = 0)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(start + i * 7);
    return bytes;
}

} // namespace testing_support
