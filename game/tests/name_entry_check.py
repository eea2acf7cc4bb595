#!/usr/bin/env python3
"""The name entry panel over the sprite kit's text field: the first
button's click focuses the first field and shows the panel; the
scenario's text (quotes, a backslash and a non-ASCII letter), a backspace
and return reach the field through its keyboard, its text mesh shows the
result, and the panel hides once the keyboard is done.
"""

import os
import re
import sys
from urllib.parse import unquote

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

TYPED = "Zo\u00eb \"Q\" \\x"
SCENARIO = ['0 activate', '20 text "Zo\u00eb \\"Q\\" \\\\x"', '30 backspace', '40 return', '60 quit']


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "name-entry")
    data = game_run.build_data(args, "name-entry", work)
    scenario = os.path.join(work, "typing.txt")
    with open(scenario, "w", encoding="utf-8") as out:
        out.write("\n".join(SCENARIO) + "\n")
    code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), 70, scenario)
    failures = ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    states = [(int(frame), dict(part.split("=", 1) for part in rest.split()))
              for frame, rest in re.findall(r"Name (\d+) (.*)", output)]
    shown = [s for _, s in states if s.get("shown") == "True"]
    final = states[-1][1] if states else {}
    want = TYPED[:-1]
    if not shown or shown[0].get("focused") != "True":
        failures.append("the click did not show the panel with the first field focused: %s" % states[:3])
    if unquote(final.get("text", "")) != want or unquote(final.get("label", "")) != want:
        failures.append("the field holds %r, its label %r; expected %r" %
                        (unquote(final.get("text", "")), unquote(final.get("label", "")), want))
    if final.get("shown") != "False":
        failures.append("the panel still shows after return: %s" % final)
    texts = [unquote(s.get("text", "")) for _, s in states]
    if TYPED not in texts:
        failures.append("the typed text never showed before the backspace: %s" % texts)
    for failure in failures:
        print(failure)
    print("name entry: %s" % ("%d failures" % len(failures) if failures else "typed, corrected and closed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
