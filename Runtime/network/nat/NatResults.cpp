/*
 * Turns GUID text into a number and raw NAT messages into a NatResult, checking lengths before
 * reading the payload, so HandleNatResult can act on plain fields.
 */
#include "Runtime/network/nat/NatResults.h"

#include "Host/TransportKit/include/TransportKit/NatPunchthroughClient.h"

// Reads leading decimal digits only: "12ab" gives 12, while empty text or a leading letter gives
// 0.
uint64_t ReadGuidText(const std::string& text)
{
    uint64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            break;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so value never wraps. After 1844674407370955161 a final 5
        // still fits, but a 6 lowers the limit to 1844674407370955160 and the result is 0.
        if (value > (UINT64_MAX - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

bool ReadNatResult(const unsigned char* data, uint32_t length, NatResult& result, std::string& error)
{
    result = NatResult();
    if (length == 0)
    {
        error = "an empty packet";
        return false;
    }
    result.identifier = data[0];
    switch (data[0])
    {
        case TransportKit::ID_NAT_TARGET_NOT_CONNECTED:
        case TransportKit::ID_NAT_CONNECTION_TO_TARGET_LOST:
            if (length < 9)
            {
                error = "NAT message " + std::to_string(data[0]) + " of " + std::to_string(length) +
                        " bytes has no target GUID";
                return false;
            }
            // Most significant byte first: seven zero bytes, then 5, give 5.
            for (uint32_t i = 1; i < 9; ++i)
                result.target = result.target << 8 | data[i];
            return true;
        case TransportKit::ID_NAT_PUNCHTHROUGH_FAILED:
            // The flag is the first payload bit.
            result.asked = length >= 2 && (data[1] & 0x80) != 0;
            return true;
        case TransportKit::ID_NAT_PUNCHTHROUGH_SUCCEEDED:
            result.asked = length >= 2 && data[1] != 0;
            return true;
        default:
            error = "message " + std::to_string(data[0]) + " is no NAT result";
            return false;
    }
}
