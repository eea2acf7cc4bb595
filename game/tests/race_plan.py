#!/usr/bin/env python3
"""Writes scenarios/race.txt, the race check's taps and screenshots on
mountain 14: a development tool, not a test. Run it again whenever a
change to the rider or to mountain 14's course moves a piece (the race
check then fails with "regenerate the race plan").

From the title with the check's player (medals on 11 to 13, so 14 is
open), the taps swipe to 14, tap it and ride; during the ride they make,
in order: a boost before boost pickup A (so that its refill shows on the
meter), a pause and its resume before the fence, a boosted hit on the
breakable obstacle and on the first mine, an unboosted hit on the second
(a death, then a jump tap restarts), a jump over the second mine that
lands in the pit (a death, a restart; the ride's own bumps carry the
rider over the pit, and a tapped jump flies about five seconds), a boost
through the second mine and the pit crossed (by a jump where the ride's
own bump does not clear it), a jump with spins that turns a flip, and
the finish; the results come in untouched. Each hint that stops the ride
(before the breakable, the first mine and the pit) gets a shot of its
panel and the OK tap that resumes it.

The taps are timed by riding: each is tried in a scratch copy of the
shipped Data folder whose bootstrap object carries the RaceTrace probe
(it only logs the rider's place each fixed step), at the steps where the
rider stands where the tap must act, nearest first, until the log shows
the tap did what the plan needs. The pieces' places come from the
generators' list (courses.json).

    race_plan.py --player PLAYER --databuild DATABUILD --data DATA --source SOURCE --probes PROBES --work WORK
"""

import argparse
import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import game_run  # noqa: E402
import saved_players  # noqa: E402
from course_pieces_check import BOOST_ZONE, MOUNTAIN_14, PLAYER, RIDE, TO_MOUNTAINS  # noqa: E402
from game_server_client import GameServer  # noqa: E402
from play_check import DEVICE, JUMP_ZONE  # noqa: E402
from race_whole_check import ROLES as SERVER_ROLES  # noqa: E402  (the check's ghost server)

MOUNTAIN = 14
SCENARIO = os.path.join(HERE, "scenarios", "race.txt")
PAUSE_BUTTON = (24, 24)        # the view's top left, above the touch zones
RIDE_FRAME = 900               # RIDE's tap; 14's button 110 refreshes before it
TAP_ACTS = 4                   # refreshes a tap comes before the step it is timed to (it acts while held)
STEP = re.compile(r"^RaceTrace step frame=(\d+) x=(\S+) y=(\S+) grounded=(\d) boosting=(\d)$")
TOUCH = re.compile(r"^RaceTrace touch (down|up) frame=(\d+)$")
PIECE = re.compile(r"^CoursePiece: (\S+) (\w+) at x=")
DIED = re.compile(r"^VornController: died (\w+)")
RESTARTED = "VornController: restarted at "
FLIP = "VornController: flip "
PAUSED, RESUMED = "PauseButton: paused", "PauseButton: resumed"
EARLY_BOOST_FROM = 10.0        # metres: the early boost once the rider is well away
METER_SETTLES = 45             # refreshes: the meter's tween of a boost's spending is done
FINAL_TIME = "FinalTimeLabel: shows "
RESULTS_AFTER, AFTER_RESULTS = 400, 60   # refreshes from the final time to the results' shot, and on to the end
CAMERA_EVERY = 150             # refreshes between the follow camera's shots
# The lines the plan notes in the scenario, at the refresh it saw them: the race check's windows.
NOTED = ("CoursePiece: ", "VornController: ", "PauseButton: ", "ScreenFlash: ", "WordBurst: ", FINAL_TIME,
         "CoinCounter: ", "HintPanel: ")
HEADER = """# The race on mountain 14, written by race_plan.py (do not edit: run it again
# when the rider or the course changes). "#@ FRAME LINE": a line of the
# plan's ride and the refresh it came at.
"""
# A hint stops the ride until its OK: the shot of its panel, then the tap
# (the OK button's place at the standard device, as the HUD check taps it).
HINT = re.compile(r"^HintPanel: hint (\w+) at frame (\d+)$")
HINT_OK_BUTTON = (203, 175)
HINT_OK = "hint OK: "
HINT_SHOT, HINT_READ = 10, 40
SPREAD = 3                     # refreshes between the candidate steps tried for one tap
TRIES = 12                     # candidate steps tried for one tap before the plan gives up


