"""The source format's reference builds: every example of
docs/source-format.md that is a whole source file (a JSON object with
"objects") is built by the data builder in a folder of its own, beside the
files it names (a short tone for "tone.wav", a small heightmap for
"hills.r16"), and must build without an
error; and every entry the builder takes beside "fields" has its section."""

import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DOC = os.path.join(ROOT, "docs", "source-format.md")
SOURCE = os.path.join(ROOT, "DataBuilder", "DataSource.cpp")


def tone(path):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(22050)
        out.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i * 0.2))) for i in range(2205)))


def heights(path):
    """A 33 x 33 heightmap of samples: a gentle slope along x."""
    with open(path, "wb") as out:
        out.write(b"".join(struct.pack("<H", 500 * x) for z in range(33) for x in range(33)))


SIDE_FILES = {"tone.wav": tone, "hills.r16": heights}


def examples(text):
    """(line, text) of the doc's JSON blocks that are whole source files."""
    import json
    found = []
    for match in re.finditer(r"```json\n(.*?)```", text, re.S):
        block = match.group(1)
        try:
            value = json.loads(block)
        except ValueError:
            continue  # an object or two of a file, shown alone
        if isinstance(value, dict) and "objects" in value:
            found.append((text.count("\n", 0, match.start()) + 2, block))
    return found


def entry_keys():
    """The keys the builder takes on an object beside "fields"."""
    with open(SOURCE) as f:
        text = f.read()
    listed = re.search(r'unknown key \\"" \+ key\.key\(\) \+\s*"\\" \(expected (.*?)fields go inside', text, re.S)
    return set(re.findall(r'\\"(\w+)\\"', listed.group(1))) - {"id", "class", "fields"}


def main():
    databuild = sys.argv[1]
    with open(DOC) as f:
        text = f.read()
    failures = []
    found = examples(text)
    if len(found) < 4:
        failures.append("only %d whole examples in the doc" % len(found))
    work = tempfile.mkdtemp(prefix="source-format-")
    try:
        for line, block in found:
            sources = os.path.join(work, "example-%d" % line)
            os.makedirs(sources)
            with open(os.path.join(sources, "example.json"), "w") as f:
                f.write(block)
            for name, make in SIDE_FILES.items():
                if '"%s"' % name in block:
                    make(os.path.join(sources, name))
            run = subprocess.run([databuild, sources, os.path.join(work, "data-%d" % line, "Data")],
                                 capture_output=True, text=True, timeout=300)
            output = run.stdout + run.stderr
            if run.returncode != 0 or "error" in output.lower():
                failures.append("the example at docs/source-format.md:%d does not build:\n%s" % (line, output[-3000:]))
            else:
                print("docs/source-format.md:%d builds" % line)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for key in sorted(entry_keys()):
        if '"%s"' % key not in text:
            failures.append('the builder takes "%s", which the doc does not name' % key)
    for failure in failures:
        print(failure)
    print("source format examples: %d failure(s)" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
