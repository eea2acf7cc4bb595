#!/usr/bin/env python3
"""Whether riding well pays: every mountain ridden by three bots, against
the mountain's medal times (world_check's).

- untouched: no press at all. It earns bronze at the most (its time over
  silver's) and finishes every mountain without a breakable: a mine
  stands where an untouched ride passes it by (in the flight after a
  crest), so that it asks for input only of a rider who rides otherwise.
- planned: a plan of the course (a jump over each pit, a boost into each
  breakable) and the tricks a good player does (the probe's: a boost
  whenever the rider is on the ground with the meter ready, the last one
  kept for a breakable ahead, a spin in each flight long enough for one).
  It earns gold and beats the untouched ride by FASTER_BY at least, but
  takes GOLD_SHARE of the gold time at least: gold at half its time would
  be given away.
- careless: taps the boost or the jump zone at random, seeded; it earns
  silver at the most (random taps earn no gold: a mine where its hops
  come down and the others fly over, bumps that a high hop lands badly
  on) and it never hangs: each death
  is restarted by its next right-half tap (within RESTART_WAIT). Dying
  again and again at one mine is a careless ride's lot, not a hang.

On mountain 11, the untouched ride takes off (the ground check's change
to airborne) no more often than the course's launches by Python's reading
of its own profile at the least ground speed (launches.py): the rider
leaves the ground where the course throws it, not at every bump.

A rider thrown into each pit under its far lip (THROWN_UNDER below the
lip's height, THROWN_SHORT metres short of it, at THROWN_SPEED) meets
the pit's wall and dies in the pit: the ground past the lip is drawn
solid, and the rider never rides or falls inside it.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import content_check  # noqa: E402
import launches  # noqa: E402
from race_rider import MIN_GROUND_SPEED  # noqa: E402  (the untouched rider's cruise)
from world_check import THRESHOLDS, medal_for  # noqa: E402

FASTER_BY = 0.08
GOLD_SHARE = 0.70
CARELESS_SEED = 1
TAKE_OFF_MOUNTAIN = 11
JOBS = 4            # rides at a time
RESTART_WAIT = 5.0  # seconds of game time: the careless bot taps the jump zone in less, all but surely
RESUMED = re.compile(r"^ContentRun (died-\w+|resumed) frame=(\d+)", re.M)
LAST_FRAME = re.compile(r"^ContentRun \S+ frame=(\d+)", re.M)
AIRBORNE = re.compile(r"^ContentRun airborne frame=(\d+) x=(-?[\d.]+)", re.M)
FINISHED = re.compile(r"^ContentRun finished frame=(\d+)", re.M)
THROWN_SHORT, THROWN_UNDER, THROWN_SPEED = 12.0, 0.5, 20.0


def planned(course):
    """The planned bot's stretches: a jump from JUMP_FROM before each pit to
    its far edge, a boost from BOOST_FROM before each breakable to
    BOOST_UNTIL past it; the mines ask for nothing of a rider on the
    course's line."""
    items = course["items"]
    jumps = ["%.3f:%.3f" % (i["x"] - content_check.JUMP_FROM, i["x"] + i["width"]) for i in items if i["kind"] == "pit"]
    boosts = ["%.3f:%.3f" % (i["x"] - content_check.BOOST_FROM, i["x"] + content_check.BOOST_UNTIL)
              for i in items if i["kind"] == "breakable"]
    return {"CONTENT_RUN_JUMPS": ",".join(jumps), "CONTENT_RUN_BOOSTS": ",".join(boosts), "CONTENT_RUN_TRICKS": "1"}


def bots(course, trace=False):
    """Each bot's name and the probe's environment."""
    traced = {"CONTENT_RUN_TRACE": "1"} if trace else {}
    return {"untouched": dict(traced, CONTENT_RUN_JUMPS="", CONTENT_RUN_BOOSTS=""),
            "planned": dict(traced, **planned(course)),
            "careless": {"CONTENT_RUN_JUMPS": "", "CONTENT_RUN_BOOSTS": "", "CONTENT_RUN_CARELESS": str(CARELESS_SEED)}}


