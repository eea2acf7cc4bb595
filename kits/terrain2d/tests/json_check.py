#!/usr/bin/env python3
"""The terrain kit's JSON reader over a table of texts.

    json_check.py MONO PROBE WORK

Each text either reads, and then its written text is the one of the table
(compact, names and strings quoted) and reads back as the same text, or it
is refused with the reader's format error; either way well under SLOW_MS.
No other exception may leave the reader.
"""

import base64
import os
import subprocess
import sys

# A reader that copies the text once per level, or loops, shows here.
SLOW_MS = 2000
REFUSED = "FormatException"

CASES = {
    # What the kit's own documents look like.
    "document": ('{ "a" : 1 , "b" : [ true , null , "x" ] }', '{"a":1,"b":[true,null,"x"]}'),
    "bare-names": ("{a: hello, b: [1e3, TRUE, Null]}", '{"a":"hello","b":[1000,true,null]}'),
    "comma-in-string": ('["a,b", [1,2]]', '["a,b",[1,2]]'),
    # A string read on its own keeps an inner quote and writes it back.
    "top-level-quote": ('"a\\"b"', '"a\\"b"'),
    # Inside a container an inner quote would end the written string early.
    "quote-in-array": ('["a"b", "c"]', REFUSED),
    "bare-quote-in-array": ('[a"b, c]', REFUSED),
    "quote-in-member": ('{"k": "x"y"}', REFUSED),
    "quote-in-bare-member": ('{k: x"}', REFUSED),
    "escaped-quote-in-array": ('["\\",1t-"]', REFUSED),
    # A container must end with its own closing bracket.
    "object-closed-by-bracket": ('{:a]', REFUSED),
    "array-closed-by-brace": ('[1,2}', REFUSED),
    "unclosed-in-array": ('[[{:a]:, ttea]', REFUSED),
    "open-brackets": ("[" * 100000, REFUSED),
    "too-deep": ("[" * 300 + "]" * 300, REFUSED),
    "deep-but-allowed": ("[" * 250 + "]" * 250, "[" * 250 + "]" * 250),
    "long-array": ("[" + ",".join(["1.5"] * 200000) + "]", "[" + ",".join(["1.5"] * 200000) + "]"),
    "long-string": ('{"a":"' + "x" * (1 << 20) + '"}', '{"a":"' + "x" * (1 << 20) + '"}'),
    "empty-piece": ("[1,,2]", REFUSED),
    "two-colons": ("{a:b:c}", REFUSED),
}


def main():
    mono, probe, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    files = []
    for name, (text, _) in sorted(CASES.items()):
        files.append(os.path.join(work, name + ".json"))
        with open(files[-1], "w", encoding="utf-8") as out:
            out.write(text)
    result = subprocess.run([mono, probe] + files, capture_output=True, text=True, timeout=300)
    failures = []
    if result.returncode != 0:
        failures.append("the probe exited with %d: %s" % (result.returncode, result.stderr[-2000:]))
    seen = set()
    for line in result.stdout.splitlines():
        file, outcome, milliseconds, again, written = (line.split(" ") + [""])[:5]
        name = file[:-5]
        seen.add(name)
        want = CASES[name][1]
        got = base64.b64decode(written).decode("utf-8")
        if int(milliseconds) >= SLOW_MS:
            failures.append("%s: %s ms" % (name, milliseconds))
        if want == REFUSED:
            if outcome != REFUSED:
                failures.append("%s: %s (writes %r), expected the format error" % (name, outcome, got[:200]))
        elif outcome != "ok":
            failures.append("%s: %s, expected it to read" % (name, outcome))
        elif got != want:
            failures.append("%s: writes %r, expected %r" % (name, got[:200], want[:200]))
        elif again != "same":
            failures.append("%s: the written text reads back %s" % (name, again))
    if seen != set(CASES):
        failures.append("no line for %s" % sorted(set(CASES) - seen))
    for failure in failures:
        print("FAIL " + failure)
    print("%d texts, %d failures" % (len(CASES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
