#!/usr/bin/env python3
"""The intro figures and the race bar's heads against their rules. The
single figure and figure A idle, cheer once when the countdown shows, and
go back to idling only once the trigger frame has queued it and the cheer
has run out; figure B idles on its own loop, waves at the countdown and
claps by itself after the wave. Dressing the pair for a world gives both
the world's lower-case skin. A medal ghost's head (ids -3, -2, -1) hides
the dressed face, shows medal 1, 2 or 3 on its badge and holds its pose;
the current player's head is tinted and dressed like any player.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

# (step, single, A, B): what track 0 plays after each step. The cue lasts
# 0.5 s; 0.2 s after the trigger frame it is still playing.
STEPS = [("start", "intro-idle", "intro-idle", "intro-idle-b"),
         ("shown", "intro-cheer", "intro-cheer", "intro-wave-b"),
         ("frame", "intro-cheer", "intro-cheer", "intro-wave-b"),
         ("after", "intro-idle", "intro-idle", "intro-clap-b"),
         ("later", "intro-idle", "intro-idle", "intro-clap-b")]
PROFILE = 72


def expected_head(pid):
    medal = {-3: 1, -2: 2, -1: 3}.get(pid)
    if medal is not None:
        return "%d face=False,False badge=badge-a-%d:True still=True own=False" % (pid, medal)
    return "%d face=True,True badge=badge-a-1:False still=True own=%s" % (pid, pid == PROFILE)


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "intro")
    data = game_run.build_data(args, "intro", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 10)
    failures = []
    if code != 0 or "IntroProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    path = os.path.join(documents, "intro.txt")
    lines = [line.rstrip("\n") for line in open(path, encoding="ascii")] if os.path.exists(path) else []
    want = ["%s single=%s a=%s b=%s" % step for step in STEPS] + ["skins desert desert"]
    want += ["head %d %s" % (pid, expected_head(pid)) for pid in (-2, -3, -1, PROFILE)]
    if lines != want:
        for got, expected in zip(lines + [""] * len(want), want):
            if got != expected:
                failures.append("logged %r, expected %r" % (got, expected))
    if "IntroCharacterPair: dressing for desert" not in output:
        failures.append("the pair did not log its world")
    for failure in failures:
        print(failure)
    print("intro figures and heads: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
