#!/usr/bin/env python3
"""The menu widgets against rules kept here: a mountain button's medals
for best times saved and read back (the threshold rounded to two decimals
and a hundredth on either side, for every mountain and medal) agree with
the medal rule, radio buttons end with one selected and a locked one
ignored, the icon names, the coin label's thousands separator, the info
panel's title (the mountain's name, not its number), best time, medal
times and icon, the medal row for 0 to 4 medals, a medal badge shown, kept for a value outside 1-3 and hidden, and
the world carousel's double slide against the quadratic ease-in at the logged
times.
"""

import json
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
from world_check import THRESHOLDS, f32, from_bits, medal_for  # noqa: E402
from lzma_check import time_text  # noqa: E402

# The best time the probe saves for mountain 21 before showing its info panel.
PANEL_BEST = 71.56
NAMES = os.path.join(HERE, "..", "names.json")


def mountain_title(mountain):
    """The name the content gives a mountain, as a player reads it."""
    with open(NAMES, encoding="utf-8") as f:
        return json.load(f)["MountainTitles"]["Mountain%d" % mountain]


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "menus-probe")
    data = game_run.build_data(args, "menus-probe", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 120)
    failures = []
    if code != 0 or "MenusProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    answers = {}
    path = os.path.join(documents, "menus-results.txt")
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            name, _, value = line.rstrip("\n").partition(" ")
            answers[name] = value
    counts = {0: 0, 1: 0, 2: 0, 3: 0}
    for mountain, row in THRESHOLDS.items():
        for medal in (1, 2, 3):
            for shift in (-1, 0, 1):
                saved = f32(f32(round(f32(row[medal - 1]) * 100) / 100) + f32(shift * f32(0.01)))
                got = answers.get("button-%d-%d-%d" % (mountain, medal, shift), "")
                word, _, medals = got.partition(",")
                read = from_bits(int(word, 16)) if word else None
                want = medal_for(mountain, read) if word else -1
                counts[want] = counts.get(want, 0) + 1
                if not word or abs(read - saved) > 1e-4 or medals != "%d,%d" % (want, want):
                    failures.append("mountain %d medal %d shift %d: the probe gave %r, expected %r and medal %d" %
                                    (mountain, medal, shift, got, saved, want))
    print("mountain buttons: %d saved best times, medals %s" % (17 * 9, counts))
    expected = {"button-none": "0", "radio": "True,False|False,True,False,True",
                "icons": "10:,11:mountain-icon-11,15:mountain-icon-15,16:,21:mountain-icon-21,24:mountain-icon-24,"
                         "25:,34:mountain-icon-34,35:,41:mountain-icon-41,44:mountain-icon-44,45:,0:",
                "coins": "0|999|1,000|12,345|123,456|1234567|1,2.5|123,4.5",
                "carousel-pressed": "2,-2048,1,2", "carousel-end": "-2048,2",
                "medal-row": "000,100,110,111,111",
                "badge": ",".join(["badge-a-1:False/badge-b-1:False", "badge-a-2:True/badge-b-2:True",
                                   "badge-a-2:True/badge-b-2:True", "badge-a-3:True/badge-b-3:True",
                                   "badge-a-3:False/badge-b-3:False"])}
    for mountain, best in ((21, "Best: " + time_text(PANEL_BEST)), (11, "No time yet")):
        title = mountain_title(mountain)
        medals = [time_text(t) for t in THRESHOLDS[mountain]]
        expected["panel-%d" % mountain] = "|".join([title, best] + medals + ["mountain-icon-%d" % mountain]).replace(" ", "_")
    for name, value in expected.items():
        if answers.get(name) != value:
            failures.append("%s: expected %r, the probe gave %r" % (name, value, answers.get(name)))
    strip_path = os.path.join(documents, "carousel.txt")
    worst = 0.0
    if os.path.exists(strip_path):
        rows = [[from_bits(int(v, 16)) for v in line.split()] for line in open(strip_path, encoding="ascii")]

        def ease(elapsed):
            t = min(elapsed / 0.5, 1.0)
            return t * t
        # Both slides run; the second, to -2048, reads its start on its first step, after the first
        # slide (to -1024) has taken its own first step, and writes last.
        start = -1024.0 * ease(rows[0][0])
        for elapsed, x in rows:
            want = start + (-2048.0 - start) * ease(elapsed)
            worst = max(worst, abs(x - want))
        if worst > 0.05:
            failures.append("the strip strays %.4f from the ease-in at the logged times" % worst)
        print("carousel: largest distance from the ease %.5f" % worst)
    else:
        failures.append("no carousel log")
    for failure in failures:
        print(failure)
    print("menus: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
