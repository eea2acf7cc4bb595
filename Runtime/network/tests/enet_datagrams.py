"""ENet's datagrams as Debian's enet/protocol.h lays them out: a 2-byte
peer field (flag 0x8000: a 2-byte sent time follows), then commands, each a
4-byte header (command number in the low 4 bits, channel, reliable sequence
number) and the command's fields, the send commands' data last."""

import struct

# Command number: (fixed size, offset of the data length within it or None).
SIZES = {1: (8, None), 2: (48, None), 3: (44, None), 4: (8, None), 5: (4, None), 6: (6, 4), 7: (8, 6), 8: (24, 6),
         9: (8, 6), 10: (12, None), 11: (16, None), 12: (24, 6)}
SEND_RELIABLE, SEND_FRAGMENT = 6, 8


def commands(datagram):
    """(number, channel, sequence, data start, data length) of each command;
    stops at the first that does not fit."""
    if len(datagram) < 2:
        return []
    peer, = struct.unpack_from(">H", datagram, 0)
    at = 4 if peer & 0x8000 else 2
    found = []
    while at + 4 <= len(datagram):
        number, channel, sequence = datagram[at] & 0x0F, datagram[at + 1], struct.unpack_from(">H", datagram, at + 2)[0]
        if number not in SIZES or at + SIZES[number][0] > len(datagram):
            break
        size, length_at = SIZES[number]
        length = struct.unpack_from(">H", datagram, at + length_at)[0] if length_at is not None else 0
        if at + size + length > len(datagram):
            break
        found.append((number, channel, sequence, at + size, length))
        at += size + length
    return found


def flip_reliable(datagram, channel, sequence):
    """The datagram with the last data byte of the reliable send (or
    fragment) on the channel with that sequence number flipped, or None when
    it carries none."""
    for number, on, at_sequence, start, length in commands(datagram):
        if number in (SEND_RELIABLE, SEND_FRAGMENT) and on == channel and at_sequence == sequence and length:
            changed = bytearray(datagram)
            changed[start + length - 1] ^= 0x01
            return bytes(changed)
    return None
