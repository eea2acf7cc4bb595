#!/usr/bin/env python3
"""The built-in skin's PNGs (and the authorization dialog's icon) in
Assets/GameSkin are what gen-skin-textures
writes, byte for byte, twice running, and every texture the built-in
resources name there exists."""

import filecmp
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
KEPT = os.path.join(ROOT, "Assets", "GameSkin")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        runs = [os.path.join(work, "a"), os.path.join(work, "b")]
        for out in runs:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen-skin-textures"), out], check=True)
        made = sorted(os.listdir(runs[0]))
        if made != sorted(os.listdir(KEPT)):
            failures.append("the generator makes %s, the repository keeps %s" % (made, sorted(os.listdir(KEPT))))
        for name in made:
            for other in (runs[1], KEPT):
                if not filecmp.cmp(os.path.join(runs[0], name), os.path.join(other, name), shallow=False):
                    failures.append("%s differs in %s" % (name, other))
    with open(os.path.join(ROOT, "Assets", "BuiltinResources.json")) as source:
        objects = json.load(source)["objects"]
    named = [o["image"]["png"] for o in objects if o["class"] == "Texture2D" and "png" in o.get("image", {})]
    missing = [n for n in named if not os.path.isfile(os.path.join(ROOT, "Assets", n))]
    # The skin's 26 and the authorization dialog's icon.
    if missing or len(named) != 27:
        failures.append("the built-in resources name %d PNGs, missing %s" % (len(named), missing))
    for failure in failures:
        print(failure)
    print("skin textures: %s" % ("%d failures" % len(failures) if failures else "generated, kept and named alike"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
