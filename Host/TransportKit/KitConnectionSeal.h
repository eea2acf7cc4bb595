#pragma once
// One sealed connection: the keys both sides agree from their public keys,
// and a sealer and an opener per channel (a channel's nonces are a stream
// of their own, so a packet moved to another channel does not open there).
// Only the kit's .cpp files, its tests and its fuzz target include this.

#include "KitSeal.h"

#include <memory>
#include <vector>

namespace TransportKit::Seal
{

class ConnectionSeal
{
public:
    /// One side's seal: the server's keys for the direction it sends and the
    /// one it opens are the client's the other way round. Null when the
    /// shared secret is all zero (a public key no honest peer sends).
    static std::shared_ptr<ConnectionSeal> Agree(const KeyPair& own, const Key& peerPublic, bool server,
                                                 unsigned channelCount);

    std::vector<uint8_t> Seal(uint8_t channel, const uint8_t* data, size_t length);
    /// Into out, which holds length + kOverhead bytes.
    void SealInto(uint8_t channel, const uint8_t* data, size_t length, uint8_t* out);
    /// false for a channel past the count, or a packet its opener refuses.
    bool Open(uint8_t channel, const uint8_t* sealed, size_t length, std::vector<uint8_t>& plain);
    /// Into plain, which holds length - kOverhead bytes.
    bool OpenInto(uint8_t channel, const uint8_t* sealed, size_t length, uint8_t* plain);

private:
    std::vector<Sealer> m_Sealers;
    std::vector<Opener> m_Openers;
};

} // namespace TransportKit::Seal
