#!/usr/bin/env python3
"""Packs the bit stream case table by the wire rules alone and checks the
engine's serializer against it, both ways.

    bitstream_oracle.py --tool PATH [--cases FILE]

Writing: the engine's bytes, bit count, new record and written flag must
equal the ones worked out here. Reading: the engine reads this script's
bytes (whole, and cut at several points) and must give the values and the
no-error flag predicted here.

The rules: bits fill each byte from the most significant bit down; numbers
of 16 and 32 bits and floats go big-endian; a right-aligned field of n bits
is the value's little-endian bytes, whole bytes first, then the low n mod 8
bits of the next; a view ID takes one of four marked forms; text is a 16-bit
length and at most 4,095 bytes cut before a character. In delta mode every
value but a bool is led by a changed bit and compared with the previous
record, which holds each value little-endian (a view ID as three 32-bit
fields, text as a 32-bit length and its bytes).
"""

import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

MAX_TEXT = 4096


class Bits:
    def __init__(self, data=b"", count=None):
        self.bits = []
        for byte in data:
            self.bits.extend((byte >> (7 - i)) & 1 for i in range(8))
        if count is not None:
            self.bits = self.bits[:count]
        self.pos = 0

    def put(self, value, count):
        """count bits of value, most significant first"""
        self.bits.extend((value >> (count - 1 - i)) & 1 for i in range(count))

    def put_bytes(self, data):
        for byte in data:
            self.put(byte, 8)

    def put_field(self, value, count):
        raw = struct.pack("<I", value)
        for i in range(count // 8):
            self.put(raw[i], 8)
        if count % 8:
            self.put(raw[count // 8] & ((1 << (count % 8)) - 1), count % 8)

    def left(self):
        return len(self.bits) - self.pos

    def take(self, count):
        if count > self.left():
            return None
        value = 0
        for bit in self.bits[self.pos:self.pos + count]:
            value = (value << 1) | bit
        self.pos += count
        return value

    def take_bytes(self, count):
        if count * 8 > self.left():
            return None
        return bytes(self.take(8) for _ in range(count))

    def take_field(self, count):
        if count > self.left():
            return None
        raw = bytearray(4)
        for i in range(count // 8):
            raw[i] = self.take(8)
        if count % 8:
            raw[count // 8] = self.take(count % 8)
        return struct.unpack("<I", bytes(raw))[0]

    def to_bytes(self):
        padded = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, padded[i:i + 8])), 2) for i in range(0, len(padded), 8))


# Record forms and wire forms of each kind.
NUMBER = {"char": ("b", 1), "short": ("h", 2), "int": ("i", 4)}


def float_bits(text):
    return int(text, 16)


def f32(bits):
    return np.frombuffer(struct.pack("<I", bits), dtype=np.float32)[0]


def text_of(op):
    return (op["text"] * op.get("repeat", 1)).encode("utf-8")


def cut_text(raw):
    keep = min(len(raw), MAX_TEXT - 1)
    if keep < len(raw):
        while keep > 0 and (raw[keep] & 0xC0) == 0x80:
            keep -= 1
    return raw[:keep]


def write_viewid(bits, prefix, ident, kind):
    if kind == 1 and ident < 1024 and prefix < 16:
        bits.put(0b00, 2); bits.put_field(prefix, 4); bits.put_field(ident, 10)
    elif kind == 0 and ident < 16384:
        bits.put(0b01, 2); bits.put_field(ident, 14)
    elif kind == 1 and ident < 16384 and prefix < 32768:
        bits.put(0b100, 3); bits.put_field(prefix, 15); bits.put_field(ident, 14)
    elif kind == 0 and ident < (1 << 29):
        bits.put(0b101, 3); bits.put_field(ident, 29)
    else:
        raise ValueError("no form for this view ID")


def read_viewid(bits):
    if bits.left() < 16:
        return None
    wide = bits.take(1)
    if wide:
        if bits.take(1) or bits.left() < 30:
            return None
    allocated = bits.take(1)
    if allocated:
        return (0, bits.take_field(29 if wide else 14), 0)
    prefix = bits.take_field(15 if wide else 4)
    return (prefix, bits.take_field(14 if wide else 10), 1)


def record_of(op):
    kind = op["kind"]
    if kind == "bool":
        return bytes([1 if op["value"] else 0])
    if kind in NUMBER:
        return struct.pack("<" + NUMBER[kind][0], op["value"])
    if kind == "float":
        return struct.pack("<I", float_bits(op["bits"]))
    if kind in ("vector3", "quaternion"):
        return b"".join(struct.pack("<I", float_bits(b)) for b in op["bits"])
    if kind == "viewid":
        return struct.pack("<III", op["prefix"], op["id"], op["type"])
    if kind == "string":
        raw = text_of(op)
        return struct.pack("<I", len(raw)) + raw
    raise ValueError(kind)


class Record:
    """Reads previous values; a value past the end counts as zero."""

    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, size):
        chunk = self.data[self.pos:self.pos + size] if self.pos + size <= len(self.data) else bytes(size)
        self.pos += size
        return chunk

    def take_text(self):
        length = struct.unpack("<I", self.take(4))[0]
        if self.pos + length <= len(self.data):
            text = self.data[self.pos:self.pos + length]
        else:
            text = b""
        self.pos += length
        return text


