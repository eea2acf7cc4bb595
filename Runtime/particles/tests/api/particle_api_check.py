#!/usr/bin/env python3
"""The particle script API in the player, against a table written by hand.

    particle_api_check.py DATABUILD PLAYER WORK

Writes the api scene (make_scenes.py), builds it, runs the player headless
and compares every "ParticleApi " line its script logs with
expected_api_lines.txt, in order."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
from make_scenes import SCENES  # noqa: E402

PREFIX = "ParticleApi "


def main():
    databuild, player, work = sys.argv[1:4]
    sources, data = os.path.join(work, "sources"), os.path.join(work, "Data")
    SCENES["api"]().write(sources)
    build = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        print("the data builder refused the scene:\n" + build.stdout + build.stderr)
        return 1
    run = subprocess.run([player, "-datafolder", data, "-headless", "-frames", "12"], capture_output=True, text=True,
                         timeout=240, env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    output = run.stdout + run.stderr
    got = [line[len(PREFIX):] for line in output.splitlines() if line.startswith(PREFIX)]
    with open(os.path.join(HERE, "expected_api_lines.txt")) as table:
        expected = [line.rstrip("\n") for line in table if line.strip() and not line.startswith("#")]
    failures = []
    if run.returncode != 0:
        failures.append("the player exited %d" % run.returncode)
    for index in range(max(len(got), len(expected))):
        want = expected[index] if index < len(expected) else "(nothing)"
        have = got[index] if index < len(got) else "(nothing)"
        if want != have:
            failures.append("line %d: expected '%s', got '%s'" % (index + 1, want, have))
    if failures:
        print("\n".join(failures))
        print(output[-3000:])
        return 1
    print("%d script API lines as the table says" % len(got))
    return 0


if __name__ == "__main__":
    sys.exit(main())
