/*
 * Turns a key pair and the peer's public key into one sealer and one opener per channel, then
 * passes each packet to the one its channel selects. Agree has to come first, since it alone fills
 * the two vectors. Sealing on a channel past the count throws, while opening on one returns false.
 */
#include "KitConnectionSeal.h"

namespace TransportKit::Seal
{

std::shared_ptr<ConnectionSeal> ConnectionSeal::Agree(const KeyPair& own, const Key& peerPublic, bool server,
                                                      unsigned channelCount)
{
    Key shared;
    if (!SharedSecret(own.secret, peerPublic, shared))
        return nullptr;
    // Ordered by role, not by own and peer, so that both ends pass DeriveKeys the same arguments
    // and get the same pair of keys.
    const Key& clientPublic = server ? peerPublic : own.publicKey;
    const Key& serverPublic = server ? own.publicKey : peerPublic;
    const DirectionKeys keys = DeriveKeys(shared, clientPublic, serverPublic);
    const Key& sending = server ? keys.serverToClient : keys.clientToServer;
    const Key& opening = server ? keys.clientToServer : keys.serverToClient;
    auto seal = std::make_shared<ConnectionSeal>();
    seal->m_Sealers.reserve(channelCount);
    seal->m_Openers.reserve(channelCount);
    for (unsigned channel = 0; channel < channelCount; ++channel)
    {
        seal->m_Sealers.emplace_back(sending, uint8_t(channel));
        seal->m_Openers.emplace_back(opening, uint8_t(channel));
    }
    return seal;
}

std::vector<uint8_t> ConnectionSeal::Seal(uint8_t channel, const uint8_t* data, size_t length)
{
    return m_Sealers.at(channel).Seal(data, length);
}

void ConnectionSeal::SealInto(uint8_t channel, const uint8_t* data, size_t length, uint8_t* out)
{
    m_Sealers.at(channel).SealInto(data, length, out);
}

bool ConnectionSeal::OpenInto(uint8_t channel, const uint8_t* sealed, size_t length, uint8_t* plain)
{
    // The channel comes from a received packet, so it is tested instead of left to throw.
    return channel < m_Openers.size() && m_Openers[channel].OpenInto(sealed, length, plain);
}

bool ConnectionSeal::Open(uint8_t channel, const uint8_t* sealed, size_t length, std::vector<uint8_t>& plain)
{
    return channel < m_Openers.size() && m_Openers[channel].Open(sealed, length, plain);
}

} // namespace TransportKit::Seal