def pack(case):
    """(bits, new record, written, values the reader gets) for a case."""
    delta = case["mode"] == "delta"
    previous = Record(previous_bytes(case))
    bits, record, written, values = Bits(), bytearray(), False, []

    def floats(op, raws, prevs):
        nonlocal written
        out = []
        for raw, prev in zip(raws, prevs):
            if delta:
                v, p = f32(raw), f32(prev)
                with np.errstate(invalid="ignore", over="ignore"):
                    within = bool(np.abs(np.float32(v - p)) < np.float32(op["maxDelta"]))
                if within:
                    bits.put(0, 1); record.extend(struct.pack("<I", prev)); out.append(prev)
                    continue
                bits.put(1, 1)
            bits.put_bytes(struct.pack(">I", raw))
            if delta:
                record.extend(struct.pack("<I", raw))
            out.append(raw)
            written = True
        return out

    for op in case["ops"]:
        kind = op["kind"]
        if kind == "bool":
            v = 1 if op["value"] else 0
            bits.put(v, 1)
            if delta:
                p = previous.take(1)[0]
                written = written or v != p
                record.append(v)
            else:
                written = True
            values.append({"kind": kind, "value": bool(v)})
        elif kind in NUMBER:
            code, size = NUMBER[kind]
            v = op["value"]
            if delta:
                p = struct.unpack("<" + code, previous.take(size))[0]
                record.extend(struct.pack("<" + code, v))
                if v == p:
                    bits.put(0, 1)
                    values.append({"kind": kind, "value": v})
                    continue
                bits.put(1, 1)
            bits.put_bytes(struct.pack(">" + code, v))
            written = True
            values.append({"kind": kind, "value": v})
        elif kind in ("float", "vector3", "quaternion"):
            raws = [float_bits(op["bits"])] if kind == "float" else [float_bits(b) for b in op["bits"]]
            prevs = [struct.unpack("<I", previous.take(4))[0] if delta else 0 for _ in raws]
            got = floats(op, raws, prevs)
            values.append({"kind": kind, "bits": [f"0x{b:08x}" for b in got]})
        elif kind == "viewid":
            v = (op["prefix"], op["id"], op["type"])
            if delta:
                p = struct.unpack("<III", previous.take(12))
                record.extend(struct.pack("<III", *v))
                if v == p:
                    bits.put(0, 1)
                    values.append({"kind": kind, "id": list(v)})
                    continue
                bits.put(1, 1)
            write_viewid(bits, *v)
            written = True
            values.append({"kind": kind, "id": list(v)})
        elif kind == "string":
            raw = text_of(op)
            sent = cut_text(raw)
            if delta:
                p = previous.take_text()
                record.extend(struct.pack("<I", len(raw)) + raw)
                if raw == p:
                    bits.put(0, 1)
                    values.append({"kind": kind, "hex": raw.hex()})
                    continue
                bits.put(1, 1)
            bits.put(len(sent), 16)
            bits.put_bytes(sent)
            written = True
            values.append({"kind": kind, "hex": sent.hex()})
        elif kind == "bytes":
            bits.put_bytes(bytes.fromhex(op["hex"]))
            written = True
            values.append({"kind": kind, "hex": op["hex"]})
    return bits, bytes(record), written, values


def previous_bytes(case):
    if "previousHex" in case:
        return bytes.fromhex(case["previousHex"])
    return b"".join(record_of(op) for op in case.get("previous", []))


