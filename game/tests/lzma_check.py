#!/usr/bin/env python3
"""The LZMA helper against xz, and the text helpers against Python.

LZMA: the probe's streams (memory and file variants) decode with
`xz --format=lzma -d` to the input and carry its length in the header;
streams xz wrote (length -1, end marker) and ones with a known length and
no end marker decode in the probe to their input. Damaged headers and
streams are refused with an error, a file being written is removed, and a
header asking for 8 GB is refused without the process growing.

Helpers: a table of cases with their results computed here from the
rules (float32 through numpy), the binary string record built here by
hand from the published record layout, hostile records refused.
"""

import base64
import os
import random
import struct
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import json_table  # noqa: E402

HEADER = 13
RSS_ROOM_KB = 32 * 1024


def f32(value):
    return np.float32(value)


def bits(value):
    return "%08x" % struct.unpack("<I", struct.pack("<f", float(f32(value))))[0]


def inputs():
    rng = random.Random(11)
    text = json_table.roster(players=300).encode("utf-8")
    return {
        "text": text,
        "random": bytes(rng.getrandbits(8) for _ in range(65536)),
        "empty": b"",
        "one-byte": b"v",
        "game-1mb": ((text + json_table.ghost().encode("utf-8")) * 4)[:1024 * 1024],
    }


def xz(arguments, data):
    return subprocess.run(["xz", "--format=lzma"] + arguments + ["-c"], input=data, capture_output=True,
                          check=True).stdout


def known_length(data):
    """xz's stream with the real length written into its header: a known length followed by an end
    marker, which readers accept. (The probe's own streams give the known length without a marker.)"""
    stream = bytearray(xz([], data))
    stream[5:13] = struct.pack("<q", len(data))
    return bytes(stream)


def record(text, root=1, object_id=1, kind=6, major=1, minor=0, end=11, length=None, trailer=b""):
    """A string alone in the binary serialisation format's records, with knobs for damaged ones."""
    value = text.encode("utf-8")
    n = len(value) if length is None else length
    prefix = bytearray()
    while True:
        group = n & 0x7F
        n >>= 7
        prefix.append(group | (0x80 if n else 0))
        if not n:
            break
    body = struct.pack("<BiiiiBi", 0, root, -1, major, minor, kind, object_id) + bytes(prefix) + value
    return body + bytes([end]) + trailer


def transport(data):
    return base64.b64encode(data).decode("ascii").replace("+", "-")


def time_text(seconds):
    """The one time format: the float time's nearest hundredths (from its
    double), as minutes, seconds and hundredths."""
    total = int(np.floor(float(f32(seconds)) * 100.0 + 0.5))
    whole, hundredths = divmod(total, 100)
    minutes, secs = divmod(whole, 60)
    return "%d:%02d.%02d" % (minutes, secs, hundredths)


def clamp_angle(angle, low, high):
    angle, low, high = f32(angle), f32(low), f32(high)
    if angle < 90 or angle > 270:
        angle = f32(angle - 360) if angle > 180 else angle
        high = f32(high - 360) if high > 180 else high
        low = f32(low - 360) if low > 180 else low
    angle = min(max(angle, low), high)
    return f32(angle + 360) if angle < 0 else angle


