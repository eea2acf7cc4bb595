#!/usr/bin/env python3
"""Breakable obstacles, the kill zone and the debris cleaner against the
rules kept here: two touches without boost kill twice (Death 1) and leave
the obstacle; with boost it breaks, replaces the breakable neighbour
within 30 units by debris (the farther one stays), throws the loose piece
away from the blast (it moves on in +x) on the thrown layer and kills nobody; the
break-through prize breaks one without boost; the kill zone kills only
its layer's colliders (Death 0); the cleaner removes a piece below -700
only after its 5 s warm-up.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

EXPECTED = {
    "unboosted": "Blown,Blown|True",
    "boosted": "True,True,False,2,False,Thrown,True,True|",
    "prize": "True,3|",
    "kill": "Crushed",
    "cleaner": "True,True,True",
}


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "hazards")
    data = game_run.build_data(args, "hazards", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, data, sandbox, 500)
    failures = []
    if code != 0 or "HazardsProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    answers = game_run.read_answers(os.path.join(documents, "hazards-results.txt"))
    for name, value in EXPECTED.items():
        if answers.get(name) != value:
            failures.append("%s: expected %r, the probe gave %r" % (name, value, answers.get(name)))
    for failure in failures:
        print(failure)
    print("hazards: %s" % ("%d failures" % len(failures) if failures else "as the rules say"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
