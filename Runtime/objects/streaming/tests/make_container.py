#!/usr/bin/env python3
"""Writes a web-stream container for the tests with an encoder that is not the
engine's own: Python's lzma module in the classic (FORMAT_ALONE) format.

    make_container.py --out PATH (--web | --raw) [options] NAME=FILE ...

Each NAME=FILE puts the bytes of FILE into the container's directory under
NAME, in the order given. Options:

    --format-version N   header format version (default 3)
    --levels N           level rows: level i ends with file i, the last with
                         the data (default 1)
    --required N         required level count (default: the level count)
    --truncate N         keep only the first N bytes of the container
    --payload-out PATH   also write the data area as Python's encoder made
                         it (an ordinary .lzma file, size unknown)
    --print-crc          print the CRC-32 of the files' bytes in hexadecimal

Python's encoder writes "size unknown" into the LZMA header and ends the data
with an end marker; the container carries the real decoded size in the header,
as the engine's readers need it, so the size field is patched in.
"""
import argparse
import lzma
import struct
import sys
import zlib


def u32(value):
    return struct.pack(">I", value)


def text(value):
    return value.encode("utf-8") + b"\0"


def decoded_data(files):
    directory_size = 4 + sum(len(text(name)) + 8 for name, _ in files)
    directory = bytearray(u32(len(files)))
    offset = directory_size
    for name, data in files:
        directory += text(name) + u32(offset) + u32(len(data))
        offset += len(data)
    body = bytes(directory) + b"".join(data for _, data in files)
    file_ends, end = [], directory_size
    for _, data in files:
        end += len(data)
        file_ends.append(end)
    return body, directory_size, file_ends


def lzma_data_area(body):
    coded = bytearray(lzma.compress(body, format=lzma.FORMAT_ALONE))
    original = bytes(coded)
    coded[5:13] = struct.pack("<Q", len(body))
    return bytes(coded), original


def level_rows(level_count, file_ends, decoded_size, coded_size):
    rows = []
    for level in range(level_count):
        if level == level_count - 1:
            uncompressed_end = decoded_size
        else:
            uncompressed_end = file_ends[min(level, len(file_ends) - 1)]
        compressed_end = (coded_size * uncompressed_end + decoded_size - 1) // max(decoded_size, 1)
        rows.append((compressed_end, uncompressed_end))
    return rows


def header(signature, format_version, rows, required, data_area_size, directory_size):
    def build(header_size):
        out = bytearray(text(signature))
        out += u32(format_version) + text("velto-test") + text("1.0.0f1") + u32(0)
        out += u32(header_size) + u32(required) + u32(len(rows))
        for compressed_end, uncompressed_end in rows:
            out += u32(compressed_end) + u32(uncompressed_end)
        if format_version >= 2:
            out += u32(header_size + data_area_size)
        if format_version >= 3:
            out += u32(directory_size)
        return bytes(out)

    size = len(build(0))
    return build(size)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    kind = parser.add_mutually_exclusive_group(required=True)
    kind.add_argument("--web", action="store_true")
    kind.add_argument("--raw", action="store_true")
    parser.add_argument("--format-version", type=int, default=3)
    parser.add_argument("--levels", type=int, default=1)
    parser.add_argument("--required", type=int)
    parser.add_argument("--truncate", type=int)
    parser.add_argument("--payload-out")
    parser.add_argument("--print-crc", action="store_true")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    files = []
    for item in args.files:
        name, _, path = item.partition("=")
        with open(path, "rb") as source:
            files.append((name, source.read()))

    body, directory_size, file_ends = decoded_data(files)
    if args.web:
        data_area, original = lzma_data_area(body)
        if args.payload_out:
            with open(args.payload_out, "wb") as out:
                out.write(original)
    else:
        data_area = body

    rows = level_rows(args.levels, file_ends, len(body), len(data_area))
    required = args.levels if args.required is None else args.required
    signature = "VeltoWeb" if args.web else "VeltoRaw"
    container = header(signature, args.format_version, rows, required, len(data_area), directory_size) + data_area
    if args.truncate is not None:
        container = container[: args.truncate]
    with open(args.out, "wb") as out:
        out.write(container)

    if args.print_crc:
        crc = 0
        for _, data in files:
            crc = zlib.crc32(data, crc)
        print("%x" % crc)
    return 0


if __name__ == "__main__":
    sys.exit(main())