def helper_cases():
    """(case line, expected answer or a predicate)."""
    cases = []
    for angle, low, high, expected in ((350, -10, 10, 350), (340, -10, 10, 350), (20, -10, 10, 10),
                                       (180, 0, 90, 90), (5, -10, 10, 5), (275, 300, 330, 300)):
        assert clamp_angle(angle, low, high) == f32(expected)
        cases.append(("ClampAngle %s %s %s" % (bits(angle), bits(low), bits(high)), bits(expected)))
    for value, digits, expected in ((1.23456, 2, 1.23), (2.5, 0, 2.0), (3.5, 0, 4.0), (-1.005, 1, -1.0)):
        cases.append(("RoundTo %s %d" % (bits(value), digits), bits(expected)))
    for seconds in (0, 600, 75.5, 59.999, 12.345, 3599.99, 0.01):
        cases.append(("TimeToText %s" % bits(seconds), time_text(seconds)))
    cases.append(("TimeToText %s" % bits(75.5), "1:15.50"))
    # The float nearest 50.82 lies below it: flooring would show 50.81.
    for seconds, shown in ((50.82, "0:50.82"), (59.999, "1:00.00"), (12.345, "0:12.35")):
        cases.append(("TimeToText %s" % bits(seconds), shown))
    # A run's time, a float sum of fixed steps, reads back as it was shown.
    for steps in (2541, 2500, 1, 3, 29999):
        seconds = f32(0)
        for _ in range(steps):
            seconds = f32(seconds + f32(0.02))
        cases.append(("TimeKept %s" % bits(seconds), time_text(seconds)))
    for args in ((5, 0, 10, 100, 200), (20, 0, 10, 100, 200), (0.1, 0, 0.3, 0, 1), (-3, 2, 7, 1, -1)):
        value, in_min, in_max, out_min, out_max = (float(f32(a)) for a in args)
        # In double from the float arguments, rounded once at the end.
        expected = (value - in_min) / (in_max - in_min) * (out_max - out_min) + out_min
        cases.append(("Map " + " ".join(bits(a) for a in args), bits(expected)))
    cases.append(("Map %s %s %s %s %s" % tuple(bits(a) for a in (5, 0, 10, 100, 200)), bits(150)))
    cases.append(("Distance %s %s %s %s" % (bits(0), bits(3), bits(0), bits(4)), bits(5)))
    for n, expected in ((0, 0), (987, 9), (10, 1), (-42, -42), (2147483647, 2)):
        cases.append(("LeadingDigit %d" % n, str(expected)))
    alphabet = set("abcdefghijklmnopqrstuvwxyz0123456789")
    cases.append(("RandomText 64", lambda answer: answer.startswith("64 ") and set(answer[3:]) <= alphabet
                  and len(answer) == 67))
    cases.append(("RandomText 0", lambda answer: answer.strip() == "0"))
    for text in ("", "plain", "accents éàü and ß, 日本", "x" * 5000):
        cases.append(("StringRoundTrip " + text.encode("utf-8").hex(), text.encode("utf-8").hex()))
    for text in ("", "hello", "é and +/= in text", "y" * 300):
        cases.append(("DeserializeText " + transport(record(text)), text.encode("utf-8").hex()))
        cases.append(("SerializeToBytes " + text.encode("utf-8").hex(), record(text).hex()))
    hostile = [record("x", kind=2), record("x", major=2), record("x", end=12), record("x", trailer=b"\0"),
               record("x", length=1 << 31), record("xy", length=5), record("x", object_id=0),
               record("x", object_id=2), record("x")[:-1], b"", b"\0", bytes(17),
               record("x")[:10], struct.pack("<BiiiiBi", 0, 1, -1, 1, 0, 6, 1) + b"\xff\xff\xff\xff\xff\x0f",
               record("x").replace(b"x", b"\xff")]
    for data in hostile:
        cases.append(("DeserializeText " + transport(data), "error InvalidDataException"))
    cases.append(("DeserializeText not-base64!", "error FormatException"))
    latin = bytes(range(256)) * 3
    cases.append(("LzmaDecompressString " + xz([], latin).hex(), latin.hex()))
    return cases


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "lzma-probe")
    data = game_run.build_data(args, "lzma-probe", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    failures = []

    def write(name, content):
        with open(os.path.join(documents, name), "wb") as out:
            out.write(content)

    def read(name):
        path = os.path.join(documents, name)
        return open(path, "rb").read() if os.path.exists(path) else None

    originals = inputs()
    for name, content in originals.items():
        write(name, content)
    streams = {}
    for name, content in originals.items():
        streams[name + ".xz.lzma"] = content
        streams[name + ".known.lzma"] = content
        write(name + ".xz.lzma", xz([], content))
        write(name + ".known.lzma", known_length(content))
    good = xz([], originals["text"])
    big_header = bytearray(good)
    big_header[5:13] = struct.pack("<q", 8 << 30)
    refused = {
        "length-8gb": bytes(big_header),
        "length-2-63": bytes(good[:5]) + struct.pack("<q", (1 << 63) - 1) + good[13:],
        "length-negative": bytes(good[:5]) + struct.pack("<q", -2) + good[13:],
        "short-header": good[:7],
        "empty-stream": b"",
        "truncated": known_length(originals["text"])[:len(good) // 2],
        "bad-properties": b"\xff" + bytes(good[1:]),
        "corrupt": bytes(good[:13]) + bytes((b ^ 0x5A) for b in good[13:200]) + good[200:],
        # The header says more than the stream holds.
        "too-short-for-length": bytes(good[:5]) + struct.pack("<q", len(originals["text"]) + 10) + good[13:],
    }
    for name, content in refused.items():
        write(name, content)
    cases = helper_cases()
    for listing, names in (("lzma-inputs.txt", originals), ("lzma-streams.txt", streams),
                           ("lzma-refused.txt", refused)):
        write(listing, "".join(n + "\n" for n in names).encode("ascii"))
    write("helper-cases.txt", "".join(line + "\n" for line, _ in cases).encode("ascii"))

    code, output = game_run.run_player(args, data, sandbox, 30)
    if code != 0 or "LzmaProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)
                 if "LzmaProbe refused" not in line]

    for name, content in originals.items():
        for variant in ("bytes", "file"):
            stream = read("%s.%s.lzma" % (name, variant))
            if stream is None or len(stream) < HEADER:
                failures.append("%s: no %s stream" % (name, variant))
                continue
            if struct.unpack("<q", stream[5:13])[0] != len(content):
                failures.append("%s: the %s stream's header does not carry the length" % (name, variant))
            decoded = subprocess.run(["xz", "--format=lzma", "-d", "-c"], input=stream, capture_output=True)
            if decoded.returncode != 0 or decoded.stdout != content:
                failures.append("%s: xz does not decode the %s stream to the input: %s" %
                                (name, variant, decoded.stderr.decode()))
        if read(name + ".back") != content:
            failures.append("%s: DecompressFile does not give the input back" % name)
    for name, content in streams.items():
        if read(name + ".out") != content:
            failures.append("%s: DecompressBytes does not decode the stream to its input" % name)

    for name in refused:
        lines = [line for line in output.splitlines() if "LzmaProbe refused %s " % name in line]
        if len(lines) != 1:
            failures.append("%s: no refusal logged" % name)
            continue
        fields = dict(part.split("=", 1) for part in lines[0].split("LzmaProbe refused %s " % name)[1].split())
        if not fields["memory"].startswith("InvalidData") or not fields["file"].startswith("InvalidData"):
            failures.append("%s: not refused as invalid data: %s" % (name, lines[0]))
        if fields["left"] != "False":
            failures.append("%s: the partly written file was left behind" % name)
        if name.startswith("length") and int(fields["peakGrowthKB"]) > RSS_ROOM_KB:
            failures.append("%s: the refusal grew the process by %s KB" % (name, fields["peakGrowthKB"]))
        if name == "length-8gb":
            print("peak resident growth over the 8 GB header: %s KB" % fields["peakGrowthKB"])

    answers = open(os.path.join(documents, "helper-results.txt"), encoding="utf-8").read().splitlines() \
        if read("helper-results.txt") is not None else []
    if len(answers) != len(cases):
        failures.append("%d answers for %d helper cases" % (len(answers), len(cases)))
    for (line, expected), answer in zip(cases, answers):
        ok = expected(answer) if callable(expected) else answer == expected
        if not ok:
            failures.append("%s: expected %s, the probe gave %s" % (line[:80], expected, answer[:200]))

    for failure in failures:
        print(failure)
    print("lzma and helpers: %s" % ("%d failures" % len(failures) if failures else
                                    "%d inputs, %d streams, %d refused, %d helper cases" %
                                    (len(originals), len(streams), len(refused), len(cases))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
