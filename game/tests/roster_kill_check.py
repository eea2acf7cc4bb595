#!/usr/bin/env python3
"""No roster data lost under a kill: a probe creates, stores and selects
players and finishes runs for them in a loop, printing after every save
point a snapshot of what the preferences then hold (the roster, the
selected id, every known profile). A clean run from a prepared sandbox
gives every snapshot; then the player is killed with SIGKILL forty times,
each in a fresh copy of that sandbox, right after the snapshots of forty
saves spread over the loop (so at as many refreshes, at every place in a
round). After each kill the preferences file parses and holds exactly one
of the snapshots, never a mix of two, never older than the last snapshot
the killed player printed (its last completed save), at most the one after
(the save under way when the kill came). A start after a kill reads what
the file holds.
"""

import json
import os
import resource
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

KILLS = 40
# One round a refresh for 42 refreshes (the probe's Rounds), then idle.
FRAMES = 46
OPTIONS = ("-seed", "3")
MARKER = "RosterSnapshot "


def snapshots_of(lines):
    """The printed snapshots, each with the whole values it stands for (a
    line names only those that changed since the line before)."""
    snapshots, values = [], {}
    for line in lines:
        if line.startswith(MARKER):
            snapshot = json.loads(line[len(MARKER):])
            values = dict(values, **snapshot.pop("changed"))
            for key in snapshot.pop("removed"):
                del values[key]
            snapshot["values"] = values
            snapshots.append(snapshot)
    return snapshots


def file_values(sandbox):
    """The preferences file's values as texts, as the snapshots hold them;
    a problem instead when the file does not parse."""
    path = game_run.preferences_path(sandbox)
    if not os.path.exists(path):
        return {}, None
    try:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
    except ValueError as error:
        return None, "the preferences file does not parse: %s" % error
    values = {}
    for key, entry in document["values"].items():
        if entry["type"] == "integer":
            values[key] = str(entry["value"])
        elif entry["type"] == "string":
            values[key] = entry["value"]
        else:
            return None, "%s holds a %s" % (key, entry["type"])
    return values, None


def roster_names(values):
    roster = json.loads(values.get("roster", "[]"))
    return [record["name"] for record in (roster.values() if isinstance(roster, dict) else roster)]


