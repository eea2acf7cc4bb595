#pragma once
// What the punch-through packets say, read by what each must carry: a GUID
// text from a script, and the outcome packets the kit's plug-in hands out.

#include <cstdint>
#include <string>

/// An unsigned decimal number from the start of the text; 0 when the text
/// does not start with a digit or its digits pass 64 bits.
uint64_t ReadGuidText(const std::string& text);

struct NatResult
{
    uint8_t identifier = 0;
    /// 73 and 74: this side asked for the punch.
    bool asked = false;
    /// 69 and 71: the target's GUID.
    uint64_t target = 0;
};

/// 69 and 71 need their GUID (8 bytes after the identifier); 73 and 74 read
/// byte 1 whatever the length, and one without it counts as the other
/// side's. false with error set for a packet too short or another identifier.
bool ReadNatResult(const unsigned char* data, uint32_t length, NatResult& result, std::string& error);