def read(case, data, count):
    """What a reader of the rules gets from count bits of data."""
    delta = case["mode"] == "delta"
    previous = Record(previous_bytes(case))
    bits, values, ok = Bits(data, count), [], True

    def changed():
        nonlocal ok
        bit = bits.take(1)
        if bit is None:
            ok = False
        return bit == 1

    for op in case["ops"]:
        kind = op["kind"]
        if kind == "bool":
            if delta:
                previous.take(1)
            bit = bits.take(1)
            if bit is None:
                ok = False
            values.append({"kind": kind, "value": bit == 1})
        elif kind in NUMBER:
            code, size = NUMBER[kind]
            p = struct.unpack("<" + code, previous.take(size))[0] if delta else 0
            v = p
            if not delta or changed():
                raw = bits.take_bytes(size)
                if raw is None:
                    ok = False
                else:
                    v = struct.unpack(">" + code, raw)[0]
            values.append({"kind": kind, "value": v})
        elif kind in ("float", "vector3", "quaternion"):
            got = []
            for _ in range(1 if kind == "float" else (3 if kind == "vector3" else 4)):
                p = struct.unpack("<I", previous.take(4))[0] if delta else 0
                v = p
                if not delta or changed():
                    raw = bits.take_bytes(4)
                    if raw is None:
                        ok = False
                    else:
                        v = struct.unpack(">I", raw)[0]
                got.append(f"0x{v:08x}")
            values.append({"kind": kind, "bits": got})
        elif kind == "viewid":
            p = struct.unpack("<III", previous.take(12)) if delta else (0, 0, 0)
            v = p
            if not delta or changed():
                got = read_viewid(bits)
                if got is None:
                    ok = False
                    v = p
                else:
                    v = got
            values.append({"kind": kind, "id": list(v)})
        elif kind == "string":
            p = previous.take_text() if delta else b""
            v = p
            start = bits.pos
            if not delta or bits.take(1) == 1:
                length = bits.take(16)
                raw = bits.take_bytes(length) if length is not None and length < MAX_TEXT else None
                if raw is None:
                    bits.pos = start + (1 if delta else 0)
                else:
                    v = raw
            values.append({"kind": kind, "hex": v.hex()})
        elif kind == "bytes":
            size = len(op["hex"]) // 2
            raw = bits.take_bytes(size)
            if raw is None:
                ok = False
            values.append({"kind": kind, "hex": raw.hex() if raw is not None else None})
    return values, ok


def run_tool(tool, mode, cases):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as handle:
        json.dump({"cases": cases}, handle)
        path = handle.name
    try:
        out = subprocess.run([tool, mode, path], check=True, capture_output=True, text=True).stdout
    finally:
        os.unlink(path)
    return json.loads(out)["results"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--cases", default=os.path.join(os.path.dirname(__file__), "data", "bitstream_cases.json"))
    args = parser.parse_args()
    with open(args.cases, encoding="utf-8") as handle:
        cases = json.load(handle)["cases"]
    for case in cases:
        case["previousHex"] = previous_bytes(case).hex()

    failures = []
    written = run_tool(args.tool, "write", cases)
    reads = []
    for case, got in zip(cases, written):
        bits, record, was_written, _ = pack(case)
        want = {"hex": bits.to_bytes().hex(), "bits": len(bits.bits), "record": record.hex(), "written": was_written}
        for key, value in want.items():
            if got[key] != value:
                failures.append(f"{case['name']}: written {key} is {got[key]}, the rules give {value}")
        # The reader gets this script's bytes whole and cut short.
        data = bits.to_bytes()
        for count in sorted({len(bits.bits), len(bits.bits) - 1, len(bits.bits) // 2, 15, 1, 0}):
            if 0 <= count <= len(bits.bits):
                reads.append((case, data, count))

    read_cases = [dict(case, name=f"{case['name']} cut to {count} bits", hex=data.hex(), bits=count)
                  for case, data, count in reads]
    for (case, data, count), got, sent in zip(reads, run_tool(args.tool, "read", read_cases), read_cases):
        values, ok = read(case, data, count)
        if got["noError"] != ok:
            failures.append(f"{sent['name']}: no-error is {got['noError']}, the rules give {ok}")
        if got["values"] != values:
            failures.append(f"{sent['name']}: read {got['values']}, the rules give {values}")

    for failure in failures:
        print(failure)
    print(f"{len(cases)} cases written, {len(reads)} reads: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
