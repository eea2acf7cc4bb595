// Encoding and decoding of the kit's own messages.

#include "KitWire.h"

#include "TransportKit/KitTypes.h"
#include "TransportKit/StringCompressor.h"

#include <algorithm>
#include <cstring>

namespace TransportKit::Wire
{
namespace
{

// The byte count is rounded up, so a last byte that is only partly filled is copied too.
std::vector<unsigned char> Bytes(const BitStream& stream)
{
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// The result is always false, so a decoder can set its error and leave in one statement.
bool Fail(std::string& error, const char* text)
{
    error = text;
    return false;
}

} // namespace

const unsigned char kOfflineMarker[kOfflineMarkerSize] = {0x00, 0xFF, 0x56, 0x45, 0x4C, 0x54, 0x4F, 0x2D,
                                                          0x4B, 0x49, 0x54, 0x2D, 0x50, 0x49, 0x4E, 0x47};

std::vector<unsigned char> Encode(const ConnectRequest& request)
{
    BitStream stream;
    stream.Write(static_cast<uint8_t>(kConnectRequest));
    stream.Write(request.version);
    stream.Write(request.guid);
    // The length travels in one byte. A longer password is cut to its first 255 bytes, since a
    // wrapped length would no longer match the bytes that follow.
    const size_t length = std::min<size_t>(request.password.size(), 255);
    stream.Write(static_cast<uint8_t>(length));
    stream.Write(request.password.data(), static_cast<uint32_t>(length));
    stream.Write(request.clock);
    // No flag announces the key. The decoder infers it from the total length, so it has to stay
    // the last field.
    if (request.hasKey)
        stream.Write(reinterpret_cast<const char*>(request.publicKey.data()), Seal::kKeySize);
    return Bytes(stream);
}

std::vector<unsigned char> Encode(const ConnectAccept& accept)
{
    BitStream stream;
    stream.Write(static_cast<uint8_t>(kConnectAccept));
    stream.Write(accept.guid);
    // The address goes out as its four bytes in memory order, while the port is turned to
    // big-endian; the decoder must copy the address back the same way.
    stream.Write(reinterpret_cast<const char*>(&accept.seenAddress), 4);
    stream.Write(accept.seenPort);
    stream.Write(accept.clock);
    if (accept.hasKey)
        stream.Write(reinterpret_cast<const char*>(accept.publicKey.data()), Seal::kKeySize);
    return Bytes(stream);
}

std::vector<unsigned char> EncodeRefuse(uint8_t reason)
{
    return {kConnectRefuse, reason};
}

std::vector<unsigned char> EncodeTime(KitMessage kind, const TimeMessage& time)
{
    BitStream stream;
    stream.Write(static_cast<uint8_t>(kind));
    stream.Write(time.echo);
    stream.Write(time.clock);
    return Bytes(stream);
}

bool Decode(const unsigned char* data, size_t length, ConnectRequest& request, std::string& error)
{
    // Identifier, version, GUID and password length take 1 + 1 + 8 + 1 = 11 bytes, the least
    // needed before the password length can be read.
    if (length < 11 || data[0] != kConnectRequest)
        return Fail(error, "connection request too short");
    BitStream stream(data + 1, static_cast<uint32_t>(length - 1));
    uint8_t passwordLength = 0;
    stream.Read(request.version);
    stream.Read(request.guid);
    stream.Read(passwordLength);
    // A four-byte password gives 11 + 4 + 8 = 23 bytes, or 23 + kKeySize with a key. Because the
    // total must match exactly, the reads that follow cannot run short and their results go
    // unchecked.
    const size_t plain = size_t(1 + 1 + 8 + 1) + passwordLength + 8;
    if (length != plain && length != plain + Seal::kKeySize)
        return Fail(error, "connection request length does not match its password length");
    request.password.resize(passwordLength);
    stream.Read(request.password.data(), passwordLength);
    stream.Read(request.clock);
    request.hasKey = length != plain;
    if (request.hasKey)
        stream.Read(reinterpret_cast<char*>(request.publicKey.data()), Seal::kKeySize);
    // The version is compared last, so request is already filled when this fails. A version with a
    // different layout is usually reported as a length error instead.
    if (request.version != kProtocolVersion)
        return Fail(error, "connection request of another protocol version");
    return true;
}

bool Decode(const unsigned char* data, size_t length, ConnectAccept& accept, std::string& error)
{
    constexpr size_t kPlain = 1 + 8 + 4 + 2 + 8;
    // The length is tested before data[0], so an empty message is refused without being read. The
    // two allowed lengths also decide whether a key is present.
    if ((length != kPlain && length != kPlain + Seal::kKeySize) || data[0] != kConnectAccept)
        return Fail(error, "connection acceptance of the wrong length");
    BitStream stream(data + 1, static_cast<uint32_t>(length - 1));
    stream.Read(accept.guid);
    stream.Read(reinterpret_cast<char*>(&accept.seenAddress), 4);
    stream.Read(accept.seenPort);
    stream.Read(accept.clock);
    accept.hasKey = length != kPlain;
    if (accept.hasKey)
        stream.Read(reinterpret_cast<char*>(accept.publicKey.data()), Seal::kKeySize);
    return true;
}

bool DecodeRefuse(const unsigned char* data, size_t length, uint8_t& reason, std::string& error)
{
    if (length != 2 || data[0] != kConnectRefuse)
        return Fail(error, "connection refusal of the wrong length");
    reason = data[1];
    return true;
}

bool DecodeTime(const unsigned char* data, size_t length, TimeMessage& time, std::string& error)
{
    // One identifier byte and two 64-bit numbers make 17. Requests and replies are both accepted
    // and time does not record which it was, so a caller that cares must look at data[0].
    if (length != 17 || (data[0] != kTimeRequest && data[0] != kTimeReply))
        return Fail(error, "clock message of the wrong length");
    BitStream stream(data + 1, 16);
    stream.Read(time.echo);
    stream.Read(time.clock);
    return true;
}

// After the single time bit the remaining fields no longer start on byte boundaries, so they can
// only be read back through a BitStream. The arguments are copied from their first bit, whatever
// their read position.
void EncodeRPC(BitStream& out, const char* name, const BitStream* arguments, const uint64_t* time)
{
    out.Write(static_cast<uint8_t>(ID_RPC));
    StringCompressor::Instance()->EncodeString(name, kMaximumRPCNameLength, &out);
    out.Write(time != nullptr);
    if (time != nullptr)
        out.Write(*time);
    const uint32_t bits = arguments ? arguments->GetNumberOfBitsUsed() : 0;
    out.Write(bits);
    // The stream fills bytes from the top bit, so a partial last byte holds its bits high and must
    // be written without right alignment: 13 bits are one whole byte and the top five of the next.
    if (bits != 0)
        out.WriteBits(arguments->GetData(), bits, false);
}

bool DecodeRPC(const unsigned char* data, size_t length, RPCPacket& packet, std::string& error)
{
    if (length < 1 || data[0] != ID_RPC)
        return Fail(error, "not a remote call packet");
    BitStream stream(data + 1, static_cast<uint32_t>(length - 1));
    if (!StringCompressor::Instance()->DecodeString(&packet.name, kMaximumRPCNameLength, &stream) ||
        packet.name.empty())
        return Fail(error, "remote call packet without a readable name");
    // Names are registered as C strings: one with a NUL byte names nothing.
    if (packet.name.find('\0') != std::string::npos)
        return Fail(error, "remote call name with a NUL byte");
    uint32_t bits = 0;
    // The order matters: the time is read only when its bit is set, and the count comes after it.
    // Without a time, packet.time keeps its earlier value.
    if (!stream.Read(packet.hasTime) || (packet.hasTime && !stream.Read(packet.time)) || !stream.Read(bits))
        return Fail(error, "remote call packet cut short");
    if (bits > stream.GetNumberOfUnreadBits())
        return Fail(error, "remote call packet names more argument bits than it holds");
    // A call's usual arguments pass through the stack, longer ones through the heap.
    unsigned char room[256];
    // The count was checked against the unread bits above, so this allocation cannot exceed what
    // arrived. 2048 bits still fit in room; 2049 take (2049 + 7) / 8 = 257 bytes on the heap.
    std::vector<unsigned char> longer(bits > 8 * sizeof(room) ? (bits + 7) / 8 : 0);
    unsigned char* arguments = longer.empty() ? room : longer.data();
    stream.ReadBits(arguments, bits, false);
    // Emptying the stream first lets a packet be reused without its new arguments landing behind
    // the old ones.
    packet.arguments.Reset();
    packet.arguments.WriteBits(arguments, bits, false);
    return true;
}

void ShiftRPCTime(unsigned char* data, size_t length, int64_t offset)
{
    RPCPacket packet;
    std::string error;
    if (!DecodeRPC(data, length, packet, error) || !packet.hasTime)
        return;
    // The same fields again make the same number of bits.
    const uint64_t time = static_cast<uint64_t>(static_cast<int64_t>(packet.time) + offset);
    BitStream encoded;
    EncodeRPC(encoded, packet.name.c_str(), &packet.arguments, &time);
    // Bytes after the last argument bit are accepted by DecodeRPC, so the new encoding may be
    // shorter than the packet; whatever lies past it stays untouched.
    if (encoded.GetNumberOfBytesUsed() <= length)
        std::memcpy(data, encoded.GetData(), encoded.GetNumberOfBytesUsed());
}

std::vector<unsigned char> EncodeOffline(OfflineKind kind, uint64_t time)
{
    BitStream stream;
    stream.Write(reinterpret_cast<const char*>(kOfflineMarker), kOfflineMarkerSize);
    stream.Write(static_cast<uint8_t>(kind));
    stream.Write(time);
    return Bytes(stream);
}

bool DecodeOffline(const unsigned char* data, size_t length, OfflineKind& kind, uint64_t& time)
{
    // The exact size, 16 + 1 + 8 = 25, is tested first, so the comparison never reads past a short
    // datagram.
    if (length != kOfflineDatagramSize || std::memcmp(data, kOfflineMarker, kOfflineMarkerSize) != 0)
        return false;
    const uint8_t value = data[kOfflineMarkerSize];
    // Checking the range before the cast means kind only receives a named value. On false, neither
    // kind nor time has been changed.
    if (value < kOfflinePing || value > kOfflineNatOpen)
        return false;
    kind = static_cast<OfflineKind>(value);
    BitStream stream(data + kOfflineMarkerSize + 1, 8);
    stream.Read(time);
    return true;
}

} // namespace TransportKit::Wire
