/*
 * Agrees on keys between two peers, then seals and opens packets with them. Each side combines its
 * own secret with the other's public key and hashes the result into one key per direction. A
 * Sealer and an Opener given the same key and stream number then form one path. The nonce travels
 * in front of each packet, so packets open in whatever order they arrive and a repeat is
 * recognised. Both classes change state with each packet and take no lock, so calls on one object
 * must not overlap.
 */
#include "KitSeal.h"

#include <nettle/curve25519.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <cstring>
#include <string>

namespace TransportKit::Seal
{

namespace
{
// Equals the number of bits in m_Window; the shifts in OpenInto rely on that.
constexpr uint64_t kWindowBits = 64;

// Puts the 64-bit number big-endian at the end of the cipher's 12-byte nonce, zeros before it:
// 0x0102 gives ten zero bytes, then 01 02.
void NonceBytes(uint64_t nonce, uint8_t out[CHACHA_POLY1305_NONCE_SIZE])
{
    std::memset(out, 0, CHACHA_POLY1305_NONCE_SIZE);
    for (size_t i = 0; i < kNonceSize; ++i)
        out[CHACHA_POLY1305_NONCE_SIZE - 1 - i] = uint8_t(nonce >> (8 * i));
}

// The label alone makes the two directions' keys differ. Both ends must pass the client's key
// before the server's, or their keys will not match.
Key Hash(const char* label, const Key& shared, const Key& clientPublic, const Key& serverPublic)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, std::strlen(label), reinterpret_cast<const uint8_t*>(label));
    sha256_update(&context, kKeySize, shared.data());
    sha256_update(&context, kKeySize, clientPublic.data());
    sha256_update(&context, kKeySize, serverPublic.data());
    Key key;
    sha256_digest(&context, kKeySize, key.data());
    return key;
}
} // namespace

KeyPair KeyPairFromSecret(const Key& secret)
{
    KeyPair pair;
    pair.secret = secret;
    curve25519_mul_g(pair.publicKey.data(), pair.secret.data());
    return pair;
}

KeyPair MakeKeyPair()
{
    Key secret;
    size_t filled = 0;
    // getrandom may return fewer bytes than asked, so each round goes on where the last one
    // stopped.
    while (filled < secret.size())
    {
        const ssize_t got = getrandom(secret.data() + filled, secret.size() - filled, 0);
        if (got > 0)
            filled += size_t(got);
    }
    return KeyPairFromSecret(secret);
}

bool SharedSecret(const Key& secret, const Key& peerPublic, Key& shared)
{
    curve25519_mul(shared.data(), secret.data(), peerPublic.data());
    // The OR stays zero only if all 32 bytes are zero. The output is written either way, so check
    // the result before using it.
    uint8_t any = 0;
    for (uint8_t byte : shared)
        any |= byte;
    return any != 0;
}

DirectionKeys DeriveKeys(const Key& shared, const Key& clientPublic, const Key& serverPublic)
{
    DirectionKeys keys;
    keys.clientToServer = Hash("velto seal client to server", shared, clientPublic, serverPublic);
    keys.serverToClient = Hash("velto seal server to client", shared, clientPublic, serverPublic);
    return keys;
}

// The stream takes the top byte and the count the lower 56 bits: stream 2 starts at
// 0x0200000000000000.
Sealer::Sealer(const Key& key, uint8_t stream) : m_Next(uint64_t(stream) << kStreamShift)
{
    chacha_poly1305_set_key(&m_Context, key.data());
}

std::vector<uint8_t> Sealer::Seal(const uint8_t* data, size_t length)
{
    std::vector<uint8_t> sealed(kNonceSize + length + kTagSize);
    SealInto(data, length, sealed.data());
    return sealed;
}

void Sealer::SealInto(const uint8_t* data, size_t length, uint8_t* out)
{
    // Each packet takes a new number, because a nonce used twice under one key breaks the cipher's
    // secrecy and its tag.
    const uint64_t nonce = m_Next++;
    for (size_t i = 0; i < kNonceSize; ++i)
        out[i] = uint8_t(nonce >> (8 * (kNonceSize - 1 - i)));
    uint8_t nonceBytes[CHACHA_POLY1305_NONCE_SIZE];
    NonceBytes(nonce, nonceBytes);
    chacha_poly1305_set_nonce(&m_Context, nonceBytes);
    chacha_poly1305_encrypt(&m_Context, length, out + kNonceSize, data);
    // The tag is taken after the encryption it covers. For 100 bytes of data, the nonce fills
    // bytes 0 to 7, the ciphertext 8 to 107 and the tag 108 to 123.
    chacha_poly1305_digest(&m_Context, kTagSize, out + kNonceSize + length);
}

Opener::Opener(const Key& key, uint8_t stream) : m_Stream(stream)
{
    chacha_poly1305_set_key(&m_Context, key.data());
}

bool Opener::Open(const uint8_t* sealed, size_t length, std::vector<uint8_t>& plain)
{
    if (length < kOverhead)
        return false;
    // Decrypts into a buffer of its own, so the caller's vector keeps its old content when the
    // packet is refused.
    std::vector<uint8_t> text(length - kOverhead);
    if (!OpenInto(sealed, length, text.data()))
        return false;
    plain = std::move(text);
    return true;
}

bool Opener::OpenInto(const uint8_t* sealed, size_t length, uint8_t* plain)
{
    // Keeps textLength from wrapping below zero; a packet of exactly 24 bytes can open to empty
    // text.
    if (length < kOverhead)
        return false;
    uint64_t nonce = 0;
    for (size_t i = 0; i < kNonceSize; ++i)
        nonce = nonce << 8 | sealed[i];
    if (uint8_t(nonce >> kStreamShift) != m_Stream)
        return false;
    // A repeat, or one older than the window, is refused before any work.
    if (m_Any && nonce <= m_Highest)
    {
        // With 100 the highest, 97 tests bit 3, 37 is the oldest still accepted and 36 is refused.
        // The range is checked first because a shift by 64 is undefined.
        const uint64_t behind = m_Highest - nonce;
        if (behind >= kWindowBits || (m_Window >> behind) & 1)
            return false;
    }
    const size_t textLength = length - kOverhead;
    uint8_t nonceBytes[CHACHA_POLY1305_NONCE_SIZE];
    NonceBytes(nonce, nonceBytes);
    chacha_poly1305_set_nonce(&m_Context, nonceBytes);
    chacha_poly1305_decrypt(&m_Context, textLength, plain, sealed + kNonceSize);
    uint8_t tag[kTagSize];
    chacha_poly1305_digest(&m_Context, kTagSize, tag);
    // Compared over every byte, whatever the first difference.
    uint8_t difference = 0;
    for (size_t i = 0; i < kTagSize; ++i)
        difference |= uint8_t(tag[i] ^ sealed[kNonceSize + textLength + i]);
    if (difference != 0)
        return false;
    // The window moves only after the tag has matched, so a forged high nonce cannot push genuine
    // packets out of it.
    if (!m_Any || nonce > m_Highest)
    {
        // From 10 to 13 the window 1 becomes binary 1001: bit 0 for 13, bit 3 for 10. The first
        // packet counts as a full window ahead, which starts it at 1.
        const uint64_t ahead = m_Any ? nonce - m_Highest : kWindowBits;
        m_Window = ahead >= kWindowBits ? 1 : (m_Window << ahead) | 1;
        m_Highest = nonce;
        m_Any = true;
    }
    else
        m_Window |= uint64_t(1) << (m_Highest - nonce);
    return true;
}

} // namespace TransportKit::Seal
