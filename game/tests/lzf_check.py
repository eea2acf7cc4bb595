#!/usr/bin/env python3
"""The byte compressor against liblzf called from C and a Python LZF reader.

For text, random bytes, zeros, the empty input, one byte and 1 MB of game
text: the probe's block equals the C program's byte for byte, each side
decompresses the other's block to the input, and the Python reader decodes
the probe's block to the input. Blocks crafted here from the format: one
that needs the doubled trial buffers decompresses whole; one that passes
64 MB and three corrupt ones give null with one warning each, and the
process's peak memory over the try stays under 64 MB and the input's room
(unless --no-peak-bound: a sanitized player's peak is its allocator's).
"""

import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import json_table  # noqa: E402
import lzf_reference  # noqa: E402

LIMIT = 64 * 1024 * 1024
# The block's input, the probe's first guess (four times it) and the run time's own slack.
PEAK_ROOM_KB = (LIMIT + 16 * 1024 * 1024) // 1024


def inputs():
    game_text = (json_table.roster() + json_table.ghost()).encode("utf-8")
    rng = random.Random(5)
    return {
        "text": json_table.roster(players=300).encode("utf-8"),
        "random": bytes(rng.getrandbits(8) for _ in range(65536)),
        "zeros": bytes(65536),
        "empty": b"",
        "one-byte": b"v",
        "game-1mb": (game_text * 2)[:1024 * 1024],
    }


def main():
    args = game_run.arguments(__doc__.splitlines()[0], [("--lzf-check", {"required": True}),
                                                        ("--no-peak-bound", {"action": "store_true"})])
    work = os.path.join(args.work, "lzf-probe")
    data = game_run.build_data(args, "lzf-probe", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    failures = []

    originals = inputs()
    for name, content in originals.items():
        with open(os.path.join(documents, name), "wb") as out:
            out.write(content)
        subprocess.run([args.lzf_check, "compress", os.path.join(documents, name),
                        os.path.join(documents, name + ".c.lzf")], check=True)
    blocks = {"repeating-8mb": (lzf_reference.repeating(8 * 1024 * 1024), 8 * 1024 * 1024)}
    refused = dict(("corrupt-%d" % i, block) for i, block in enumerate(lzf_reference.CORRUPT.values()))
    refused["past-64mb"] = lzf_reference.repeating(LIMIT + 1024 * 1024)
    for name, (block, _) in blocks.items():
        with open(os.path.join(documents, name), "wb") as out:
            out.write(block)
    for name, block in refused.items():
        with open(os.path.join(documents, name), "wb") as out:
            out.write(block)
        # The library itself refuses them too: too long (3) or corrupt (2).
        code = subprocess.run([args.lzf_check, "decompress", os.path.join(documents, name), os.devnull,
                               str(LIMIT)]).returncode
        if code != (3 if name == "past-64mb" else 2):
            failures.append("liblzf answers %s with exit %d" % (name, code))
    for listing, names in (("lzf-inputs.txt", originals), ("lzf-blocks.txt", blocks), ("lzf-refused.txt", refused)):
        with open(os.path.join(documents, listing), "w") as out:
            out.write("".join(name + "\n" for name in names))

    code, output = game_run.run_player(args, data, sandbox, 30)
    if code != 0 or "LzfProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))

    def read(name):
        path = os.path.join(documents, name)
        return open(path, "rb").read() if os.path.exists(path) else None

    for name, content in originals.items():
        probe_block = read(name + ".probe.lzf")
        if probe_block != read(name + ".c.lzf"):
            failures.append("%s: the probe's block differs from liblzf's" % name)
            continue
        if read(name + ".probe.out") != content or read(name + ".cdec.out") != content:
            failures.append("%s: the probe does not decompress a block back to the input" % name)
        if content:
            back = os.path.join(documents, name + ".back")
            subprocess.run([args.lzf_check, "decompress", os.path.join(documents, name + ".probe.lzf"), back,
                            str(len(content))], check=True)
            if read(name + ".back") != content:
                failures.append("%s: liblzf does not decompress the probe's block to the input" % name)
        if lzf_reference.decompress(probe_block, len(content)) != content:
            failures.append("%s: the Python reader does not read the probe's block as the input" % name)
    for name, (block, length) in blocks.items():
        if read(name + ".out") != lzf_reference.decompress(block, length):
            failures.append("%s: decompressed otherwise than the Python reader reads it" % name)

    for name in refused:
        lines = [line for line in output.splitlines() if line.startswith("LzfProbe refused %s " % name)]
        if len(lines) != 1 or "null=True" not in lines[0]:
            failures.append("%s was not refused: %s" % (name, lines))
        elif name == "past-64mb":
            peak = int(lines[0].split("peakGrowthKB=")[1])
            print("peak resident growth over the refused 64 MB block: %d KB (room %d KB)" % (peak, PEAK_ROOM_KB))
            if peak > PEAK_ROOM_KB and not args.no_peak_bound:
                failures.append("the refused block grew the peak memory by %d KB" % peak)
    warnings = output.count("ByteCompressor: corrupt block") + output.count("ByteCompressor: block longer than 64 MB")
    # Each refused block is tried three times, one warning a try.
    if warnings != 3 * len(refused):
        failures.append("%d warnings for %d tries of refused blocks" % (warnings, 3 * len(refused)))

    for failure in failures:
        print(failure)
    print("byte compressor: %s" % ("%d failures" % len(failures) if failures else
                                   "%d inputs as liblzf and the Python reader say; %d blocks refused" %
                                   (len(originals), len(refused))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
