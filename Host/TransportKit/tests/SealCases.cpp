// Answers the seal oracle: reads one JSON object on standard input (the two
// sides' secrets, plaintexts to seal from server to client, packets Python
// sealed from client to server), writes one JSON object of what the kit
// made of them: public keys, shared secrets, direction keys, sealed
// packets, and the opened texts (null where the kit refused the packet).

#include "../KitSeal.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>
#include <vector>

using namespace TransportKit::Seal;

namespace
{
std::vector<uint8_t> FromHex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

template <class Bytes>
std::string Hex(const Bytes& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

Key KeyOf(const std::string& text)
{
    const std::vector<uint8_t> bytes = FromHex(text);
    Key key{};
    std::copy(bytes.begin(), bytes.begin() + std::min(bytes.size(), key.size()), key.begin());
    return key;
}
} // namespace

int main()
{
    const nlohmann::json input = nlohmann::json::parse(std::cin);
    const KeyPair client = KeyPairFromSecret(KeyOf(input["clientSecret"]));
    const KeyPair server = KeyPairFromSecret(KeyOf(input["serverSecret"]));
    Key clientShared, serverShared, lowOrder;
    SharedSecret(client.secret, server.publicKey, clientShared);
    SharedSecret(server.secret, client.publicKey, serverShared);
    const DirectionKeys keys = DeriveKeys(serverShared, client.publicKey, server.publicKey);
    Sealer sealer(keys.serverToClient);
    nlohmann::json sealed = nlohmann::json::array();
    for (const std::string text : input["plaintexts"])
    {
        const std::vector<uint8_t> plain = FromHex(text);
        sealed.push_back(Hex(sealer.Seal(plain.data(), plain.size())));
    }
    Opener opener(keys.clientToServer);
    nlohmann::json opened = nlohmann::json::array();
    for (const std::string text : input["pythonSealed"])
    {
        const std::vector<uint8_t> packet = FromHex(text);
        std::vector<uint8_t> plain;
        opened.push_back(opener.Open(packet.data(), packet.size(), plain) ? nlohmann::json(Hex(plain)) : nullptr);
    }
    // A stream of its own: the kit seals under stream 2 and opens Python's
    // packet of stream 3 there.
    Sealer streamSealer(keys.serverToClient, 2);
    const std::vector<uint8_t> streamPlain = FromHex(input["streamPlain"]);
    Opener streamOpener(keys.clientToServer, 3);
    const std::vector<uint8_t> streamPacket = FromHex(input["streamPacket"]);
    std::vector<uint8_t> streamOpened;
    const bool streamOpens = streamOpener.Open(streamPacket.data(), streamPacket.size(), streamOpened);
    const nlohmann::json output = {
        {"clientPublic", Hex(client.publicKey)},
        {"serverPublic", Hex(server.publicKey)},
        {"clientShared", Hex(clientShared)},
        {"serverShared", Hex(serverShared)},
        {"clientToServer", Hex(keys.clientToServer)},
        {"serverToClient", Hex(keys.serverToClient)},
        {"sealed", sealed},
        {"opened", opened},
        {"streamSealed", Hex(streamSealer.Seal(streamPlain.data(), streamPlain.size()))},
        {"streamOpened", streamOpens ? nlohmann::json(Hex(streamOpened)) : nullptr},
        {"lowOrderRefused", !SharedSecret(client.secret, Key{}, lowOrder)},
        {"freshPairsDiffer", MakeKeyPair().publicKey != MakeKeyPair().publicKey},
    };
    std::cout << output.dump() << "\n";
    return 0;
}
