#!/usr/bin/env python3
"""The leaderboard service against the game's server: the place and the
board arrive as the server sent them; an HTML page, cut JSON, 10,000
nested levels, "abc" and status 500 each end in the failure or finished
signal without a managed exception; the marker sends nothing (submit) or
only FetchFinished (fetch); a reply of 16 MB is refused, with its log line,
once it passes its role's limit (4 MB for the board, 64 KB for the place),
so the player never holds it (its peak memory stays under PEAK_KB); a held
answer times out at 14 s of unscaled time to the refresh, also at time
scale 0, and the final signal follows one second later; a cancel sends Cancelled and never FetchFinished.
"""

import json
import os
import re
import resource
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import game_server  # noqa: E402
from game_server_client import play_against_server  # noqa: E402

LINE = re.compile(r"Board (\w+) frame=(\d+) step=(-?\d+) unscaled=(\S+)(.*)")
STEP = 1.0 / 60.0
# The player's peak resident size, in KB: its own 140 MB or so and a limit's
# worth of reply; taking a whole 16 MB reply whole cost it over 550 MB.
PEAK_KB = 300 * 1024
REFUSED = re.compile(r"WebWait: the reply of (\S+) passed its limit of (\d+) bytes")
# For each step: the signals after its Started signal, in order.
EXPECTED = [
    ["Place"], ["SubmitFailed"], ["SubmitFailed"], ["SubmitFailed"], [],
    ["FetchResult", "FetchFinished"], ["FetchFinished"], ["FetchFinished"], ["FetchFinished"], ["FetchFinished"],
    ["FetchFinished"], ["SubmitFailed"],
    ["TimedOut", "FetchFinished"], ["TimedOut", "SubmitFailed"], ["Cancelled"],
]


def main():
    args = game_run.arguments(__doc__.splitlines()[0], [("--no-peak-bound", {"action": "store_true"})])
    work = os.path.join(args.work, "leaderboard")
    data = game_run.build_data(args, "leaderboard", work)
    failures = []
    code, output, requests, server_root = play_against_server(args, data, work, {"scores.submit": "scores/submit/", "scores.fetch": "scores/fetch/"}, 5000)
    if code != 0 or "Board done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    refused = REFUSED.findall(output)
    if refused != [("scores.fetch", str(4 << 20)), ("scores.submit", str(64 << 10))]:
        failures.append("the oversized replies were refused as %s" % refused)
    # The largest child this check waited for: the builder, the server, the player.
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    print("peak resident size of a child: %d KB" % peak)
    # A sanitized player's peak is its allocator's padding and quarantine.
    if peak >= PEAK_KB and not args.no_peak_bound:
        failures.append("a child of the check reached %d KB, not under %d KB" % (peak, PEAK_KB))
    heard = {}
    for line in output.splitlines():
        match = LINE.search(line)
        if match:
            name, frame, step, unscaled, extra = match.groups()
            heard.setdefault(int(step), []).append((name, int(frame), float(unscaled), extra.strip()))
    for step, expected in enumerate(EXPECTED):
        names = [name for name, _, _, _ in heard.get(step, []) if name not in ("begin", "FetchStarted", "SubmitStarted")]
        if names != expected:
            failures.append("step %d heard %s, expected %s" % (step, names, expected))
        started = [name for name, _, _, _ in heard.get(step, []) if name in ("FetchStarted", "SubmitStarted")]
        if len(started) != 1:
            failures.append("step %d: started signals %s" % (step, started))
        for name, frame, unscaled, extra in heard.get(step, []):
            if name == "Place" and extra != "place=" + game_server.PLACE:
                failures.append("the place arrived as %s" % extra)
            if name == "FetchResult":
                tree = json.loads(extra[len("tree="):])
                if tree != game_server.BOARD:
                    failures.append("the board arrived as %s" % tree)
            if name == "TimedOut" and not (14.0 <= unscaled <= 14.0 + 2.5 * STEP):
                failures.append("step %d timed out at %.4f s of unscaled time, not 14 s" % (step, unscaled))
        times = {name: unscaled for name, _, unscaled, _ in heard.get(step, [])}
        if "TimedOut" in times:
            final = times.get(expected[-1])
            if final is None or not (1.0 <= final - times["TimedOut"] <= 1.0 + 2.5 * STEP):
                failures.append("step %d: the final signal %s s after the time-out" % (step, final and final - times["TimedOut"]))
    paths = [r["path"] for r in requests]
    if "/scores/submit/12.5/mountain/3/player/1" not in paths or "/scores/fetch/3/time/12.5/player/1" not in paths:
        failures.append("the server saw %s" % paths[:4])
    if failures:
        print("\n".join(failures))
        return 1
    print("leaderboard: %d steps hold" % len(EXPECTED))
    return 0


if __name__ == "__main__":
    sys.exit(main())
