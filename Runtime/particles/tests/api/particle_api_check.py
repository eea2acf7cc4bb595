#!/usr/bin/env python3
"""A particle script API in the player, against a table written by hand.

    particle_api_check.py DATABUILD PLAYER WORK [SCENE PREFIX TABLE]

Writes the scene (make_scenes.py; default api), builds it, runs the player
headless and compares every line its script logs with the prefix (default
"ParticleApi ") with the table (default expected_api_lines.txt), in order.
A table line starting with "! " is an engine report that must appear in the
log exactly once."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
from make_scenes import SCENES  # noqa: E402



def main():
    databuild, player, work = sys.argv[1:4]
    scene, prefix, table_name = sys.argv[4:7] if len(sys.argv) > 4 else ("api", "ParticleApi ",
                                                                          "expected_api_lines.txt")
    sources, data = os.path.join(work, "sources"), os.path.join(work, "Data")
    SCENES[scene]().write(sources)
    build = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        print("the data builder refused the scene:\n" + build.stdout + build.stderr)
        return 1
    run = subprocess.run([player, "-datafolder", data, "-headless", "-frames", "12"], capture_output=True, text=True,
                         timeout=240, env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    output = run.stdout + run.stderr
    got = [line[len(prefix):] for line in output.splitlines() if line.startswith(prefix)]
    with open(os.path.join(HERE, table_name)) as table:
        rows = [line.rstrip("\n") for line in table if line.strip() and not line.startswith("#")]
    expected = [row for row in rows if not row.startswith("! ")]
    failures = []
    for row in rows:
        if row.startswith("! ") and output.splitlines().count(row[2:]) != 1:
            failures.append("the report '%s' appears %d times, not once" % (row[2:], output.splitlines().count(row[2:])))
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