def fresh_copy(base, work, name):
    sandbox = os.path.join(work, name)
    shutil.rmtree(sandbox, ignore_errors=True)
    shutil.copytree(base, sandbox)
    return sandbox


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    started = time.time()
    work = os.path.join(args.work, "roster-kill")
    data = game_run.build_data(args, "roster-kill", work)
    failures = []

    # The prepared sandbox: players from an earlier, clean run.
    base = os.path.join(work, "base")
    code, output = game_run.run_player(args, data, base, 3, options=OPTIONS)
    prepared, problem = file_values(base)
    if code != 0 or problem or len(roster_names(prepared)) < 2:
        print("the prepared sandbox is not whole (%s, %s):\n%s" % (code, problem, output[-1500:]))
        return 1

    # The clean run: every save point's snapshot, in order.
    sandbox = fresh_copy(base, work, "reference")
    code, output = game_run.run_player(args, data, sandbox, FRAMES, options=OPTIONS)
    snapshots = snapshots_of(output.splitlines())
    final, problem = file_values(sandbox)
    if code != 0 or problem or len(snapshots) < 250:
        print("the clean run gave %d snapshots (%s, %s):\n%s" % (len(snapshots), code, problem, output[-1500:]))
        return 1
    if snapshots[0]["values"] != prepared:
        failures.append("the first snapshot is not what the prepared file holds")
    if snapshots[-1]["values"] != final:
        failures.append("the last snapshot is not what the clean run's file holds")
    if [s["save"] for s in snapshots] != list(range(len(snapshots))):
        failures.append("the snapshots are not numbered in order")
    names = roster_names(final)
    # A player saved again moves to the roster's end.
    if sorted(names) != sorted("p%d" % i for i in range(len(names))):
        failures.append("the clean run's roster: %s" % names)

    # Forty kills at forty refreshes spread evenly over the loop, each right
    # after a save at another place in its round.
    by_refresh = {}
    for snapshot in snapshots:
        by_refresh.setdefault(snapshot["refresh"], []).append(snapshot["save"])
    refreshes = sorted(by_refresh)
    if len(refreshes) < KILLS + 1:
        print("the clean run saved at %d refreshes only" % len(refreshes))
        return 1
    triggers = []
    for kill in range(KILLS):
        saves = by_refresh[refreshes[round(kill * (len(refreshes) - 2) / (KILLS - 1))]]
        triggers.append(saves[kill % len(saves)])
    landed = {"the last printed": 0, "the one after": 0}
    cut, killed_at, last_sandbox = 0, set(), None
    for kill, trigger in enumerate(triggers):
        sandbox = fresh_copy(base, work, "kill")
        killed, lines = game_run.run_until_killed(
            args, data, sandbox, FRAMES, lambda line, t=trigger: line.startswith(MARKER) and
            json.loads(line[len(MARKER):])["save"] == t, options=OPTIONS)
        printed = snapshots_of(lines)
        if not killed:
            failures.append("kill %d: the player ended before save %d" % (kill, trigger))
            continue
        if printed != snapshots[:len(printed)]:
            failures.append("kill %d: the killed run printed other snapshots than the clean run" % kill)
            continue
        last = printed[-1]["save"]
        killed_at.add(printed[-1]["refresh"])
        values, problem = file_values(sandbox)
        if problem:
            failures.append("kill %d after save %d: %s" % (kill, last, problem))
            continue
        matches = [s["save"] for s in snapshots if s["values"] == values]
        if last in matches:
            landed["the last printed"] += 1
        elif last + 1 in matches:
            landed["the one after"] += 1
        elif matches:
            failures.append("kill %d after save %d: the file holds the older save %s" % (kill, last, matches))
        else:
            differing = sorted(k for k in set(values) | set(snapshots[last]["values"])
                               if values.get(k) != snapshots[last]["values"].get(k))
            failures.append("kill %d after save %d: the file is no snapshot (a mix; keys %s differ)"
                            % (kill, last, differing))
        if game_run.preferences_leftovers(sandbox):
            cut += 1
        if last_sandbox is None or game_run.preferences_leftovers(sandbox):
            shutil.rmtree(os.path.join(work, "after"), ignore_errors=True)
            os.rename(sandbox, os.path.join(work, "after"))
            last_sandbox = os.path.join(work, "after")
    if len(killed_at) < KILLS:
        failures.append("the kills landed at only %d refreshes" % len(killed_at))

    # A start after a kill (one that cut a write, when one did) reads the file.
    if last_sandbox is not None:
        values, _ = file_values(last_sandbox)
        code, output = game_run.run_player(args, data, last_sandbox, 1, options=OPTIONS)
        read = snapshots_of(output.splitlines())
        # It reads every value the file holds; a player stored without a
        # profile saved yet starts a fresh one, in memory only.
        expected = "RosterLoop read players=%d" % len(roster_names(values))
        line = next((l for l in output.splitlines() if "RosterLoop read players=" in l), "no roster read")
        started_with = read[0]["values"] if read else {}
        differing = sorted(k for k in values if values[k] != started_with.get(k))
        fresh = [k for k in started_with if k not in values and json.loads(started_with[k]).get("coins") != 0]
        if expected not in line or not read or differing or fresh:
            failures.append("the start after a kill did not read the file: %r, not %r; keys %s differ"
                            % (line, expected, (differing + fresh)[:6]))

    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    for failure in failures:
        print(failure)
    print("roster kill: %d kills after saves %s..%s of %d, at %d refreshes; the file held %s; "
          "%d kills cut a write; %.1f s wall, %.1f s CPU" % (
              KILLS, triggers[0], triggers[-1], len(snapshots), len(killed_at),
              ", ".join("%s %d times" % item for item in landed.items()), cut,
              time.time() - started, usage.ru_utime + usage.ru_stime))
    print("roster kill: %s" % ("%d failures" % len(failures) if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
