#!/usr/bin/env python3
"""The roster's saves killed at random moments: a probe stores and
selects one new player a frame; the player is killed with SIGKILL forty
times over one sandbox, 0.3 to 0.9 s after each start. After each kill the preferences file parses, its
roster holds the players p0..pN-1 with no gap (never a mix of two saves),
the selected id is one of them, and the count never falls below the last
kill's (no completed save is lost); the next start reads the same count.
"""

import json
import os
import random
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

KILLS = 40


def read_roster(sandbox):
    path = os.path.join(sandbox, "Library", "Preferences", "velto.player.prefs.json")
    if not os.path.exists(path):
        return 0, None
    try:
        with open(path, encoding="utf-8") as f:
            values = json.load(f)["values"]
    except ValueError as error:
        return None, "the preferences file does not parse: %s" % error
    if "roster" not in values:
        return 0, None
    roster = json.loads(values["roster"]["value"])
    if roster == []:
        return 0, None
    names = [record["name"] for record in roster.values()]
    if names != ["p%d" % i for i in range(len(names))]:
        return None, "a mixed roster: %s" % names[:8]
    ids = {record["id"] for record in roster.values()}
    selected = values.get("selectedPlayer", {}).get("value")
    if selected not in ids or any(not (-999999 <= i <= -4) for i in ids):
        return None, "selected %s is not one of %d local players" % (selected, len(ids))
    return len(names), None


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "roster-kill")
    data = game_run.build_data(args, "roster-kill", work)
    sandbox = os.path.join(work, "sandbox")
    failures, counts, last = [], [], 0
    for seed in range(KILLS):
        rng = random.Random(seed)
        environment = dict(os.environ, VELTO_SANDBOX_ROOT=sandbox)
        player = subprocess.Popen([args.player, "-datafolder", data, "-headless", "-frames", "1000000"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment)
        time.sleep(rng.uniform(0.3, 0.9))
        player.send_signal(signal.SIGKILL)
        player.wait()
        count, problem = read_roster(sandbox)
        if problem:
            failures.append("kill %d: %s" % (seed, problem))
            break
        if count < last:
            failures.append("kill %d: %d players, fewer than the %d before" % (seed, count, last))
        last = count
        counts.append(count)
    code, output = game_run.run_player(args, data, sandbox, 1)
    if "RosterLoop read players=%d" % last not in output:
        failures.append("the next start did not read %d players:\n%s" % (last, output[-1500:]))
    if len(set(counts)) < 3:
        failures.append("the kills did not land at different saves: %s" % counts)
    for failure in failures:
        print(failure)
    print("roster kill: %s" % ("%d failures" % len(failures) if failures else "%d kills, counts %s" % (KILLS, counts)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
