#pragma once
// With VELTO_TRANSPORT_CAPTURE=FILE, every packet sent or handed out is
// appended to FILE as one JSON line.

#include "TransportKit/KitTypes.h"

#include <cstddef>

namespace TransportKit
{

enum class CaptureDirection
{
    Sent,
    Received,
};

/// reliability is -1 for received packets (the wire does not carry it).
void CapturePacket(CaptureDirection direction, const SystemAddress& peer, int reliability, int channel,
                   const unsigned char* data, size_t length);

} // namespace TransportKit
