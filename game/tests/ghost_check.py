#!/usr/bin/env python3
"""The ghost format, the worker jobs, the ghost store and the ghost service.

The format's rules are rebuilt here: which keys each sample writes, and
what a text reads back as (values carried from the sample before, -999.65
and the no-animation name before the first, the first of two equal step
numbers kept, a sample without its step skipped). Twenty texts compressed
and decompressed on workers equal the main thread's bytes and text; a job
that throws reports a failure. The store takes names in any case, gives
the rank keys, skips bad names, merges into the table the medal rules hold
and keeps polling frames during a 10,000-sample parse. Against the game's
server: three runs upload (a local id to the second address), the kept
bytes decompress through liblzf to the format Python expects, and they
download again bit-exact; an empty reply and bytes that are no block count
as no ghost and LoadFinished comes once; the error marker and a held
upload (30 s of unscaled time at time scale 0) report false; a held
download fails at 30 s and the fallback level loads.
"""

import json
import os
import re
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
from game_server_client import play_against_server  # noqa: E402

LINE = re.compile(r"Ghost ([\w-]+) frame=(\d+) ?(.*)")
NO_VALUE = struct.unpack("<f", struct.pack("<f", -999.65))[0]
NO_ANIMATION = "--none--"
STEP = 1.0 / 60.0
THROWN_PREFIX = "ThreadedJob: the job failed on its thread: "


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def bits(value):
    return "%08x" % struct.unpack("<I", struct.pack("<f", value))[0]


def fields_of(text):
    return dict(part.split("=", 1) for part in text.split() if "=" in part)


def samples_text(samples):
    """The probe's form: key bits ':' step, x, y, angle, value bits and the escaped name, ';' after each."""
    from urllib.parse import quote
    out = []
    for step, x, y, angle, name, value in samples:
        out.append("%s:%s,%s,%s,%s,%s,%s;" % (bits(step), bits(step), bits(x), bits(y), bits(angle), bits(value),
                                               quote(name, safe="-_.!~*'()")))
    return "".join(out)


def parse_ghost(document):
    """The format's reading rules over a decoded JSON document."""
    if not isinstance(document, list):
        return []
    previous = {"x": NO_VALUE, "y": NO_VALUE, "r": NO_VALUE, "a": NO_VALUE}
    name = NO_ANIMATION
    samples, seen = [], set()
    for child in document:
        child = child if isinstance(child, dict) else {}
        for key in previous:
            if isinstance(child.get(key), (int, float)):
                previous[key] = f32(child[key])
        if isinstance(child.get("n"), str):
            name = child["n"]
        if not isinstance(child.get("s"), (int, float)):
            continue
        step = f32(child["s"])
        if step in seen:
            continue
        seen.add(step)
        samples.append((step, previous["x"], previous["y"], previous["r"], name, previous["a"]))
    return samples


def decode_samples(text):
    """The probe's sample text back into tuples of floats."""
    out = []
    for item in text.split(";"):
        if not item:
            continue
        _, values = item.split(":")
        parts = values.split(",")
        floats = [struct.unpack("<f", bytes.fromhex(p)[::-1])[0] for p in parts[:5]]
        from urllib.parse import unquote
        out.append((floats[0], floats[1], floats[2], floats[3], unquote(parts[5]), floats[4]))
    return out


