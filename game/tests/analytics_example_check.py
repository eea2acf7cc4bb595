#!/usr/bin/env python3
"""The analytics example's eight buttons, clicked by scenario taps (the
phone's clicks of the immediate-mode GUI; the 1x device's points are its
pixels) in a fixture scene (fixtures/analytics-example), each send one hit
to the loopback analytics server: read by urllib.parse.parse_qs, the hits are the
buttons' in column order and carry the example's numbers (the event's value
300; the transaction's revenue 50, shipping 32 and tax 12; the item's price
300 and quantity 2 under the transaction's id; the timing's 136; the
exception fatal).
"""

import json
import os
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
from analytics_check import Server  # noqa: E402

DEVICE = {"VELTO_DEVICE_MODEL": "iPhone4,1", "VELTO_SCREEN": "480x320@1"}
COLUMNS, ROWS, SIZE = (10, 190), (10, 70, 130, 190), (150, 50)
FIRST_CLICK, CLICK_GAP, FRAMES = 20, 10, 120
# By button, left column first: the hit type and the numbers it must carry
# (parameter -> number).
BUTTONS = [
    ("pageview", {}),
    ("event", {"ev": 300}),
    ("transaction", {"tr": 50, "ts": 32, "tt": 12}),
    ("item", {"ip": 300, "iq": 2}),
    ("social", {}),
    ("exception", {"exf": 1}),
    ("timing", {"utt": 136}),
    ("screenview", {}),
]


def centres():
    """Each button's centre, in the view's points (y down, as the GUI's)."""
    return [(x + SIZE[0] // 2, y + SIZE[1] // 2) for x in COLUMNS for y in ROWS]


def is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "analytics-example")
    data = game_run.build_data(args, "analytics-example", work)
    sandbox = os.path.join(work, "sandbox")
    game_run.sandbox_documents(sandbox)
    scenario = os.path.join(work, "clicks.txt")
    with open(scenario, "w") as f:
        f.write("0 activate\n")
        for n, (x, y) in enumerate(centres()):
            frame = FIRST_CLICK + n * CLICK_GAP
            f.write("%d tap 1 %d %d\n" % (frame, x, y))
    server = Server(os.path.join(work, "server"))
    try:
        endpoints = os.path.join(work, "endpoints.json")
        with open(endpoints, "w") as f:
            json.dump({"analytics.collect": server.url("example")}, f)
        code, output = game_run.run_player(args, data, sandbox, FRAMES, scenario,
                                           dict(DEVICE, VELTO_SERVICE_ENDPOINTS=endpoints))
        server.settle()
        requests = [entry for entry in server.requests() if entry["path"] == "/collect/example"]
    finally:
        server.stop()
    with open(os.path.join(work, "player.log"), "w") as f:
        f.write(output)
    failures = []
    if code != 0:
        failures.append("the player exited with %d:\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    # Every hit but the session's start is a button's.
    hits = [urllib.parse.parse_qs(entry["text"], keep_blank_values=True) for entry in requests]
    hits = [hit for hit in hits if hit.get("sc") != ["start"]]
    types = [hit["t"][0] for hit in hits]
    if types != [kind for kind, _ in BUTTONS]:
        failures.append("the clicks sent %s, not %s" % (types, [kind for kind, _ in BUTTONS]))
    else:
        for hit, (kind, numbers) in zip(hits, BUTTONS):
            got = {name: hit.get(name, [""])[0] for name in numbers}
            if any(not is_number(got[name]) or float(got[name]) != value for name, value in numbers.items()):
                failures.append("the %s hit carries %s, not %s" % (kind, got, numbers))
        transaction, item = hits[2].get("ti"), hits[3].get("ti")
        if not transaction or transaction != item:
            failures.append("the item's transaction id %s is not the transaction's %s" % (item, transaction))
    for failure in failures:
        print(failure)
    print("analytics example: %s" % ("%d failures" % len(failures) if failures else
                                     "%d clicks, %d hits" % (len(BUTTONS), len(hits))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
