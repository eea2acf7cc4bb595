#pragma once
// The actor group that tells the kit which contact events an actor's pairs
// report: 2 with a receiver of the stay message, 1 with one of enter or exit
// only, 0 with none.

#include "Runtime/objects/model/MessageIdentifier.h"

#include <cstdint>

inline std::uint16_t ContactReportGroupFor(int supportedMessages)
{
    if (supportedMessages & kSupportsCollisionStay)
        return 2;
    if (supportedMessages & kSupportsCollisionEnterExit)
        return 1;
    return 0;
}