class Trace:
    """One ride's log read by frames: the rider's steps (frame, x, y,
    grounded, boosting) and the game's other lines (frame, line), each at
    the frame of the step before it."""

    def __init__(self, output):
        self.steps, self.lines = [], []
        frame = 0
        for line in output.splitlines():
            step = STEP.match(line)
            if step:
                frame = int(step.group(1))
                self.steps.append((frame, float(step.group(2)), float(step.group(3)), step.group(4) == "1",
                                   step.group(5) == "1"))
            elif not TOUCH.match(line):
                self.lines.append((frame, line))

    def hints(self):
        """(frame, kind) of each hint shown, by the hint panel's log line (which gives its refresh)."""
        return [(int(m.group(2)), m.group(1)) for m in (HINT.match(line) for _, line in self.lines) if m]

    def first_line(self, test, after=0):
        """The frame of the first line from `after` on that `test` accepts, or None."""
        return next((frame for frame, line in self.lines if frame >= after and test(line)), None)

    def piece(self, name, verb, after=0):
        return self.first_line(lambda line: (lambda m: m is not None and m.groups() == (name, verb))(
            PIECE.match(line)), after)

    def death(self, after=0):
        """(frame, kind) of the first death from `after` on, or None."""
        for frame, line in self.lines:
            died = DIED.match(line)
            if frame >= after and died:
                return frame, died.group(1)
        return None

    def reaches(self, x, after=0):
        """The first frame from `after` on whose step stands at x or past it, or None."""
        return next((s[0] for s in self.steps if s[0] >= after and s[1] >= x), None)

    def x_at(self, frame):
        """The rider's x at the last step of the frame."""
        return [s[1] for s in self.steps if s[0] == frame][-1]

    def grounded_frames(self, x0, x1, after=0, until=None):
        """The frames from `after` on (before `until`) whose last step stands
        on the ground between x0 and x1, not boosting: where a tap pressed
        TAP_ACTS refreshes earlier acts."""
        last = {}
        for s in self.steps:
            if s[0] >= after and (until is None or s[0] < until):
                last[s[0]] = s
        return [f for f, s in sorted(last.items()) if s[3] and not s[4] and x0 <= s[1] <= x1]


class Plan:
    """The scenario's taps and screenshots, (frame, text, what) each."""

    def __init__(self):
        self.events = [(frame, "tap 1 %d %d" % point, what) for frame, point, what in TO_MOUNTAINS]
        self.events += [(RIDE_FRAME - 110, "tap 1 %d %d" % MOUNTAIN_14, "mountains: 14"),
                        (RIDE_FRAME, "tap 1 %d %d" % RIDE, "mountains: ride")]

    def tap(self, frame, point, what):
        self.events.append((frame, "tap 1 %d %d" % point, what))

    def shot(self, frame, name):
        self.events.append((frame, "screenshot %s.png" % name, "shot: " + name))

    def with_taps(self, taps):
        plan = Plan()
        plan.events = self.events + taps
        return plan

    def text(self, end=None, shots=True):
        lines = ["0    activate"]
        for frame, text, what in sorted(self.events, key=lambda e: (e[0], e[1])):
            if shots or not text.startswith("screenshot"):
                lines.append("%-5d %-24s # %s" % (frame, text, what))
        if end is not None:
            lines.append("%-5d quit" % end)
        return "\n".join(lines) + "\n"


