#pragma once
// Sealed connections: an X25519 key agreement (nettle's curve25519) and
// ChaCha20-Poly1305 over every packet, with an explicit 64-bit nonce. Each
// direction has its own key, derived from the shared secret and both public
// keys. No key is built in and none is preset: the peer on the other side
// is not authenticated, only the traffic is kept secret and whole. Only the
// kit's .cpp files, its tests, its fuzz target and its benchmark include
// this (nettle's header with it).

#include <nettle/chacha-poly1305.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TransportKit::Seal
{

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 8;
constexpr size_t kTagSize = 16;
/// What sealing adds to a packet: the nonce before it, the tag after.
constexpr size_t kOverhead = kNonceSize + kTagSize;

using Key = std::array<uint8_t, kKeySize>;

struct KeyPair
{
    Key secret{};
    Key publicKey{};
};

/// A fresh pair from the system's random source.
KeyPair MakeKeyPair();
/// The pair of a given secret (tests).
KeyPair KeyPairFromSecret(const Key& secret);
/// The X25519 shared secret; false when it is all zero (a public key of
/// low order), which no honest peer sends.
bool SharedSecret(const Key& secret, const Key& peerPublic, Key& shared);

struct DirectionKeys
{
    Key clientToServer{};
    Key serverToClient{};
};
/// SHA-256 over a direction label ("velto seal client to server" or
/// "... server to client"), the shared secret, the client's and the
/// server's public keys.
DirectionKeys DeriveKeys(const Key& shared, const Key& clientPublic, const Key& serverPublic);

/// A nonce's top byte names its stream (a connection's channel), so that a
/// packet moved to another stream does not open there.
constexpr int kStreamShift = 56;

/// Seals one direction's packets of one stream, numbering them from the
/// stream's first nonce (stream << 56).
class Sealer
{
public:
    explicit Sealer(const Key& key, uint8_t stream = 0);
    /// The nonce (8 bytes, big-endian), the ciphertext and the tag.
    std::vector<uint8_t> Seal(const uint8_t* data, size_t length);
    /// The same into out, which holds length + kOverhead bytes.
    void SealInto(const uint8_t* data, size_t length, uint8_t* out);
    void SetNextNonce(uint64_t nonce) { m_Next = nonce; }

private:
    chacha_poly1305_ctx m_Context; // keyed once; each nonce starts a packet
    uint64_t m_Next;
};

/// Opens the other direction's packets. Channels deliver out of order, so a
/// window of the last 64 nonces below the highest seen tells a repeat.
class Opener
{
public:
    explicit Opener(const Key& key, uint8_t stream = 0);
    /// false for a packet too short, one of another stream, one that fails
    /// authentication, or a nonce already opened or too old for the window.
    bool Open(const uint8_t* sealed, size_t length, std::vector<uint8_t>& plain);
    /// The same into plain, which holds length - kOverhead bytes (what it
    /// holds after a false is no plaintext).
    bool OpenInto(const uint8_t* sealed, size_t length, uint8_t* plain);

private:
    chacha_poly1305_ctx m_Context;
    uint8_t m_Stream;
    bool m_Any = false;
    uint64_t m_Highest = 0;
    uint64_t m_Window = 0; // bit i: m_Highest - i was opened
};

} // namespace TransportKit::Seal
