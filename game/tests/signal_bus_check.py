#!/usr/bin/env python3
"""The signal bus's delivery rules, played by the signal-bus probe in the
player, against the table below: per step the deliveries in order (listener,
handler, argument), the errors logged (type mismatches, typed null, missing
receivers) and the entries the signal keeps afterwards.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

MISMATCH = "Signal: expects an argument of type"
NO_RECEIVER = "has no receiver"

# step: (deliveries, errors, entries left)
TABLE = {
    "empty": ([], 0, 0),
    "typed-empty": ([], 0, 0),
    "persistent": (["A Hear -", "B Hear -", "A Hear -", "B Hear -"], 0, 2),
    "one-shots": (["A Hear -", "B Hear -"], 0, 0),
    "one-shot-over-persistent": (["A Hear -", "A Hear -"], 0, 1),
    # C and D inactive for the first send; D is one-shot and keeps its entry until delivered.
    "inactive": (["A Hear -", "A Hear -", "C Hear -", "D Hear -", "A Hear -", "C Hear -"], 0, 2),
    "destroy-set-up": ([], 0, 3),
    # The destroyed C is dropped while delivering.
    "destroyed": (["A Hear -", "B Hear -"], 0, 2),
    "remove-destroyed": ([], 0, 3),
    # RemoveListener(null, Hear) removes the destroyed D's Hear; its HearInt is dropped by the send.
    "removed": (["A Hear -"], 0, 1),
    "appended": (["A AppendOther -", "B Hear -"], 0, 2),
    "self-removing": (["A RemoveSelf -", "B Hear -", "B Hear -"], 0, 1),
    "untyped-argument": (["A Hear -"], 0, 1),
    "typed": (["A HearInt 7", "B HearInt 7", "A HearInt 8"], 0, 1),
    "mismatch": ([], 0, 4),
    # Two sends of the wrong type, each one error for the live A and B; inactive E is silent, destroyed F dropped.
    "mismatched": ([], 4, 3),
    # List<string> is not List<int>, though both are List`1.
    "generic": (["A HearList 2"], 1, 1),
    "typed-null": ([], 1, 2),
    "no-receiver": (["B Hear -"], 1, 2),
    "last-created": ([], 0, 0),
}
FLAGS = {"has-destroyed True", "last-is-untyped True"}


def steps(output):
    """step name -> (deliveries, errors, entries left) as the log shows them."""
    found = {}
    current = None
    for line in output.splitlines():
        if "SignalBus step " in line:
            current = line.split("SignalBus step ", 1)[1].strip()
            found[current] = ([], 0, None)
        elif current is None:
            continue
        elif "SignalBus heard " in line:
            found[current][0].append(line.split("SignalBus heard ", 1)[1].strip())
        elif MISMATCH in line or NO_RECEIVER in line:
            heard, errors, left = found[current]
            found[current] = (heard, errors + 1, left)
        elif "SignalBus count " in line:
            name, left = line.split("SignalBus count ", 1)[1].split()
            heard, errors, _ = found[current]
            found[current] = (heard, errors, int(left))
            current = None
    return found


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "signal-bus")
    data = game_run.build_data(args, "signal-bus", work)
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), len(TABLE) + 10)
    failures = []
    if code != 0 or "SignalBus done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    found = steps(output)
    for name, expected in TABLE.items():
        if found.get(name) != expected:
            failures.append("%s: expected %s, the player gave %s" % (name, expected, found.get(name)))
    for flag in FLAGS:
        if "SignalBus " + flag not in output:
            failures.append("the log lacks " + flag)
    for failure in failures:
        print(failure)
    print("signal bus: %s" % ("%d failures" % len(failures) if failures else "%d steps as the table says" % len(TABLE)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
