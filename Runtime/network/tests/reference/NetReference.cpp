// A client of the engine's server from ENet alone, written from the
// transport kit's README and the engine's message layouts, not from the
// kit's code: it makes the kit's handshake by hand, sends the client's
// initialisation request, decodes the server's answer with its own reader
// and leaves with the disconnection notice. One JSON object a line on
// standard output.
//
//     net_reference [--call] PORT [PASSWORD [LISTEN_MS MODE]]
//
// With LISTEN_MS it stays that long after the answer and decodes every
// state packet of a view observing a Transform: mode 2 plain, mode 1 as
// deltas over the values it last took. With --call it sends, after the
// answer, one script call laid out by hand: "Logged" (int, float, string,
// Vector3) to the server's scene view 1, with its time stamp.

#include <enet/enet.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace
{

void PutBig(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t GetBig(const uint8_t* data, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | data[i];
    return value;
}

void Send(ENetPeer* peer, const std::vector<uint8_t>& bytes)
{
    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

// Bits from the most significant bit of each byte down; fields of n bits
// are the value's little-endian bytes, whole bytes first, then the low bits
// of the last; numbers big-endian.
class BitReader
{
public:
    BitReader(const uint8_t* data, size_t length) : m_Data(data), m_Bits(length * 8) {}
    bool Bit()
    {
        if (m_At >= m_Bits)
            throw std::runtime_error("past the end");
        const bool bit = (m_Data[m_At / 8] >> (7 - m_At % 8)) & 1;
        ++m_At;
        return bit;
    }
    uint32_t Bits(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 1) | (Bit() ? 1u : 0u);
        return value;
    }
    uint32_t Field(int count)
    {
        uint32_t value = 0;
        int shift = 0;
        for (; count >= 8; count -= 8, shift += 8)
            value |= Bits(8) << shift;
        if (count > 0)
            value |= Bits(count) << shift;
        return value;
    }
    float Float()
    {
        const uint32_t bits = Bits(32);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    size_t Left() const { return m_Bits - m_At; }

private:
    const uint8_t* m_Data;
    size_t m_Bits;
    size_t m_At = 0;
};

// The reader's mirror: bits from the most significant down, fields as
// little-endian bytes then the low bits, numbers big-endian.
class BitWriter
{
public:
    void Bit(bool bit)
    {
        if (m_Bits % 8 == 0)
            m_Data.push_back(0);
        if (bit)
            m_Data.back() |= static_cast<uint8_t>(0x80 >> (m_Bits % 8));
        ++m_Bits;
    }
    void Bits(uint64_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            Bit(((value >> i) & 1) != 0);
    }
    void Field(uint32_t value, int count)
    {
        for (; count >= 8; count -= 8, value >>= 8)
            Bits(value & 0xFF, 8);
        if (count > 0)
            Bits(value, count);
    }
    void Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Bits(bits, 32);
    }
    void Text(const std::string& text)
    {
        Bits(text.size(), 16);
        for (unsigned char c : text)
            Bits(c, 8);
    }
    void Append(const BitWriter& other)
    {
        for (uint32_t i = 0; i < other.m_Bits; ++i)
            Bit(((other.m_Data[i / 8] >> (7 - i % 8)) & 1) != 0);
    }
    uint32_t Count() const { return m_Bits; }
    const std::vector<uint8_t>& Bytes() const { return m_Data; }

private:
    std::vector<uint8_t> m_Data;
    uint32_t m_Bits = 0;
};

// The kit's call packet: 11, the name, a time stamp, the payload's bit count
// and its bits. The payload: the view ID in its short scene form (0, 0, a
// 4-bit level prefix, a 10-bit ID), the 3-bit mode (0: to the server), then
// the arguments in declaration order.
std::vector<uint8_t> HandBuiltCall(uint64_t time)
{
    BitWriter payload;
    payload.Bit(false);
    payload.Bit(false);
    payload.Field(0, 4);
    payload.Field(1, 10);
    payload.Bits(0, 3);
    payload.Bits(static_cast<uint32_t>(-40302), 32);
    payload.Float(2.5f);
    payload.Text("h\xC3\xA9llo");
    payload.Float(1.0f);
    payload.Float(-2.0f);
    payload.Float(0.5f);

    BitWriter packet;
    packet.Bits(11, 8);
    packet.Text("Logged");
    packet.Bit(true);
    packet.Bits(time, 64);
    packet.Bits(payload.Count(), 32);
    packet.Append(payload);
    return packet.Bytes();
}

nlohmann::json ReadViewID(BitReader& reader)
{
    if (!reader.Bit())
    {
        if (reader.Bit())
            return {0, reader.Field(14), 0};
        const uint32_t prefix = reader.Field(4);
        return {prefix, reader.Field(10), 1};
    }
    if (reader.Bit())
        throw std::runtime_error("64-bit view ID");
    if (reader.Bit())
        return {0, reader.Field(29), 0};
    const uint32_t prefix = reader.Field(15);
    return {prefix, reader.Field(14), 1};
}

void Print(const nlohmann::json& line)
{
    std::cout << line.dump() << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    const bool call = argc > 1 && std::string(argv[1]) == "--call";
    if (call)
    {
        --argc;
        ++argv;
    }
    if (argc < 2 || enet_initialize() != 0)
        return 2;
    const std::string password = argc > 2 ? argv[2] : "";
    const enet_uint32 listenMs = argc > 4 ? static_cast<enet_uint32>(std::atoi(argv[3])) : 0;
    const int mode = argc > 4 ? std::atoi(argv[4]) : 2;
    // Position, rotation and scale as the receiver last took them.
    float taken[10] = {};
    enet_uint32 answeredAt = 0;
    ENetHost* host = enet_host_create(nullptr, 1, 4, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(std::atoi(argv[1]));
    ENetPeer* server = enet_host_connect(host, &address, 4, 0);
    if (host == nullptr || server == nullptr)
        return 2;

    bool done = false;
    int exitCode = 1;
    const enet_uint32 start = enet_time_get();
    while (!done && enet_time_get() - start < 8000 + listenMs)
    {
        if (answeredAt != 0 && listenMs != 0 && enet_time_get() - answeredAt > listenMs)
        {
            enet_peer_disconnect_later(server, 19);
            answeredAt = 0;
        }
        ENetEvent event;
        if (enet_host_service(host, &event, 20) <= 0)
            continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT)
        {
            // The kit's request: 2, version 1, a GUID, the password, a clock.
            std::vector<uint8_t> request = {2, 1};
            PutBig(request, 0x1234567890ABCDEFull, 8);
            request.push_back(static_cast<uint8_t>(password.size()));
            request.insert(request.end(), password.begin(), password.end());
            PutBig(request, enet_time_get(), 8);
            Send(server, request);
        }
        else if (event.type == ENET_EVENT_TYPE_RECEIVE)
        {
            const uint8_t* data = event.packet->data;
            const size_t length = event.packet->dataLength;
            if (data[0] == 3 && length == 23)
            {
                Print({{"event", "accepted"}, {"serverGuid", std::to_string(GetBig(data + 1, 8))},
                       {"seenPort", GetBig(data + 13, 2)}, {"channel", event.channelID}});
                Send(server, {131, 0, 0, 0, 1});
            }
            else if (data[0] == 4 && length == 2)
            {
                Print({{"event", "refused"}, {"reason", data[1]}});
                exitCode = 0;
            }
            else if (data[0] == 129 && length >= 21 && (length - 1) % 4 == 0)
            {
                std::vector<int32_t> fields;
                for (size_t at = 1; at + 4 <= length; at += 4)
                    fields.push_back(static_cast<int32_t>(GetBig(data + at, 4)));
                Print({{"event", "clientInit"}, {"fields", fields}, {"channel", event.channelID}});
                answeredAt = enet_time_get();
                if (call)
                {
                    const uint64_t sentAt = enet_time_get();
                    Send(server, HandBuiltCall(sentAt));
                    // The send on the monotonic clock, the one the engine's network time reads.
                    const auto now = std::chrono::steady_clock::now().time_since_epoch();
                    Print({{"event", "called"}, {"time", sentAt},
                           {"monotonicMs", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}});
                }
                if (listenMs == 0)
                    enet_peer_disconnect_later(server, 19);
                exitCode = 0;
            }
            else if (data[0] == 27 && length >= 10 && (data[9] == 127 || data[9] == 128))
            {
                try
                {
                    BitReader reader(data + 10, length - 10);
                    const nlohmann::json viewID = ReadViewID(reader);
                    std::vector<float> values;
                    for (float& value : taken)
                    {
                        if (mode == 2 || reader.Bit())
                            value = reader.Float();
                        values.push_back(value);
                    }
                    Print({{"event", "state"}, {"type", data[9]}, {"time", GetBig(data + 1, 8)}, {"viewID", viewID},
                           {"values", values}, {"channel", event.channelID}, {"bitsLeft", reader.Left()}});
                }
                catch (const std::exception& error)
                {
                    Print({{"event", "badState"}, {"error", error.what()}});
                }
            }
            else
            {
                Print({{"event", "unexpected"}, {"first", data[0]}, {"length", length}});
            }
            enet_packet_destroy(event.packet);
        }
        else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
        {
            Print({{"event", "disconnected"}, {"data", event.data}});
            done = true;
        }
    }
    enet_host_destroy(host);
    enet_deinitialize();
    return exitCode;
}