def main():
    args = game_run.arguments(__doc__.splitlines()[0], [("--lzf-check", {"required": True})])
    work = os.path.join(args.work, "ghosts")
    data = game_run.build_data(args, "ghosts", work)
    failures = []
    roles = {"ghosts.download": "ghosts/download/", "ghosts.upload": "ghosts/upload",
             "ghosts.upload.local": "ghosts/upload-local"}
    code, output, requests, server_root = play_against_server(args, data, work, roles, 6500)
    if code != 0 or "Ghost done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output) if THROWN_PREFIX not in line]
    events = [(m.group(1), int(m.group(2)), m.group(3)) for m in map(LINE.search, output.splitlines()) if m]

    def first(kind):
        return next((f for k, _, f in events if k == kind), "")

    def each(kind):
        return [(frame, fields_of(f)) for k, frame, f in events if k == kind]

    # The format.
    written = first("format-serialize")[len("text="):]
    keys = [re.findall(r'"(\w)":', item) for item in re.findall(r"\{[^}]*\}", written)]
    if keys != [["s", "y", "r", "n", "a"], ["s"], ["s", "x", "n"]]:
        failures.append("the serialised keys are %s (%s)" % (keys, written))
    roundtrip = decode_samples(fields_of(first("format-roundtrip"))["samples"])
    if [bits(s[1]) for s in roundtrip[:2]] != [bits(NO_VALUE)] * 2 or roundtrip[2][1] == roundtrip[2][1]:
        failures.append("the round trip of -999.65 and NaN gives x %s" % [s[1] for s in roundtrip])
    cases = ['[{"s":0,"y":1},{"s":1,"x":4}]', '[{"s":0,"x":1},{"s":0,"x":2},{"s":1}]',
             '[{"s":0,"x":1},{"x":5},{"s":2}]', None]
    parsed = {fields_of(f)["case"]: fields_of(f).get("samples", "") for k, _, f in events if k == "format-parse"}
    for index, text in enumerate(cases):
        expected = samples_text(parse_ghost(json.loads(text))) if text else ""
        if parsed.get(str(index)) != expected:
            failures.append("ghost text %d reads as %s, expected %s" % (index, parsed.get(str(index)), expected))
    if "sample without its step number is skipped" not in output:
        failures.append("the sample without its step was not reported")

    # Jobs and the store.
    if fields_of(first("jobs")).get("same") != "20":
        failures.append("worker and main thread differ: %s" % first("jobs"))
    thrown = fields_of(first("thrown"))
    if thrown.get("failed") != "True" or thrown.get("error") != "NullReferenceException" or output.count(THROWN_PREFIX) != 2:
        failures.append("the throwing job: %s, reported %d times" % (thrown, output.count(THROWN_PREFIX)))
    store = fields_of(first("store"))
    if store.get("sameTable") != "True" or int(store.get("polls", "0")) < 1:
        failures.append("the store: %s" % store)
    stored = sorted((int(f["mountain"]), int(f["medal"]), int(f["key"]), int(f["count"])) for _, f in each("stored"))
    if stored != [(11, 1, -3, 10), (12, 2, -2, 10), (13, 3, -1, 10), (13, 7, 0, 10), (14, 3, -1, 10000)]:
        failures.append("the store's table: %s" % stored)
    if output.count("GhostStore: not a mountain and medal, skipped: ") != 3:
        failures.append("the bad ghost names were not all reported")
    if fields_of(first("replaced")).get("count") != "3":
        failures.append("a ghost loaded again did not replace the first: %s" % first("replaced"))

    # The service.
    uploaded = {f["player"]: f["samples"] for _, f in each("uploading")}
    results = {f["player"]: f for _, f in each("uploaded")}
    for player, want in (("42", "True"), ("43", "True"), ("-5", "True"), ("3", "False"), ("2", "False")):
        if results.get(player, {}).get("result") != want:
            failures.append("the upload of player %s reported %s" % (player, results.get(player)))
    held = float(results.get("2", {}).get("unscaled", "0"))
    if not (30.0 <= held <= 30.0 + 2.5 * STEP):
        failures.append("the held upload failed after %.4f s, not 30" % held)
    posts = {}
    for request in requests:
        if request["method"] == "POST":
            posts.setdefault(request["path"], 0)
            posts[request["path"]] += 1
    if posts.get("/ghosts/upload-local") != 1 or posts.get("/ghosts/upload") != 4:
        failures.append("uploads went to %s" % posts)
    for player in ("42", "43", "-5"):
        kept = os.path.join(server_root, "ghost-%s-0-11.lzf" % player)
        text_path = kept + ".json"
        run = subprocess.run([args.lzf_check, "decompress", kept, text_path, str(1 << 24)], capture_output=True)
        if run.returncode != 0:
            failures.append("liblzf refuses the uploaded ghost of %s" % player)
            continue
        with open(text_path, encoding="utf-8") as f:
            document = json.load(f)
        if samples_text(parse_ghost(document)) != uploaded.get(player):
            failures.append("the uploaded ghost of %s does not read back as its samples" % player)
        with open(kept + ".time", encoding="ascii") as f:
            if f.read() != "61.25":
                failures.append("the run time was not sent as 61.25")
    loaded = fields_of(first("loaded"))
    if loaded.get("finished") != "1" or loaded.get("ghosts") != "3":
        failures.append("the load: %s" % loaded)
    finished = [f.get("ghosts") for _, f in each("LoadFinished")]
    if finished != ["3"]:
        failures.append("LoadFinished came with %s ghosts loaded, not once with all 3" % finished)
    for _, f in each("ghost"):
        if f["samples"] != uploaded.get(f["player"]):
            failures.append("the downloaded ghost of %s differs from the upload" % f["player"])
    starts = [frame for frame, _ in each("LoadStarted")]
    failed = [frame for frame, _ in each("DownloadFailed")]
    menu = [frame for frame, f in each("LevelLoaded") if f.get("level") == "Menu"]
    if len(starts) != 2 or len(failed) != 1 or not (1800 <= failed[0] - starts[1] <= 1803) or not menu:
        failures.append("the held download: started %s, failed %s, fallback %s" % (starts, failed, menu))
    if failures:
        print("\n".join(failures))
        return 1
    print("ghosts: the format, %d stored ghosts, the jobs and the service hold" % len(stored))
    return 0


if __name__ == "__main__":
    sys.exit(main())
