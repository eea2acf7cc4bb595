#!/usr/bin/env python3
"""The product service and the entries config against tables Python builds
from the same texts (fields found by key, numbers only as strings).

Five launches over one sandbox: the first stores and applies a new
catalogue from the server; the second gets the marker and keeps it; the
third gets a catalogue broken at row 5, which is neither applied nor
stored; the fourth gets 24 MB of rows with its reply limit set to 1 MB,
refuses them with a log line while they download (the player's peak memory
stays under PEAK_KB) and keeps what it had; the fifth, offline, finds a
stored text that does not read and falls back to the shipped one, which it
stores. The entries config skips
a repeated id, a row without its value and a value written as a number.
"""

import json
import os
import re
import resource
import sys
from urllib.parse import unquote

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
from game_server_client import GameServer  # noqa: E402

NEW = [{"class": "7", "item": "70", "key": "coat", "value": "300"},
       {"class": "3", "item": "33", "key": "hood.black", "value": "120"}]
OVERSIZED = 24 << 20
LIMIT_SETTING = "VELTO_REPLY_LIMIT_CATALOGUE_PRODUCTS"
LIMIT = 1 << 20
# The player's peak resident size, in KB: its own 140 MB or so and a limit's
# worth of reply; taking 24 MB of rows whole cost it over 550 MB.
PEAK_KB = 300 * 1024
BROKEN = [{"class": "7", "item": "%d" % i, "key": "k%d" % i, "value": "1"} for i in range(5)] + \
         [{"class": "7", "item": 75, "key": "k5", "value": "1"}]


def table(rows):
    """Products by class in first-seen order of class, rows in order; None when a row does not read."""
    by_class = {}
    for row in rows:
        try:
            if not all(isinstance(row[k], str) for k in ("class", "item", "key", "value")):
                return None
            entry = (int(row["class"]), int(row["item"]), row["key"], int(row["value"]))
        except (KeyError, ValueError):
            return None
        by_class.setdefault(entry[0], []).append(entry)
    return [entry for entries in by_class.values() for entry in entries]


def entries(rows):
    seen, out = set(), []
    for row in rows:
        if not all(isinstance(row.get(k), str) for k in ("id", "name", "value")):
            continue
        if int(row["id"]) in seen:
            continue
        seen.add(int(row["id"]))
        out.append((int(row["id"]), row["name"], int(row["value"])))
    return out


def prefs(sandbox):
    path = os.path.join(sandbox, "Library", "Preferences", "velto.player.prefs.json")
    with open(path, encoding="utf-8") as f:
        return path, json.load(f)


def main():
    args = game_run.arguments(__doc__.splitlines()[0], [("--no-peak-bound", {"action": "store_true"})])
    work = os.path.join(args.work, "catalogue")
    data = game_run.build_data(args, "catalogue", work)
    with open(os.path.join(work, "source", "resources.json"), encoding="utf-8") as f:
        assets = {o["fields"]["m_Name"]: o["fields"]["m_Script"] for o in json.load(f)["objects"]}
    shipped = json.loads(assets["Products"])
    server = GameServer(os.path.join(work, "server"))
    with open(os.path.join(server.root, "new.json"), "w", encoding="utf-8") as f:
        json.dump(NEW, f)
    with open(os.path.join(server.root, "broken.json"), "w", encoding="utf-8") as f:
        json.dump(BROKEN, f)
    with open(os.path.join(server.root, "catalogue.answers"), "w") as f:
        f.write("new.json\nunchanged\nbroken.json\noversized %d\n" % OVERSIZED)
    sandbox = os.path.join(work, "sandbox")
    failures = []
    launches = [("new", True, NEW), ("marker", True, NEW), ("broken", True, NEW), ("oversized", True, NEW),
                ("offline", False, shipped)]
    try:
        for label, online, expected in launches:
            if label == "offline":
                path, document = prefs(sandbox)
                document["values"]["products"]["value"] = '[{"class": "3", "item": "x"}]'
                with open(path, "w", encoding="utf-8") as f:
                    json.dump(document, f)
            roles = {"catalogue.products": server.url("catalogue") if online else "http://127.0.0.1:9/catalogue"}
            endpoints = os.path.join(work, "endpoints.json")
            with open(endpoints, "w") as f:
                json.dump(roles, f)
            env = {"VELTO_SERVICE_ENDPOINTS": endpoints}
            if label == "oversized":
                env[LIMIT_SETTING] = str(LIMIT)
            code, output = game_run.run_player(args, data, sandbox, 100, env=env)
            if code != 0 or "Cat done" not in output:
                failures.append("%s: the probe did not finish (exit %d):\n%s" % (label, code, output[-2000:]))
                continue
            failures += ["%s: managed exception: %s" % (label, line) for line in game_run.managed_exceptions(output)]
            refusal = "the reply of catalogue.products passed its limit of %d bytes" % LIMIT
            if (refusal in output) != (label == "oversized"):
                failures.append("%s: the refusal line is %s" % (label, "missing" if label == "oversized" else "there"))
            got = [(int(c), int(i), unquote(k), int(v)) for c, i, k, v in re.findall(r"Cat product (\S+) (\S+) (\S+) (\S+)", output)]
            if got != table(expected):
                failures.append("%s: the products are %s, expected %s" % (label, got, table(expected)))
            updated = re.search(r"Cat done updated=(\w+)", output).group(1)
            if updated != ("True" if label == "new" else "False"):
                failures.append("%s: ProductsUpdated %s" % (label, updated))
            stored = json.loads(prefs(sandbox)[1]["values"]["products"]["value"])
            if stored != expected:
                failures.append("%s: the stored catalogue is %s" % (label, stored))
            got_entries = [(int(i), unquote(n), int(v)) for i, n, v in re.findall(r"Cat entry (\S+) (\S+) (\S+)", output)]
            if got_entries != entries(json.loads(assets["Entries"])):
                failures.append("%s: the entries are %s" % (label, got_entries))
    finally:
        server.stop()
    # The largest child this check waited for: the builder, a player, the server.
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    print("peak resident size of a child: %d KB" % peak)
    # A sanitized player's peak is its allocator's padding and quarantine.
    if peak >= PEAK_KB and not args.no_peak_bound:
        failures.append("a child of the check reached %d KB, not under %d KB" % (peak, PEAK_KB))
    if table(BROKEN) is not None:
        failures.append("the broken catalogue reads in Python too")
    for failure in failures:
        print(failure)
    print("catalogue: %s" % ("%d failures" % len(failures) if failures else "%d launches hold" % len(launches)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
