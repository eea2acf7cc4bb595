#!/usr/bin/env python3
"""The bootstrap on four device models: the sprite platform the device's
generation picks (a table kept here), what the first start-up made and the
level it loaded, and a second wake of the first scene that creates, spawns
and loads nothing.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

# model -> the platform its generation gets
MODELS = {"iPad3,4": "2x", "iPhone4,1": "1x", "iPhone8,1": "2x", "iPod5,1": "1x", "iPad2,1": "1x", "iPad9,9": "2x"}


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "bootstrap")
    data = game_run.build_data(args, "bootstrap", work)
    failures = []
    for model, platform in MODELS.items():
        sandbox = os.path.join(work, "sandbox-" + model.replace(",", "-"))
        game_run.sandbox_documents(sandbox)
        code, output = game_run.run_player(args, data, sandbox, 30, env={"VELTO_DEVICE_MODEL": model})
        lines = {m.group(1): dict(pair.split("=") for pair in m.group(2).split())
                 for m in re.finditer(r"^Boot (\S+) (.*)$", output, re.M)}
        if code != 0 or "Boot done" not in output:
            failures.append("%s: the probe did not finish (exit %d):\n%s" % (model, code, output[-2000:]))
            continue
        failures += ["%s: managed exception: %s" % (model, line) for line in game_run.managed_exceptions(output)]
        common = {"platform": platform, "started": "True", "list-items": "1", "thresholds": "True", "vsync": "0",
                  "rate": "60", "timescale": "1"}
        want = {"loaded-1-Title": dict(common, bootstraps="1", **{"marker-wakes": "2"}),
                "loaded-0-Boot": dict(common, bootstraps="2", **{"marker-wakes": "3"})}
        for label, values in want.items():
            if lines.get(label) != values:
                failures.append("%s: %s gave %s, expected %s" % (model, label, lines.get(label), values))
    for failure in failures:
        print(failure)
    print("bootstrap: %s" % ("%d failures" % len(failures) if failures else "%d device models as the table says" %
                             len(MODELS)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
