#!/usr/bin/env python3
"""tools/replay-check's comparisons over run folders written here: each
kind of difference is found at the refresh, sample, pixel, line or key it
was put at, and what the masks cover (addresses, wall-clock lines) is no
difference. The PNGs are written with every filter type so the tool's
own decoder, and the checks' (first_frame_check.read_png), are checked
against the pixels put in; the WAVs are float32 stereo, as the player's
capture writes them."""

import json
import os
import random
import struct
import subprocess
import sys
import tempfile
import types
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL_PATH = os.path.join(HERE, "..", "replay-check")
tool = types.ModuleType("replay_check")
tool.__file__ = TOOL_PATH
with open(TOOL_PATH) as tool_source:
    exec(compile(tool_source.read(), TOOL_PATH, "exec"), tool.__dict__)

sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
import first_frame_check  # noqa: E402  (the PNG reader of the checks)

WIDTH, HEIGHT = 7, 5
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def pixels(changed=None):
    rows = [[((x * 37 + y * 11) % 256, (x * y * 5) % 256, (200 - x * 9) % 256, 255) for x in range(WIDTH)]
            for y in range(HEIGHT)]
    if changed:
        x, y, value = changed
        rows[y][x] = value
    return rows


def write_png(path, rows):
    """RGBA rows, each with another filter (none, sub, up, average, Paeth), filtered here."""
    def paeth(a, b, c):
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        return a if pa <= pb and pa <= pc else b if pb <= pc else c
    width, height = len(rows[0]), len(rows)
    raw, previous = bytearray(), bytes(width * 4)
    for y, row in enumerate(rows):
        line = bytes(v for pixel in row for v in pixel)
        kind = y % 5
        out = bytearray()
        for i, v in enumerate(line):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            base = [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]
            out.append((v - base) & 255)
        raw += bytes([kind]) + out
        previous = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def write_wav(path, samples):
    """Float32 stereo frames, as the player's capture writes them (format 3)."""
    data = struct.pack("<%df" % len(samples), *samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 3, 2, 44100,
                         44100 * 8, 8, 32, b"data", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def run_folder(root, name, shots, log, samples, preferences):
    folder = os.path.join(root, name)
    os.makedirs(os.path.join(folder, "run"))
    for shot, rows in shots.items():
        write_png(os.path.join(folder, "run", shot), rows)
    with open(os.path.join(folder, "log.txt"), "w", encoding="utf-8") as f:
        f.write(log)
    write_wav(os.path.join(folder, "run", "mix.wav"), samples)
    prefs = os.path.join(folder, "sandbox", "Library", "Preferences")
    os.makedirs(prefs)
    with open(os.path.join(prefs, "velto.player.prefs.json"), "w", encoding="utf-8") as f:
        json.dump(preferences, f)
    return folder


def main():
    shots = [(150, "shot-150.png"), (300, "shot-300.png")]
    log = "player: first loop step after 0.583 s (processor time 0.323 s)\nobject at 0x55f3256ee20c\nline three\n"
    samples = [((i * 7) % 13) / 13.0 for i in range(2 * 3000)]
    prefs = {"values": {"a": 1, "b": "two"}}
    masks = tool.DEFAULT_MASKS
    with tempfile.TemporaryDirectory() as root:
        base = run_folder(root, "base", {name: pixels() for _, name in shots}, log, samples, prefs)
        same = run_folder(root, "same", {name: pixels() for _, name in shots},
                          log.replace("0.583 s (processor time 0.323", "1.250 s (processor time 0.901")
                          .replace("0x55f3256ee20c", "0x7f00aa"), samples, prefs)
        check(tool.compare_shots(base, same, shots) is None, "equal screenshots")
        check(tool.compare_mixes(base, same) is None, "equal mixes")
        check(tool.compare_logs(base, same, masks) is None, "logs that differ in masked text only")
        check(tool.compare_preferences(base, same) is None, "equal preferences")

        pixel = run_folder(root, "pixel", {"shot-150.png": pixels(), "shot-300.png": pixels((4, 3, (1, 2, 3, 255)))},
                           log, samples, prefs)
        found = tool.compare_shots(base, pixel, shots) or ""
        check(found.startswith("refresh 300: the screenshot shot-300.png differs: 1 pixels differ, the first at x 4, "
                               "y 3 (from the top): %s and (1, 2, 3, 255)" % (pixels()[3][4],)), found)
        # The checks' own reader undoes the same five filters to the pixels
        # put in: noise, so that Paeth's three predictors and average's
        # carries each get their turn.
        noise = random.Random(7)
        put = [[tuple(noise.randrange(256) for _ in range(4)) for _ in range(13)] for _ in range(20)]
        write_png(os.path.join(root, "noise.png"), put)
        width, height, channels, rows = first_frame_check.read_png(os.path.join(root, "noise.png"))
        check((width, height, channels) == (13, 20, 4) and
              [bytes(r) for r in rows] == [bytes(v for p in row for v in p) for row in put],
              "the checks' PNG reader: %r" % rows)
        missing = run_folder(root, "missing", {"shot-150.png": pixels()}, log, samples, prefs)
        check("refresh 300" in (tool.compare_shots(base, missing, shots) or ""), "a missing screenshot")

        moved = list(samples)
        moved[2 * 1500 + 1] += 0.25       # the right channel of frame 1500
        mix = run_folder(root, "mix", {}, log, moved, prefs)
        found = tool.compare_mixes(base, mix) or ""
        check(found.startswith("the mixes part at sample 1500 (0.0340 s, refresh 2)"), found)
        shorter = run_folder(root, "shorter", {}, log, samples[:2 * 2000], prefs)
        found = tool.compare_mixes(base, shorter) or ""
        check(found.startswith("the mixes agree for 2000 samples, then one ends"), found)

        lines = run_folder(root, "lines", {}, log.replace("line three", "line 3"), samples, prefs)
        found = tool.compare_logs(base, lines, masks) or ""
        check(found.startswith("the logs part at line 3:"), found)

        saved = run_folder(root, "saved", {}, log, samples, {"values": {"a": 1, "b": "three"}})
        found = tool.compare_preferences(base, saved) or ""
        check(found.startswith("the saved preference 'values' differs"), found)
        # Where a long document parts far in, both sides show where.
        long_base = run_folder(root, "long-base", {}, log, samples, {"values": {"a": "x" * 1000 + "first"}})
        long_other = run_folder(root, "long-other", {}, log, samples, {"values": {"a": "x" * 1000 + "other"}})
        found = tool.compare_preferences(long_base, long_other) or ""
        check("first" in found and "other" in found and "(from character 857)" in found, found)

    with tempfile.TemporaryDirectory() as root:
        scenario = os.path.join(root, "s.txt")
        with open(scenario, "w", encoding="utf-8") as f:
            f.write("0 activate\nevery 100 from 50 to 250 screenshot a-{refresh}.png\n120 screenshot \"b c.png\"\n"
                    "300 tap 1 2 3   # last\n")
        check(tool.scenario_shots(scenario) == [(50, "a-50.png"), (120, "b c.png"), (150, "a-150.png"),
                                                (250, "a-250.png")], str(tool.scenario_shots(scenario)))
        check(tool.last_refresh(scenario) == 300, "the last refresh: %d" % tool.last_refresh(scenario))

    # --against: this call's runs are held to a run kept by an earlier call
    # with the same work folder, through a stand-in player that logs the
    # line its environment gives; a kept run of another folder is refused.
    with tempfile.TemporaryDirectory() as root:
        player, scenario = os.path.join(root, "player"), os.path.join(root, "s.txt")
        with open(player, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\necho \"stand-in: $STAND_IN_LINE\"\n")
        os.chmod(player, 0o755)
        with open(scenario, "w", encoding="utf-8") as f:
            f.write("0 activate\n10 tap 1 2 3\n")

        def replay(work, line, *options):
            run = subprocess.run([sys.executable, TOOL_PATH, "--player", player, "--data", root, "--scenario", scenario,
                                  "--work", work, "--env", "STAND_IN_LINE=" + line] + list(options),
                                 capture_output=True, text=True)
            return run.returncode, run.stdout
        work = os.path.join(root, "work")
        kept = os.path.join(work, "run-1")
        check(replay(work, "one", "--runs", "1")[0] == 0 and os.path.isfile(os.path.join(kept, "log.txt")),
              "a single run is kept as run-1")
        code, said = replay(work, "one", "--runs", "2", "--against", kept)
        check(code == 0 and "3 runs" in said and os.path.isdir(os.path.join(work, "run-again-2")),
              "two runs held to the kept one: %d %s" % (code, said))
        code, said = replay(work, "two", "--runs", "1", "--against", kept)
        check(code == 1 and "runs 1 and again-1 differ in the log" in said, "a run parting from the kept one: " + said)
        other = os.path.join(root, "other")
        code, said = replay(other, "one", "--runs", "1", "--against", kept)
        check(code == 2 and "not a run folder of the work folder" in said, "a kept run of another folder: " + said)
        code, said = replay(work, "one", "--runs", "1", "--against", os.path.join(work, "run-9"))
        check(code == 2 and "no run was kept there" in said, "a kept run that is missing: " + said)

    # "--busy all" counts the processors the run may use, as nproc does
    # under taskset, not every processor of the machine.
    first = sorted(os.sched_getaffinity(0))[:2]
    pinned = subprocess.run(["taskset", "-c", ",".join(map(str, first)), sys.executable, "-c",
                             "import types, sys; tool = types.ModuleType('t'); tool.__file__ = sys.argv[1]; "
                             "exec(compile(open(sys.argv[1]).read(), sys.argv[1], 'exec'), tool.__dict__); "
                             "print(tool.busy_count('all'), tool.busy_count('3'))", TOOL_PATH],
                            capture_output=True, text=True)
    nproc = subprocess.run(["taskset", "-c", ",".join(map(str, first)), "nproc"], capture_output=True, text=True)
    check(pinned.stdout.split() == [nproc.stdout.strip(), "3"] and nproc.stdout.strip() == str(len(first)),
          "busy counts under taskset: %r (nproc %r)" % (pinned.stdout + pinned.stderr, nproc.stdout))

    for failure in failures:
        print("FAIL: " + failure)
    print("replay-check comparisons: %s" % ("ok" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