def pit_throws(course):
    """A throw under each pit's far lip: (the far edge, the probe's environment)."""
    lip = dict((x, y) for x, y in course["path"])
    throws = []
    for pit in (i for i in course["items"] if i["kind"] == "pit"):
        far = pit["x"] + pit["width"]
        throw = "%.3f:%.3f:%.1f:0" % (far - THROWN_SHORT, lip[far] - THROWN_UNDER, THROWN_SPEED)
        throws.append((far, {"CONTENT_RUN_JUMPS": "", "CONTENT_RUN_BOOSTS": "", "CONTENT_RUN_THROW": throw}))
    return throws


def check_throw(mountain, far, output):
    """The thrown rider's death: Fallen, short of the far lip."""
    deaths = content_check.DEATH_LINE.findall(output)
    if "ContentRun thrown" not in output or not deaths or deaths[0][0] != "Fallen" or float(deaths[0][1]) > far:
        return ["play %d: a rider thrown under the pit's far lip at %.0f m died %s, not Fallen in the pit" % (
            mountain, far, ", ".join("%s at %s" % d for d in deaths[:2]) or "never")]
    return []


def stranded(output, rate):
    """The deaths no restart followed within RESTART_WAIT (but for one
    too near the ride's end to tell)."""
    events = [(kind, int(frame)) for kind, frame in RESUMED.findall(output)]
    last = max(int(frame) for frame in LAST_FRAME.findall(output))
    wait = RESTART_WAIT * rate
    found = []
    for i, (kind, frame) in enumerate(events):
        if kind == "resumed":
            continue
        after = next((f for k, f in events[i + 1:] if k == "resumed"), None)
        if (after is None and last - frame > wait) or (after is not None and after - frame > wait):
            found.append(frame)
    return found


def read(output, rate):
    """A ride's time (None when it never finished), deaths, deaths left
    without a restart and take-offs before the finish."""
    times = content_check.TIME_LINE.findall(output)
    finished = FINISHED.search(output)
    end = int(finished.group(1)) if finished else None
    return {"time": struct.unpack("<f", struct.pack("<i", int(times[0][0])))[0] if times else None,
            "deaths": [(kind, float(x)) for kind, x in content_check.DEATH_LINE.findall(output)],
            "stranded": stranded(output, rate),
            "take-offs": sum(1 for frame, _ in AIRBORNE.findall(output) if end is None or int(frame) < end)}


def shown(ride):
    deaths = " (%d deaths)" % len(ride["deaths"]) if ride["deaths"] else ""
    if ride["time"] is None:
        return "no finish, died at %s" % ",".join("%.0f" % x for _, x in ride["deaths"][:4]) if deaths else "no finish"
    return "%.2f%s" % (ride["time"], deaths)


def goals(course, rides):
    """The goals a mountain misses."""
    mountain = course["mountain"]
    bronze, silver, gold = THRESHOLDS[mountain]
    untouched, planned, careless = rides["untouched"], rides["planned"], rides["careless"]
    breakable = any(item["kind"] == "breakable" for item in course["items"])
    missed = []
    if untouched["time"] is None:
        if not breakable:
            missed.append("untouched does not finish")
    elif medal_for(mountain, untouched["time"]) > 1:
        missed.append("untouched %.2f s earns medal %d (silver %.2f)" % (
            untouched["time"], medal_for(mountain, untouched["time"]), silver))
    if planned["time"] is None:
        missed.append("planned does not finish")
    else:
        if medal_for(mountain, planned["time"]) < 3:
            missed.append("planned %.2f s is no gold (%.2f)" % (planned["time"], gold))
        if untouched["time"] is not None and planned["time"] > (1.0 - FASTER_BY) * untouched["time"]:
            missed.append("planned %.2f s is not %.0f %% under untouched %.2f s" % (
                planned["time"], 100 * FASTER_BY, untouched["time"]))
        if planned["time"] < GOLD_SHARE * gold:
            missed.append("planned %.2f s is under %.2f of gold's %.2f s" % (planned["time"], GOLD_SHARE, gold))
    if careless["time"] is not None and medal_for(mountain, careless["time"]) > 2:
        missed.append("careless %.2f s earns gold (%.2f)" % (careless["time"], gold))
    if mountain == TAKE_OFF_MOUNTAIN:
        thrown = launches.launches(course["path"], MIN_GROUND_SPEED)
        if untouched["take-offs"] > len(thrown):
            missed.append("untouched takes off %d times, the course launches it %d times (%s)" % (
                untouched["take-offs"], len(thrown), " ".join("%.0f" % f[0] for f in thrown)))
    return missed


