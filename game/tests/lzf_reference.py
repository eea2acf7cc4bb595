"""LZF blocks read and crafted in Python, from the format alone.

A block is a run of items. A control byte below 32 is a literal run of
control + 1 bytes that follow. Otherwise its top three bits are a length
(7: add the next byte) and, with the next byte, an offset: copy length + 2
bytes starting offset + 1 bytes back in the output.
"""


class CorruptBlock(ValueError):
    pass


def decompress(block, limit):
    out = bytearray()
    at = 0
    while at < len(block):
        control = block[at]
        at += 1
        if control < 32:
            run = control + 1
            if at + run > len(block):
                raise CorruptBlock("a literal run passes the end")
            out += block[at:at + run]
            at += run
        else:
            length = control >> 5
            if length == 7:
                if at >= len(block):
                    raise CorruptBlock("a length byte is missing")
                length += block[at]
                at += 1
            if at >= len(block):
                raise CorruptBlock("an offset byte is missing")
            back = ((control & 0x1F) << 8 | block[at]) + 1
            at += 1
            if back > len(out):
                raise CorruptBlock("a reference before the start")
            for _ in range(length + 2):
                out.append(out[-back])
        if len(out) > limit:
            raise OverflowError("longer than %d bytes" % limit)
    return bytes(out)


def repeating(length):
    """A valid block of one literal byte and copies of it: `length` bytes out."""
    items = bytearray(b"\x00A")
    left = length - 1
    while left >= 264:
        items += b"\xe0\xff\x00"  # 264 bytes, one back
        left -= 264
    while left > 0:
        piece = min(left, 8)  # lengths 3..8 fit the control byte
        if piece < 3:
            items += bytes([piece - 1]) + b"A" * piece
        else:
            items += bytes([(piece - 2) << 5, 0])
        left -= piece
    return bytes(items)


CORRUPT = {
    "reference before the start": b"\xe0\xff\x10",
    "literal run past the end": b"\x1fabc",
    "reference without its offset": b"\x00A\x40",
}