class Rider:
    """Rides plans in the scratch Data folder."""

    def __init__(self, args):
        self.args = args
        self.runs = 0
        source = os.path.join(args.work, "source")
        shutil.copytree(args.source, source)
        game_run.add_bootstrap_probe(source, "RaceTrace")
        self.data = game_run.build_probe_data(args.databuild, source, args.data, args.probes,
                                              os.path.join(args.work, "Data"))

    def ride(self, plan, frames):
        """Rides `plan`; a hint that stops the ride gets its shot and the OK
        tap that resumes it (added to `plan`), and the plan rides again."""
        while True:
            trace = self.ride_once(plan, frames)
            # A tap earlier in the plan moves the hints after it: their OK taps move with them.
            answered = {(frame - HINT_READ, what[len(HINT_OK):]) for frame, _, what in plan.events
                        if what.startswith(HINT_OK)}
            waiting = [hint for hint in trace.hints() if hint not in answered]
            if not waiting:
                return trace
            frame, kind = waiting[0]
            plan.events = [e for e in plan.events if e[2] not in (HINT_OK + kind, "shot: hint-" + kind)]
            plan.shot(frame + HINT_SHOT, "hint-" + kind)
            plan.tap(frame + HINT_READ, HINT_OK_BUTTON, HINT_OK + kind)

    def ride_once(self, plan, frames):
        self.runs += 1
        work = os.path.join(self.args.work, "ride")
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        sandbox = os.path.join(work, "sandbox")
        saved_players.write(sandbox, [PLAYER], PLAYER["id"])
        path = os.path.join(work, "plan.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(plan.text(shots=False))
        # As the check rides: its sound written, the ghost server answering.
        server = GameServer(os.path.join(work, "server"))
        try:
            env = dict(DEVICE, VELTO_SERVICE_ENDPOINTS=server.endpoints_file(work, SERVER_ROLES))
            code, output = game_run.run_player(self.args, self.data, sandbox, frames, scenario=path, env=env,
                                               options=("-seed", "1", "-audiowav", os.path.join(work, "mix.wav")),
                                               timeout=900)
        finally:
            server.stop()
        with open(os.path.join(work, "player.log"), "w", encoding="utf-8") as f:
            f.write(output)
        if code != 0:
            raise RuntimeError("the player exited with %d:\n%s" % (code, output[-3000:]))
        return Trace(output)

    def find(self, plan, what, candidates, make_taps, frames, done):
        """The first of the candidate frames whose taps (make_taps(frame))
        make done(trace, frame) true, riding `frames` refreshes; answers
        (the plan with those taps, the trace, the frame)."""
        candidates = candidates[::SPREAD]
        for frame in candidates[:TRIES]:
            tried = plan.with_taps(make_taps(frame))
            trace = self.ride(tried, frames)
            shutil.copy(os.path.join(self.args.work, "ride", "player.log"),
                        os.path.join(self.args.work, "last-try.log"))
            if done(trace, frame):
                print("%s: at refresh %d (%d rides so far)" % (what, frame, self.runs))
                return tried, trace, frame
        raise RuntimeError("%s: none of the refreshes %s did it" % (what, candidates[:TRIES]))


def course_places(source):
    """Mountain 14's pieces by kind: [(name, x, far edge or None)] in course order."""
    with open(os.path.join(source, "lists", "courses.json"), encoding="utf-8") as f:
        course = next(c for c in json.load(f)["courses"] if c["mountain"] == MOUNTAIN)
    places = {}
    for item in sorted(course["items"], key=lambda i: i["x"]):
        places.setdefault(item["kind"], []).append((item["name"], item["x"], item["x"] + item.get("width", 0.0)))
    return places


def nearest_first(frames):
    return list(reversed(frames))


def restart(plan, rider, died, name, what):
    """After a death at frame `died`: its two shots (NAME-death, a little
    later NAME-death-late), the jump tap that restarts, and the ride on;
    answers (the trace, the frame of the restart)."""
    plan.shot(died + 10, name + "-death")
    plan.shot(died + 40, name + "-death-late")
    plan.tap(died + 90, JUMP_ZONE, "jump zone: restart after " + what)
    trace = rider.ride(plan, died + 600)
    restarted = trace.first_line(lambda l: l.startswith(RESTARTED), died)
    if restarted is None:
        raise RuntimeError("no restart after " + what)
    return trace, restarted


def make_plan(rider, places):
    coin, pickup = places["coin"][0], places["pickupA"][0]
    fence, breakable = places["fence"][0], places["breakable"][0]
    first_mine, second_mine = places["mine"][:2]
    pit = places["pit"][0]
    last_item = [i for i in places["item"] if i[1] < fence[1]][-1]
    plan = Plan()
    trace = rider.ride(plan, RIDE_FRAME + 1800)
    rest = trace.steps[0][1]
    start = next(s[0] for s in trace.steps if s[0] > RIDE_FRAME and s[1] > rest + 0.3)
    plan.shot(start - 20, "countdown")

    # A boost on the way to boost pickup A, so that the pickup refills the
    # meter by a fifth (a full meter stays full); its spending done before.
    early = trace.grounded_frames(EARLY_BOOST_FROM, pickup[1] - 30.0, after=start,
                                  until=trace.piece(pickup[0], "taken") - METER_SETTLES)
    plan, trace, _ = rider.find(
        plan, "the boost before pickup A", early, lambda f: [(f - TAP_ACTS, "tap 1 %d %d" % BOOST_ZONE,
                                                              "boost zone: before pickup A")],
        RIDE_FRAME + 1800, lambda t, f: any(s[4] for s in t.steps if f <= s[0] <= f + 10) and
        t.piece(coin[0], "taken") is not None and t.piece(pickup[0], "taken", f + METER_SETTLES) is not None)
    plan.shot(trace.piece(coin[0], "taken") + 20, "coin")
    picked = trace.piece(pickup[0], "taken")
    plan.shot(picked - 2, "before-pickup")
    plan.shot(picked + 40, "after-pickup")

    # The pause, half way from the last item before the fence to the fence.
    pause = trace.reaches((last_item[1] + fence[1]) / 2.0, picked)
    plan.tap(pause, PAUSE_BUTTON, "the pause button")
    plan.shot(pause + 40, "paused")
    plan.tap(pause + 100, PAUSE_BUTTON, "the pause button again (resume)")
    plan.shot(pause + 140, "resumed")
    trace = rider.ride(plan, RIDE_FRAME + 2100)
    if trace.first_line(lambda l: l == RESUMED) is None or trace.piece(fence[0], "broken") is None:
        raise RuntimeError("the pause: no resume, or the fence not broken after it")
    broken = trace.piece(fence[0], "broken")
    plan.shot(broken + 6, "fence-debris")

    # The boosted hit on the breakable obstacle.
    near = trace.grounded_frames(breakable[1] - 16.0, breakable[1] - 2.0, after=broken)
    plan, trace, _ = rider.find(
        plan, "the boost into the breakable", nearest_first(near),
        lambda f: [(f - TAP_ACTS, "tap 1 %d %d" % BOOST_ZONE, "boost zone: the breakable")],
        RIDE_FRAME + 2400, lambda t, f: t.piece(breakable[0], "exploded", f) is not None)
    hit = trace.piece(breakable[0], "exploded")
    plan.shot(hit - 12, "breakable")
    plan.shot(hit + 10, "breakable-debris")

    # The boosted hit on the first mine: the rider must be on the ground as it comes in.
    near = trace.grounded_frames(first_mine[1] - 40.0, first_mine[1] - 2.0, after=hit)
    plan, trace, _ = rider.find(
        plan, "the boost into the first mine", nearest_first(near),
        lambda f: [(f - TAP_ACTS, "tap 1 %d %d" % BOOST_ZONE, "boost zone: the first mine")],
        RIDE_FRAME + 2700, lambda t, f: t.piece(first_mine[0], "exploded", f) is not None and
        t.piece(second_mine[0], "hit", f) is not None)
    blast = trace.piece(first_mine[0], "exploded")
    for n in (5, 10, 15):
        plan.shot(blast + n, "blast-%d" % n)

    # The unboosted hit on the second mine: a death; a jump tap restarts.
    died, kind = trace.death(blast)
    if kind != "Blown":
        raise RuntimeError("the second mine: the rider died %s" % kind)
    trace, restarted = restart(plan, rider, died, "mine", "the mine")
    for n in (10, 25, 40, 60):
        plan.shot(restarted + n, "restarted-%d" % n)

    # Over the second mine by a jump, which flies on into the pit.
    near = trace.grounded_frames(second_mine[1] - 45.0, second_mine[1] - 5.0, after=restarted)
    plan, trace, _ = rider.find(
        plan, "the jump over the second mine into the pit", near,
        lambda f: [(f - TAP_ACTS, "tap 1 %d %d" % JUMP_ZONE, "jump zone: over the second mine")],
        died + 1200, lambda t, f: (t.death(f) or (0, ""))[1] == "Fallen")
    fell, _ = trace.death(restarted)
    trace, again = restart(plan, rider, fell, "pit", "the pit")

    # Through the second mine on a boost (a fall into the pit after it is the
    # next step's), and over the pit on the ride's own bump or else by a jump.
    near = trace.grounded_frames(second_mine[1] - 30.0, second_mine[1] - 2.0, after=again)
    plan, trace, boosted = rider.find(
        plan, "the boost through the second mine", nearest_first(near),
        lambda f: [(f - TAP_ACTS, "tap 1 %d %d" % BOOST_ZONE, "boost zone: the second mine again")],
        fell + 1200, lambda t, f: t.piece(second_mine[0], "exploded", f) is not None and
        (t.death(f) or (0, "Fallen"))[1] == "Fallen")
    if trace.reaches(pit[2] + 30.0, boosted) is None:
        near = trace.grounded_frames(pit[1] - 60.0, pit[1] - 1.0, after=boosted)
        plan, trace, _ = rider.find(
            plan, "the jump over the pit", nearest_first(near),
            lambda f: [(f - TAP_ACTS, "tap 1 %d %d" % JUMP_ZONE, "jump zone: over the pit")],
            fell + 1500, lambda t, f: t.death(f) is None and t.reaches(pit[2] + 30.0, f) is not None)
    over = trace.reaches(pit[2] + 30.0, again)

    # A jump with spins that turns a flip, on the ground past the pit.
    near = trace.grounded_frames(pit[2] + 30.0, pit[2] + 200.0, after=over)
    plan, trace, jumped = rider.find(
        plan, "the flip", near,
        lambda f: [(f - TAP_ACTS, "tap 1 %d %d" % JUMP_ZONE, "jump zone: the flip's jump")] +
        [(f + n, "tap 1 %d %d" % JUMP_ZONE, "jump zone: spin") for n in (12, 24)],
        over + 900, lambda t, f: t.first_line(lambda l: l.startswith(FLIP), f) is not None and
        t.death(f) is None)
    flipped = trace.first_line(lambda l: l.startswith(FLIP), jumped)
    for n in (6, 20, 40):
        plan.shot(flipped + n, "word-burst-%d" % n)

    # The finish and the results, untouched.
    trace = rider.ride(plan, flipped + 3000)
    if trace.death(jumped) is not None:
        raise RuntimeError("a death after the flip: %s" % (trace.death(jumped),))
    finished = trace.first_line(lambda l: l.startswith(FINAL_TIME), jumped)
    if finished is None:
        raise RuntimeError("no final time after the flip")
    for name, after in (("finish", 10), ("finish-lift", 120), ("results", RESULTS_AFTER)):
        plan.shot(finished + after, name)
    for frame in range(start + CAMERA_EVERY, finished, CAMERA_EVERY):
        plan.shot(frame, "camera-%d" % frame)
    return plan, trace, finished + RESULTS_AFTER + AFTER_RESULTS


def noted(trace):
    """The ride's lines the race check times its windows by, (frame, line) each."""
    return [(frame, line) for frame, line in trace.lines if line.startswith(NOTED)]


def write_scenario(plan, trace, end):
    with open(SCENARIO, "w", encoding="utf-8") as f:
        f.write(HEADER)
        f.write("".join("#@ %d %s\n" % line for line in noted(trace)))
        f.write(plan.text(end))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--player", "--databuild", "--data", "--source", "--probes", "--work"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    rider = Rider(args)
    plan, trace, end = make_plan(rider, course_places(args.source))
    write_scenario(plan, trace, end)
    with open(os.path.join(args.work, "last-ride.log"), "w", encoding="utf-8") as f:
        f.write("\n".join("%d %s" % line for line in trace.lines))
    print("%d rides" % rider.runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
