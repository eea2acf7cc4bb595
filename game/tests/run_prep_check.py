#!/usr/bin/env python3
"""The run preparation against the game's server: with no medal records
in memory it waits for them first; of its two ghost owners the roster
lacks both, asks for them once, drops the one the server does not know,
loads the ghosts of the other and then the race level. The chain runs
each step once: no second request, no second ghost load.
"""

import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
from game_server_client import play_against_server  # noqa: E402
from roster_check import PLAYER_77  # noqa: E402


def main():
    args = game_run.arguments(__doc__.splitlines()[0], [("--lzf-check", {"required": True})])
    work = os.path.join(args.work, "run-prep")
    data = game_run.build_data(args, "run-prep", work)
    root = os.path.join(work, "server")
    os.makedirs(root, exist_ok=True)
    plain = os.path.join(root, "player-77.json")
    with open(plain, "w", encoding="utf-8") as f:
        json.dump(PLAYER_77, f)
    subprocess.run([args.lzf_check, "compress", plain, os.path.join(root, "player-77.lzf")], check=True)
    roles = {"players.fetch": "players/fetch/", "ghosts.download": "ghosts/download/"}
    code, output, _, _ = play_against_server(args, data, work, roles, 400)
    failures = ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    steps = re.findall(r"Prep (.*?) frame=\d+", output)
    want = ["records", "requested", "ready", "ghosts-started", "ghosts-finished", "level Race players=77 known77=True",
            "done"]
    if steps != want:
        failures.append("the chain went %s\n expected %s" % (steps, want))
    for failure in failures:
        print(failure)
    print("run preparation: %s" % ("%d failures" % len(failures) if failures else "the chain ran once"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
