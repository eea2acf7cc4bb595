"""Whether the run answers the player: one course ridden by the content
check's bot three ways, read by Python from the plans and held to the
rides' logs.

- untouched: no press at all; Python reads no jump, boost, flip or crash;
- good: the bot's plan (a jump over each hazard) and its tricks (a boost
  whenever the rider is on the ground with the meter ready, a spin in each
  flight): Python reads boosts and flips and no crash, and a time at least
  FASTER_BY under the untouched ride's;
- bad: the bot's plan with one jump more, from the stretch BAD_JUMP, which
  flies onto the course's next mine, and a tap RESTART_TAP refreshes after
  each death: Python reads one death, a Blown one at that mine, a restart
  14 m behind the last checkpoint before it (inside the plan's stretch for
  that mine, so the rider jumps it the second time), and a time over the
  untouched ride's.
Each ride's medal is the medal Python's rule gives its time, and the
results' statistics (crashes, boosts, flips, coins) are the counts of the
log's lines for each.
"""

import re
import struct

import content_check  # the ride log's lines (read at call time: content_check imports this module)
from race_rider import RESTART_BEHIND
from world_check import medal_for

MOUNTAIN = 15
# A jump from the ground between these places (metres) flies about 180 m,
# past the plan's stretch for the mine at 652 m and onto it; a course or rider change that moves it fails the
# bad ride's death below: find the stretch again from the untouched ride's
# logged landings (ContentRun landed/airborne).
BAD_JUMP = (460.0, 461.0)
RESTART_TAP = 30                    # refreshes after a death the bot taps the jump zone
FASTER_BY = 0.05
RESULTS_LINE = re.compile(r"^RunResults: shows CRASHES (\d+), BOOSTS (\d+), FLIPS (\d+)$", re.M)
COINS_SHOWN = re.compile(r"^RunResults: shows COINS (\d+) \+ \d+$", re.M)
LOGGED = {"crashes": r"^VornController: died ", "boosts": r"^VornController: boost \d+$",
          "flips": r"^VornController: flip -?\d+$", "coins": r"^CoinCounter: coins \d+$"}


def plans(good_jumps):
    """Each ride's name and the bot's environment: its jump stretches, its
    tricks, its restart taps."""
    bad = ",".join(sorted(["%.3f:%.3f" % BAD_JUMP] + ([good_jumps] if good_jumps else []),
                          key=lambda s: float(s.split(":")[0])))
    # No ride here boosts into the hazards by plan: the good one boosts by its tricks.
    return {"untouched": {"CONTENT_RUN_JUMPS": "", "CONTENT_RUN_BOOSTS": ""},
            "good": {"CONTENT_RUN_JUMPS": good_jumps, "CONTENT_RUN_TRICKS": "1", "CONTENT_RUN_BOOSTS": ""},
            "bad": {"CONTENT_RUN_JUMPS": bad, "CONTENT_RUN_RESTART": str(RESTART_TAP), "CONTENT_RUN_BOOSTS": ""}}


def read(output):
    """A ride as its log tells it: the time (float32 bits) and the game's
    medal, the deaths, the restarts, the counts of each statistic's lines
    and the results' boxes."""
    times = content_check.TIME_LINE.findall(output)
    shown = RESULTS_LINE.findall(output)
    coins = COINS_SHOWN.findall(output)
    return {
        "time": struct.unpack("<f", struct.pack("<i", int(times[0][0])))[0] if times else None,
        "medal": int(times[0][1]) if times else None,
        "deaths": [(kind, float(x)) for kind, x in content_check.DEATH_LINE.findall(output)],
        "restarts": [float(x) for x, _ in content_check.RESTART_LINE.findall(output)],
        "logged": {name: len(re.findall(line, output, re.M)) for name, line in LOGGED.items()},
        "shown": dict(zip(("crashes", "boosts", "flips"), (int(v) for v in shown[0]))) if shown else None,
        "coins shown": int(coins[0]) if coins else None,
    }


def aimed_mine(course):
    return min(item["x"] for item in course["items"] if item["kind"] == "mine" and item["x"] > BAD_JUMP[1])


def check(course, outputs, good_jumps):
    """The three rides' logs against Python's reading of their plans."""
    rides = {name: read(output) for name, output in outputs.items()}
    failures = []
    for name, ride in sorted(rides.items()):
        label = "input %d %s" % (course["mountain"], name)
        if ride["time"] is None:
            failures.append("%s: the ride never finished (deaths %s)" % (label, ride["deaths"]))
            continue
        if ride["medal"] != medal_for(course["mountain"], ride["time"]):
            failures.append("%s: the game gives %.4f s medal %d, the medal rule %d" % (
                label, ride["time"], ride["medal"], medal_for(course["mountain"], ride["time"])))
        shown = dict(ride["shown"] or {}, coins=ride["coins shown"])
        if ride["shown"] is None or shown != ride["logged"]:
            failures.append("%s: the results show %s, the log counts %s" % (label, shown, ride["logged"]))
    if failures:
        return failures
    untouched, good, bad = rides["untouched"], rides["good"], rides["bad"]
    logged = {name: ride["logged"] for name, ride in rides.items()}
    if untouched["deaths"] or any(logged["untouched"][k] for k in ("boosts", "flips")):
        failures.append("input: the untouched ride died %s or counted %s" % (untouched["deaths"], logged["untouched"]))
    if good["deaths"] or not logged["good"]["boosts"] or not logged["good"]["flips"]:
        failures.append("input: the good plan died %s or counted %s" % (good["deaths"], logged["good"]))
    if good["time"] > (1.0 - FASTER_BY) * untouched["time"]:
        failures.append("input: the good plan took %.2f s, not %.0f %% under the untouched %.2f s" % (
            good["time"], 100 * FASTER_BY, untouched["time"]))
    mine = aimed_mine(course)
    checkpoint = max(item["x"] for item in course["items"] if item["kind"] == "checkpoint" and item["x"] < mine)
    restart = checkpoint - RESTART_BEHIND
    if len(bad["deaths"]) != 1 or bad["deaths"][0][0] != "Blown" or abs(bad["deaths"][0][1] - mine) > content_check.MINE_REACH:
        failures.append("input: the bad plan died %s, not once, Blown at the mine at %.2f its jump from %s aims at" % (
            bad["deaths"], mine, BAD_JUMP))
    if [round(x, 2) for x in bad["restarts"]] != [round(restart, 2)]:
        failures.append("input: the bad plan restarted at %s, not once at %.2f" % (bad["restarts"], restart))
    if not any(a <= restart <= b for a, b in (map(float, s.split(":")) for s in good_jumps.split(",") if s)):
        failures.append("input: the restart at %.2f lies in none of the plan's stretches %s" % (restart, good_jumps))
    if bad["time"] <= untouched["time"]:
        failures.append("input: the bad plan took %.2f s, not more than the untouched %.2f s" % (
            bad["time"], untouched["time"]))
    if not failures:
        print("input %d: untouched %.2f s (medal %d), good plan %.2f s (medal %d, %d boosts, %d flips), bad plan "
              "%.2f s (medal %d, died at %.2f, restarted at %.2f); the results' statistics are the log's" % (
                  course["mountain"], untouched["time"], untouched["medal"], good["time"], good["medal"],
                  logged["good"]["boosts"], logged["good"]["flips"], bad["time"], bad["medal"],
                  bad["deaths"][0][1], restart))
    return failures
