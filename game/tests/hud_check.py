#!/usr/bin/env python3
"""The HUD pieces and the run results panel against rules kept here: the
prize icon's pictures, pop-in, fill and press, and its object switched off
for good by a kind without a picture; a word burst's letters with the
slots past a shorter word emptied; the coin counter's counts, slide (its
shown panel inside the view) and saved coins; three finished runs whose
colours, medals, unlocks, progress and rank requests follow from the medal
thresholds the probe reports, with the score requests in the order the
server logged them; the leaderboard's rows read from the server's boards
against a dense ranking done here, and the local medal lists against the
medal thresholds; the race bar's heads (the player's and three medal
ghosts') placed by progress and found at those places in a screenshot.
"""

import json
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import shown_log  # noqa: E402
from game_server_client import play_against_server  # noqa: E402
from lzma_check import time_text  # noqa: E402
from world_check import THRESHOLDS  # noqa: E402
with open(os.path.join(HERE, "..", "names.json"), encoding="utf-8") as _names:
    CAPTIONS = json.load(_names)["ResultTexts"]   # each results box says what it counts: "CRASHES 3"
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402

BETTER, WORSE = "0.45;1;0.45", "1;0.72;0.68"   # light enough for the results' night-blue panels
PLACES = [5, 9, 6, 3, 8]
WORDS = ["AWESOME", "WOW", "BIG AIR"]
SLOTS = 9
VIEW_HALF_HEIGHT = 320.0      # design pixels from the view's centre to its bottom edge