def stranding(course, rides):
    """The careless ride's deaths that no restart followed, held on every mountain."""
    careless = rides["careless"]
    if not careless["stranded"]:
        return []
    return ["careless not restarted after deaths at frames %s (%s)" % (careless["stranded"], shown(careless))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--player", "--data", "--source", "--databuild", "--probes", "--work"):
        parser.add_argument(name, required=True)
    parser.add_argument("--mountains", help="comma-separated mountains (all by default)")
    parser.add_argument("--jobs", type=int, default=JOBS)
    parser.add_argument("--trace", action="store_true", help="log the untouched and planned boards' places")
    args = parser.parse_args()
    work = os.path.join(args.work, "play-pays")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = content_check.race_variant(args, work)
    with open(os.path.join(args.source, "lists", "courses.json"), encoding="utf-8") as f:
        courses = sorted((c for c in json.load(f)["courses"] if c["mountain"] in THRESHOLDS),
                         key=lambda c: c["mountain"])
    if args.mountains:
        courses = [c for c in courses if str(c["mountain"]) in args.mountains.split(",")]
    before = os.times()
    jobs = [(course, name, env) for course in courses for name, env in bots(course, args.trace).items()]
    throws = [(course, far, ("thrown-%.0f" % far, env)) for course in courses for far, env in pit_throws(course)]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        thrown = pool.map(lambda throw: content_check.ride(args, data, work, throw[0], False, plan=throw[2]), throws)
        outputs = list(pool.map(lambda job: content_check.ride(args, data, work, job[0], False, plan=job[1:]),
                                jobs))
        thrown = list(thrown)
    after = os.times()
    seconds = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    failures, rides = [], {}
    for (course, far, _), (output, _, ride_failures) in zip(throws, thrown):
        failures += ride_failures + check_throw(course["mountain"], far, output)
    for (course, name, _), (output, _, ride_failures) in zip(jobs, outputs):
        failures += ride_failures
        with open(os.path.join(work, "ride-%d-%s.log" % (course["mountain"], name)), "w", encoding="utf-8") as f:
            f.write(output)
        rides.setdefault(course["mountain"], {})[name] = read(output, content_check.ride_rate(course["mountain"]))
    print("mountain: untouched / planned / careless (bronze / silver / gold)")
    for course in courses:
        mountain = course["mountain"]
        ridden = rides[mountain]
        missed, stranded = goals(course, ridden), stranding(course, ridden)
        print("%d: %s / %s / %s (%.2f / %.2f / %.2f)%s%s" % (
            mountain, shown(ridden["untouched"]), shown(ridden["planned"]), shown(ridden["careless"]),
            *THRESHOLDS[mountain], "; take-offs untouched %d" % ridden["untouched"]["take-offs"],
            "" if not missed + stranded else "; MISSES: " + "; ".join(stranded + missed)))
        failures += ["play %d: %s" % (mountain, m) for m in stranded + missed]
    print("play: the %d rides took %.1f s of processor time" % (len(jobs) + len(throws), seconds))
    for failure in failures:
        print(failure)
    print("play: %s" % ("%d failures" % len(failures) if failures else
                        "the careless rider is restarted after every death; riding well pays on every mountain"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
