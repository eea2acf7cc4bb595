/*
 * Hashes one buffer in a single pass with nettle and returns the digest as text; for length 0 the
 * bytes pointer is not read.
 */
#include "Runtime/objects/streaming/Sha1Hex.h"

#include "Runtime/core/utilities/WordUtility.h"

#include <nettle/sha1.h>

#include <cstdint>

std::string Sha1Hex(const void* bytes, size_t length)
{
    sha1_ctx context;
    sha1_init(&context);
    if (length > 0)
        sha1_update(&context, length, static_cast<const uint8_t*>(bytes));
    uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&context, SHA1_DIGEST_SIZE, digest);
    return BytesToHex(digest, SHA1_DIGEST_SIZE);
}