def fb(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def medal(run, thresholds):
    bronze, silver, gold = thresholds
    if run == 0:
        return 0
    return 3 if gold >= run else 2 if silver >= run else 1 if bronze >= run else 0


def expected_results(answers):
    """(name, mountain, best before, places heard, rank text, gain, heard signals) per run."""
    thresholds = {int(k[len("threshold-"):]): [fb(v) for v in value.split(",")]
                  for k, value in answers.items() if k.startswith("threshold-")}
    cases, places, best = [], list(PLACES), {}
    for name, mountain in (("first", 11), ("slower", 11), ("last", 44)):
        run = fb(answers.get("results-" + name, "0|").split("|")[0])
        before = best.get(mountain, 0.0)
        new_best = before == 0 or before >= run
        # The run in the better colour where it is the best, the best shown the one after the run.
        colour = BETTER if run <= before or before == 0 else WORSE
        shown_best = run if before == 0 or run < before else before
        old_medal, new_medal = medal(before, thresholds[mountain]), medal(run, thresholds[mountain])
        heard = []
        if new_best:
            first, second = places.pop(0), places.pop(0)
            heard += ["new-best"]
            rank, gain = str(first), second - first
            requests = [run, before]
        else:
            first = places.pop(0)
            rank, gain, requests = str(first), 0, [before]
        signals = []
        if old_medal < new_medal:
            signals.append("medal:%d" % new_medal)
        if mountain == 44 and new_medal and new_best:
            signals.append("progress:1")
        stored = run if new_best else before
        nxt = medal(stored, thresholds[mountain]) != 0 and mountain != 44
        if nxt and old_medal == 0:
            signals.append("next:12")
        if new_best:
            best[mountain] = run
        cases.append(dict(name=name, mountain=mountain, run=run, before=before, shown_best=shown_best,
                          colour=colour, next=nxt,
                          signals=signals, places=[first] if not new_best else [first, second], rank=rank,
                          gain=gain, requests=requests, new_best=new_best))
    return cases


def check_results(answers, requests):
    failures = []
    cases = expected_results(answers)
    submitted = []
    for request in requests:
        parts = request.get("path", "").strip("/").split("/")
        if parts[:2] == ["scores", "submit"]:
            submitted.append((float(parts[2]), int(parts[parts.index("mountain") + 1])))
    want_requests = [(r, case["mountain"]) for case in cases for r in case["requests"]]
    if len(submitted) != len(want_requests) or any(
            abs(a - b) > 1e-4 or m != n for (a, m), (b, n) in zip(submitted, want_requests)):
        failures.append("score requests %s, expected %s" % (submitted, want_requests))
    for case in cases:
        got = answers.get("results-" + case["name"], "").split("|")
        if len(got) != 8:
            failures.append("results %s: %r" % (case["name"], got))
            continue
        _, before, start, shown, y, rank, heard, stored = got
        if abs(fb(before) - case["before"]) > 1e-6:
            failures.append("%s: best before %s, expected %s" % (case["name"], fb(before), case["before"]))
        if start != "False:False":
            failures.append("%s: at start renderers and next button %s, expected hidden and disabled" % (case["name"], start))
        counts = "/".join("%s %s" % (CAPTIONS[name], value) for name, value in (
            ("Crashes", 3), ("Boosts", 4), ("Flips", 5), ("Coins", "12 + 2")))
        want_shown = "True:%s %s:%s %s:%s:%s:%s" % (CAPTIONS["Time"], time_text(case["run"]), CAPTIONS["Best"],
                                                   time_text(case["shown_best"]), case["colour"], case["next"], counts)
        if shown != want_shown:
            failures.append("%s: shown %s, expected %s" % (case["name"], shown, want_shown))
        if y != "0":
            failures.append("%s: the panel rests at y %s, expected 0" % (case["name"], y))
        want_rank = "%s %s:%s:%s:%s" % (CAPTIONS["Rank"], case["rank"], BETTER if case["gain"] > 0 else "1;1;1",
                                        case["gain"] > 0,
                                        "%s %d" % (CAPTIONS["Gain"], case["gain"]) if case["gain"] > 0 else "")
        if rank != want_rank:
            failures.append("%s: rank %s, expected %s" % (case["name"], rank, want_rank))
        want_heard = (["new-best"] if case["new_best"] else []) + case["signals"]
        got_heard = [h for h in heard.split(",") if h and not h.startswith("place:")]
        places = [int(h[len("place:"):]) for h in heard.split(",") if h.startswith("place:")]
        if sorted(got_heard) != sorted(want_heard) or places != case["places"]:
            failures.append("%s: heard %s, expected %s and places %s" % (case["name"], heard, want_heard, case["places"]))
        want_stored = case["run"] if case["new_best"] else case["before"]
        if abs(fb(stored) - want_stored) > 0.0051:
            failures.append("%s: stored best %s, expected %s" % (case["name"], fb(stored), want_stored))
    if answers.get("saved-progress") != "1":
        failures.append("saved progress %s, expected 1" % answers.get("saved-progress"))
    return failures


# Equal times above and below the player's 30.5, an entry without its id
# and one with a time that is no number; then a board without its lower
# array, and one whose times come as texts.
BOARDS = [
    {"above": [{"time": 28.0, "id": 3}, {"time": 29.25, "id": 4}, {"time": 29.25, "id": 5}],
     "below": [{"time": 30.5, "id": 1}, {"time": 30.5, "id": 6}, {"time": 31.0, "id": 7}, {"time": 31.0, "id": 8},
               {"time": 31.5}, {"time": "fast", "id": 12}, {"time": 32.004, "id": 9}, {"time": 32.0, "id": 10}]},
    {"above": [{"time": 29.0, "id": 3}]},
    {"above": [], "below": [{"time": "30.75", "id": "21"}, {"time": "30.75", "id": "22"}, {"time": "33", "id": "23"}]},
]
# The screen's board: six above (ranks 14 to 19, so four qualify as rivals),
# the player's own entry and equal times below.
SCREEN_BOARD = {"above": [{"time": 25.0 + n, "id": 30 + n} for n in range(6)],
                "below": [{"time": 30.5, "id": 1}, {"time": 30.5, "id": 40}, {"time": 31.25, "id": 41},
                          {"time": 31.25, "id": 42}, {"time": 33.0, "id": 43}]}
OWN, NORMAL, TICKED = 0, 1, 2
LOOKS = {OWN: "row_own", NORMAL: "row_normal", TICKED: "row_ticked"}   # the rows' background sprites
PLAYER_TIME, PLAYER_RANK = 30.5, 20


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def ranked(board):
    """The rows the board must give: the entries above counted up to the
    player's rank, those below ranked densely on from it with the player's
    own time keeping the player's rank; an entry without a number is dropped."""
    def entries(key):
        rows = []
        for entry in board.get(key, []):
            try:
                rows.append((int(entry["id"]), f32(round(f32(float(entry["time"])) * 100) / 100)))
            except (KeyError, ValueError):
                continue
        return rows
    above = entries("above")
    rows = [(i, t, PLAYER_RANK - len(above) + n) for n, (i, t) in enumerate(above)]
    rank, previous = PLAYER_RANK, None
    for i, t in entries("below"):
        if t != f32(PLAYER_TIME) and t != previous:
            rank += 1
        rows.append((i, t, rank))
        previous = t
    return rows


def medal_list(best, thresholds, player):
    bronze, silver, gold = thresholds
    ghosts = [(-1, gold), (-2, silver), (-3, bronze)]
    place = 3
    for n, (_, limit) in enumerate(ghosts):
        if best != 0 and best <= limit:
            place = n
            break
    order = ghosts[:place] + [(player, best)] + ghosts[place:]
    return [(i, t, n + 1) for n, (i, t) in enumerate(order)]


def screen_rows():
    """The rows ShowList must make of SCREEN_BOARD, in order, with their states
    after the rival pre-selection, and the preselected ids."""
    records = ranked(SCREEN_BOARD)
    t, me, rank = f32(PLAYER_TIME), 1, PLAYER_RANK
    rows, shown, last = [], False, 0
    for i, time, r in records:
        if time >= t and not shown:
            shown = True
            rows.append([me, rank, OWN])
        if i != me:
            last = r
            rows.append([i, r, NORMAL])
    if not shown:
        rows.append([me, last + 1, OWN])
    own = next(row for row in rows if row[0] == me)
    chosen = []
    for row in rows:
        if own[1] - 4 <= row[1] < own[1] and row[0] != me:
            row[2] = TICKED
            if row[0] >= 0 and row[0] not in chosen:
                if len(chosen) > 3:
                    next(r for r in rows if r[0] == chosen[0])[2] = NORMAL
                    chosen.pop(0)
                chosen.append(row[0])
    return rows, chosen


def check_screen(answers, documents):
    failures = []
    rows, chosen = screen_rows()
    got = [row.split(":") for row in answers.get("screen-rows", "").split(",") if row]
    if [[int(i), int(r), int(s)] for i, r, s, _ in got] != rows:
        failures.append("screen rows %s, expected %s" % (got, rows))
    if answers.get("screen-rivals") != ",".join(str(i) for i in chosen) or len(chosen) != 4:
        failures.append("rivals %s, expected %s" % (answers.get("screen-rivals"), chosen))
    fifth = chosen[1:] + [rows[-1][0]]
    if answers.get("screen-fifth") != "%s|%d" % (",".join(str(i) for i in fifth), NORMAL):
        failures.append("after a fifth rival %s, expected %s" % (answers.get("screen-fifth"), fifth))
    if answers.get("screen-tabs") != "True,True,True,False,True":
        failures.append("tabs: %s, expected C active after C and B and a reset lighting C with A refused and C pressed"
                        % answers.get("screen-tabs"))
    rank40 = next(r for i, r, _ in rows if i == 40)
    if answers.get("screen-popup") != "True:Ada:Rank %d|40|False" % rank40:
        failures.append("popup: %s" % answers.get("screen-popup"))
    if answers.get("screen-buttons") != "False,True":
        failures.append("the screen's buttons while the popup shows and after: %s" % answers.get("screen-buttons"))
    failures += check_scroll(answers.get("screen-scroll", ""))
    # A prefab with only its press area builds every row of both lists.
    local = ",".join("%d:%d:%d" % (i, r, OWN if i == 1 else TICKED)
                     for i, _, r in medal_list(f32(PLAYER_TIME), THRESHOLDS[11], 1))
    if answers.get("screen-bare") != "%d|%s|%d" % (len(rows), local, 1):
        failures.append("a row prefab without texts or box: %s, expected %d online rows, the medal list %s and "
                        "its first row's tap" % (answers.get("screen-bare"), len(rows), local))
    path = os.path.join(documents, "leaderboard.png")
    if not os.path.exists(path) or len(got) != len(rows):
        return failures + ["no leaderboard screenshot"]
    size, cx, cy, width, height = answers["screen-view"].split(",")
    size, cx, cy, width, height = fb(size), fb(cx), fb(cy), int(width), int(height)
    lines = shown_log.of_shot(path) or []
    scale = height / (2 * size)
    wrong = []
    # Each row's background: 100 x 16 units about (30, y), the rows rowSpacing (20) apart from the list root.
    for (i, r, state), (_, _, _, y) in zip(rows, got):
        y = fb(y)
        for dx, dy in ((0, 0), (-45, 0), (45, 0), (0, -6), (0, 6)):
            at = (width / 2 + (30 + dx - cx) * scale, height / 2 - (y + dy - cy) * scale)
            entry = shown_log.top_at(lines, at)
            if entry is None or entry.get("sprite") != LOOKS[state]:
                wrong.append("row %d at %s: %s" % (i, at, shown_log.describe(entry)))
    if wrong:
        failures.append("the row backgrounds are not their looks (the shown log): %s" % "; ".join(wrong[:5]))
    print("leaderboard screen: %d rows, rivals %s, backgrounds in their looks" % (len(rows), chosen))
    return failures


def check_boards(answers):
    failures = []
    for n, board in enumerate(BOARDS):
        got = answers.get("board-%d" % n, "")
        rows = [(int(i), fb(t), int(r)) for i, t, r in (row.split(":") for row in got.split(",") if row)] \
            if got != "none" else None
        if rows != ranked(board):
            failures.append("board %d: rows %s, expected %s" % (n, rows, ranked(board)))
    thresholds = [fb(v) for v in answers.get("threshold-11", "0,0,0").split(",")]
    for n in range(5):
        best, _, got = answers.get("medal-list-%d" % n, "0|").partition("|")
        rows = [(int(i), fb(t), int(r)) for i, t, r in (row.split(":") for row in got.split(",") if row)]
        want = medal_list(fb(best), thresholds, 1)
        if rows != want:
            failures.append("medal list %d: %s, expected %s" % (n, rows, want))
    return failures


def check_scroll(answer):
    """The player's row among the first four scrolls to the top, with fewer
    than five rows after it to the bottom, else to v / C x (C + V) - V / 2
    over 2C with v = (row height + 20) x (row - 2), V = 100, in float32."""
    try:
        count, height, length, cases = answer.split("|")
        count, height, length = int(count), fb(height), fb(length)
        got = [tuple(fb(v) for v in case.split(":")) for case in cases.split(",")]
    except ValueError:
        return ["scroll: %r" % answer]
    failures = []
    for focus, value in got:
        if focus < 5:
            want = 0.0
        elif count - focus < 5:
            want = 1.0
        else:
            v = f32(f32(height + 20.0) * f32(focus - 2.0))
            w = f32(f32(f32(v / length) * f32(length + 100.0)) - 50.0)
            want = min(max(f32(f32(w / length) / 2.0), 0.0), 1.0)
        if abs(value - want) > 1e-6:
            failures.append("scroll for row %s of %d: %s, expected %s" % (focus, count, value, want))
    if len(got) != 3 or count < 9:
        failures.append("scroll: %r" % answer)
    return failures


# The heads on the bar over a finish at x 400: (id, x of the runner, the
# colour and the height above the bar of the square to find it by). The
# player's square is white tinted (0.4, 0.8, 0.25); a medal ghost's face is
# hidden and its badge's first square, 12 units up, shows its medal's colour.
HEADS = [(-3, 60.0, (255, 0, 0), 12), (-2, 300.0, (0, 0, 255), 12), (-1, 340.0, (255, 128, 0), 12),
         ("own", 180.0, (102, 204, 64), 3)]
HEADS_BAR = (-100.0, 1040.0)
HEADS_BAR_LENGTH, HEADS_FINISH, HEAD_SIZE = 200.0, 400.0, 10.0


def coin_places():
    """(shown, hidden) heights of the coin counter from the view's centre
    in design pixels (CoinCounter's positions), and the failure when its
    shown panel (race_hud's offset and size) is not all inside the view."""
    with open(os.path.join(HERE, "..", "scripts", "Hud", "CoinCounter.cs"), encoding="utf-8") as f:
        source = f.read()
    shown, hidden = (float(re.search(r"%sPosition = new Vector3\(-?[\d.]+f, (-?[\d.]+)f" % which, source).group(1))
                     for which in ("Shown", "Hidden"))
    with open(os.path.join(HERE, "..", "generators", "race_hud.py"), encoding="utf-8") as f:
        hud = f.read()
    offset = float(re.search(r"COIN_PANEL_OFFSET = \(-?[\d.]+, (-?[\d.]+)\)", hud).group(1))
    height = float(re.search(r'\("coin-panel", \(\d+, (\d+)\)', hud).group(1))
    bottom, top = shown + offset - height / 2.0, shown + offset + height / 2.0
    inside = -VIEW_HALF_HEIGHT <= bottom and top <= VIEW_HALF_HEIGHT
    return shown, hidden, [] if inside else [
        "the shown coin panel spans %g..%g design pixels from the view's centre, past the view's %g" % (
            bottom, top, VIEW_HALF_HEIGHT)]


def check_heads(answers, documents):
    """Each marker at the bar's x plus the runner's x times 200 / 400 (float32),
    and in the screenshot each head's square centred there within a pixel."""
    failures = []
    scale_bits, _, got = answers.get("heads", "|").partition("|")
    per = f32(f32(HEADS_BAR_LENGTH) / f32(HEADS_FINISH))
    placed = {}
    for row in got.split(","):
        if row:
            pid, x, y = row.split(":")
            placed[int(pid)] = (fb(x), fb(y))
    own = [pid for pid in placed if pid >= 0]
    if fb(scale_bits) != per or len(placed) != 4 or len(own) != 1:
        return ["heads: %r" % answers.get("heads")]
    path = os.path.join(documents, "race-heads.png")
    if not os.path.exists(path):
        return ["no screenshot of the heads"]
    size, cx, cy, width, height = answers["heads-view"].split(",")
    size, cx, cy, width, height = fb(size), fb(cx), fb(cy), int(width), int(height)
    shot_width, shot_height, channels, pixels = read_png(path)
    scale = height / (2 * size)
    worst = 0.0
    for pid, x, colour, up in HEADS:
        pid = own[0] if pid == "own" else pid
        want_x = f32(f32(HEADS_BAR[0]) + f32(f32(x) * per))
        if placed[pid] != (want_x, f32(HEADS_BAR[1])):
            failures.append("head %d at %s, expected %s" % (pid, placed[pid], (want_x, HEADS_BAR[1])))
        row = int(height / 2 - (HEADS_BAR[1] + up - cy) * scale)
        columns = [px for px in range(shot_width)
                   if max(abs(a - b) for a, b in zip(pixels[row][px * channels:px * channels + 3], colour)) <= 8]
        centre = width / 2 + (want_x - cx) * scale
        if not columns:
            failures.append("head %d: no pixel of %s in row %d" % (pid, colour, row))
            continue
        found = (columns[0] + columns[-1] + 1) / 2
        spread = columns[-1] + 1 - columns[0]
        worst = max(worst, abs(found - centre))
        if abs(found - centre) > 1.0 or abs(spread - HEAD_SIZE * scale) > 2 or len(columns) != spread:
            failures.append("head %d: pixels %d..%d, expected %.1f units of %.1f px about %.1f" %
                            (pid, columns[0], columns[-1], HEAD_SIZE, HEAD_SIZE * scale, centre))
    print("race heads: 4 markers, centres within %.2f px" % worst)
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "hud")
    # The heads' empty rig reads its text from a resource (its content unused).
    data = game_run.build_data(args, "hud", work, lambda source: game_run.set_resources(
        source, [({"class": "TextAsset", "fields": {"m_Name": "HudRig", "m_Script": "{}"}}, "HudRig")]))
    os.makedirs(os.path.join(work, "server"), exist_ok=True)
    with open(os.path.join(work, "server", "places.answers"), "w") as f:
        f.write("\n".join(str(p) for p in PLACES) + "\n")
    for n, board in enumerate(BOARDS):
        with open(os.path.join(work, "server", "board-%d.json" % n), "w") as f:
            json.dump(board, f)
    with open(os.path.join(work, "server", "board-screen.json"), "w") as f:
        json.dump(SCREEN_BOARD, f)
    with open(os.path.join(work, "server", "boards.answers"), "w") as f:
        f.write("".join("board-%d.json\n" % n for n in range(len(BOARDS))) + "board-screen.json\n")
    code, output, requests, _ = play_against_server(args, data, work, {"scores.submit": "scores/submit/", "scores.fetch": "scores/fetch/",
                                                                    "players.fetch": "players/fetch/"}, 2400)
    documents = os.path.join(work, "sandbox", "Documents")
    failures = []
    if code != 0 or "HudProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    answers = game_run.read_answers(os.path.join(documents, "hud-results.txt"))
    words = ["%s:True:False" % (w + "_" * (SLOTS - len(w))) for w in WORDS]
    shown, hidden, coin_failures = coin_places()
    expected = {
        "icon-start": "False",
        "icon-kinds": "prize_shield:True:0:1,prize_doublecoins:True:0:1,prize_magnet:True:0:1",
        "icon-fill": "0,0,1,0.4",
        "icon-pressed": "pressed,False",
        "icon-gone": "False,False,prize_shield",
        "word": ",".join(words),
        "word-count": "45",
        "coins": "104,1|%g:4|%g|stats:104,1|104" % (shown, hidden),
    }
    failures += coin_failures
    for name, value in expected.items():
        if answers.get(name) != value:
            failures.append("%s: expected %r, the probe gave %r" % (name, value, answers.get(name)))
    failures += check_results(answers, requests)
    failures += check_boards(answers)
    failures += check_screen(answers, documents)
    failures += check_heads(answers, documents)
    # The bar is 201 units wide (a 2-unit sprite scaled 100.5), so 200 to share over the finish's 500.
    want = {"progress-bar": "%s,%s" % (struct.pack(">f", 200.0).hex(), struct.pack(">f", f32(f32(200.0) / f32(500.0))).hex()),
            "progress-1": "2/3|", "progress-2": "2/3||%s|2/3|" % "1;0.3;0.21", "progress-final": "final:2",
            "progress-none": "2/3||00000000",
            "progress-late": "00000000,%s" % struct.pack(">f", f32(f32(200.0) / f32(400.0))).hex()}
    for name, value in want.items():
        if answers.get(name) != value:
            failures.append("%s: expected %r, the probe gave %r" % (name, value, answers.get(name)))
    if output.count("RaceProgressBar: no finish line past x 0") != 1:
        failures.append("the bar without a finish did not warn once")
    # The cover's alpha climbs by float32 0.014 a frame; the load follows the frame it reaches 1.
    alpha, frames = f32(0.0), 0
    while alpha < 1.0:
        alpha, frames = f32(alpha + f32(0.014)), frames + 1
    want = "%d,True,%s" % (frames + 1, struct.pack(">f", alpha).hex())
    if answers.get("ending") != want:
        failures.append("ending: expected %r, the probe gave %r" % (want, answers.get("ending")))
    for failure in failures:
        print(failure)
    print("hud: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
