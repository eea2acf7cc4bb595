"""What the animator scene oracles share: building a scene's Data folder
with the data builder and running it headless in the player."""

import argparse
import os
import subprocess


def arguments(description, reader=False):
    """The scene oracles' command line: --databuild, --player, --scene (and
    --reader), all required, and an optional --keep folder for the run."""
    parser = argparse.ArgumentParser(description=description)
    for name in ("databuild", "player") + (("reader",) if reader else ()) + ("scene",):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--keep", help="a folder to keep the run in")
    return parser.parse_args()


def build_and_run(databuild, player, scene, work, frames, extra=()):
    """The player's output (stdout then stderr) for frames frames of the
    scene built into work/Data (extra: more player arguments); raises SystemExit with the reason when the
    builder or the player fails. The log is kept as work/player.log."""
    data = os.path.join(work, "Data")
    build = subprocess.run([databuild, scene, data], capture_output=True, text=True, timeout=600)
    if build.returncode != 0:
        raise SystemExit("the data builder refused %s:\n%s" % (scene, build.stdout + build.stderr))
    # The oracles read the log and the exit's screenshot: a frame no
    # screenshot reads is not drawn (the exit's reads the last few).
    run = subprocess.run([player, "-headless", "-skipunread", "-datafolder", data, "-frames", str(frames)] + list(extra),
                         capture_output=True, text=True, timeout=600,
                         env=dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox")))
    text = run.stdout + run.stderr
    with open(os.path.join(work, "player.log"), "w") as f:
        f.write(text)
    if run.returncode != 0:
        raise SystemExit("the player exited %d:\n%s" % (run.returncode, text[-3000:]))
    return text
