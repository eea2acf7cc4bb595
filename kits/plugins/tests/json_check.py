#!/usr/bin/env python3
"""Checks the REST kit's JSON engines against Python's json.

    json_check.py MONO PROBE CORPUS WORK

Runs the probe over CORPUS/strict, lenient and broken (and the generated
hostile texts of HOSTILE), under the invariant and a comma culture:
- strict/: the tagged trees of both engines and of the video-sharing codec
  equal json.loads (integers and floats
  apart, floats bit for bit, members in order);
- lenient/ and broken/: each engine's outcome and value are those of the
  folder's expected.txt;
- every decoded tree written by the engine's writer, and that text
  pretty-printed, reads back in Python as the same value (floats bit for bit;
  the video-sharing codec writes 15 significant digits);
- a failed decode logs one line with the failure index and the length, never
  the input;
- each hostile text gets its outcome in well under SLOW_MS (a reader that
  grows strings a character at a time, or throws on a number out of range,
  fails here).
The two cultures' outputs must be identical but for the timings.
"""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tagged_values import ordered, same, untag  # noqa: E402

FAILURES = []

# The plain engine never joins escaped surrogate pairs: it keeps their digits
# as text. Its other readings of these files must still equal Python's.
PLAIN_DIFFERS = {"surrogates.json"}

# A decode slower than this, on a text of at most a few megabytes, is a
# reader that is not linear.
SLOW_MS = 2000

MEGA_STRING = "a" * (1 << 20)
# Generated texts: (text, {engine: outcome}), as in the corpus's expected.txt.
HOSTILE = {
    "deep-open.json": ("[" * 100000, {"strategy": {"outcome": "fail"}, "plain": {"outcome": "fail"},
                                      "reelcast": {"value": None}}),
    "mega-string.json": ('"%s"' % MEGA_STRING, {"strategy": {"value": MEGA_STRING}, "plain": {"value": MEGA_STRING},
                                                "reelcast": {"value": MEGA_STRING}}),
    "mega-escapes.json": ('"%s"' % ("\\n" * 200000), {engine: {"value": "\n" * 200000}
                                                        for engine in ("strategy", "plain", "reelcast")}),
    "million-digits.json": ("7" * 1000000, {"strategy": {"outcome": "fail"}, "plain": {"outcome": "fail"},
                                            "reelcast": {"value": 0}}),
    "exponent-past-range.json": ("1e999999", {"strategy": {"outcome": "fail"}, "plain": {"outcome": "fail"},
                                              "reelcast": {"value": 0.0}}),
    "listed-past-range.json": ("[1, 1e999999]", {"strategy": {"outcome": "fail"}, "plain": {"outcome": "fail"},
                                                 "reelcast": {"value": [1, 0.0]}}),
    # The video-sharing codec's callers get its error for a bad \u escape.
    "bare-escapes.json": ('"%s"' % ("\\u" * 100000), {"strategy": {"outcome": "fail"}, "plain": {"outcome": "fail"},
                                                        "reelcast": {"outcome": "error", "error": "FormatException"}}),
}


def fail(message):
    # Values of the hostile texts run to megabytes; their start says enough.
    if len(message) > 2000:
        message = message[:2000] + "..."
    FAILURES.append(message)
    print("FAIL " + message)








def loads_ordered(text):
    return json.loads(text, object_pairs_hook=lambda pairs: [(k, ordered(v)) for k, v in dict(pairs).items()])


def python_value(text):
    return ordered(json.loads(text, object_pairs_hook=dict))


def run_probe(mono, probe, files, culture=None):
    command = [mono, probe] + (["--culture", culture] if culture else []) + ["corpus"] + files
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    if result.returncode != 0:
        fail("probe exited with %d: %s" % (result.returncode, result.stderr.decode(errors="replace")[-2000:]))
    return result.stdout


def check_round_trip(line, value):
    """The writer's text, and its pretty print, read back to the same value."""
    for key in ("encoded", "pretty"):
        text = line.get(key)
        where = "%s %s %s" % (line["file"], line["engine"], key)
        if text is None:
            fail(where + ": no text")
            continue
        try:
            back = loads_ordered(text)
        except ValueError as error:
            fail("%s: Python cannot read %r: %s" % (where, text[:200], error))
            continue
        # A written float that holds a whole number reads back as an integer.
        digits = 15 if line["engine"] == "reelcast" else None
        if not same(value, back, numbers_apart=False, digits=digits):
            fail("%s: reads back as %r, not %r" % (where, back, value))


def check_log(line):
    where = "%s %s" % (line["file"], line["engine"])
    if line["outcome"] == "fail" and line["engine"] == "strategy":
        if len(line["log"]) != 1 or not re.search(r"index -?\d+ of %d characters" % line["length"], line["log"][0]):
            fail("%s: failure log %r" % (where, line["log"]))
    for entry in line["log"]:
        if line["length"] > 8 and "characters" not in entry:
            fail("%s: unexpected log line %r" % (where, entry))


def main():
    mono, probe, corpus, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    hostile = []
    for name, (text, _) in sorted(HOSTILE.items()):
        hostile.append(os.path.join(work, name))
        with open(hostile[-1], "w", encoding="utf-8") as out:
            out.write(text)
    folders = {}
    files = []
    for folder in ("strict", "lenient", "broken"):
        names = sorted(n for n in os.listdir(os.path.join(corpus, folder)) if n.endswith(".json"))
        folders[folder] = names
        files += [os.path.join(corpus, folder, n) for n in names]
    files += hostile
    invariant = run_probe(mono, probe, files)
    comma = run_probe(mono, probe, files, "de-DE")
    lines = {}
    for culture, output in (("de-DE", comma), ("invariant", invariant)):
        for raw in output.decode("ascii").splitlines():
            line = json.loads(raw)
            key = (line["file"], line["engine"])
            if line["file"] in HOSTILE and line["ms"] >= SLOW_MS:
                fail("%s %s under %s: %d ms" % (key + (culture, line["ms"])))
            line.pop("ms")
            if culture == "invariant" and lines.get(key) != line:
                fail("%s %s: the output under de-DE differs from the invariant culture's" % key)
            lines[key] = line
    expected = {}
    for folder in ("lenient", "broken"):
        with open(os.path.join(corpus, folder, "expected.txt")) as source:
            expected.update(json.load(source))
    expected.update({name: outcomes for name, (_, outcomes) in HOSTILE.items()})
    checked = 0
    for folder, names in list(folders.items()) + [("hostile", sorted(HOSTILE))]:
        for name in names:
            for engine in ("strategy", "plain", "reelcast"):
                line = lines.get((name, engine))
                where = "%s/%s %s" % (folder, name, engine)
                if line is None:
                    fail(where + ": no output")
                    continue
                checked += 1
                check_log(line)
                if folder == "strict" and engine == "plain" and name in PLAIN_DIFFERS:
                    continue
                if folder == "strict":
                    with open(os.path.join(corpus, folder, name), encoding="utf-8") as source:
                        want = python_value(source.read())
                    want_outcome = {"value": want}
                else:
                    want_outcome = expected[name][engine]
                    if "value" in want_outcome:
                        want_outcome = {"value": ordered(want_outcome["value"])}
                if "value" in want_outcome:
                    if line["outcome"] != "ok":
                        fail("%s: %s %s, expected a value" % (where, line["outcome"], line["error"]))
                        continue
                    got = untag(line["tree"])
                    if not same(got, want_outcome["value"]):
                        fail("%s: %r, expected %r" % (where, got, want_outcome["value"]))
                    check_round_trip(line, got)
                else:
                    if line["outcome"] != want_outcome["outcome"] or line["error"] != want_outcome.get("error"):
                        fail("%s: %s %s, expected %s %s" % (where, line["outcome"], line["error"],
                                                            want_outcome["outcome"], want_outcome.get("error")))
    print("%d engine runs checked, %d failures" % (checked, len(FAILURES)))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
