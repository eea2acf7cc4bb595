"""Builds a fixture's Data folder over the game's assemblies and runs the
player on it headless: what every checker of the game's scripts shares.

A fixture is a builder source folder without scripts: its MonoScripts name
the game's assemblies and the probes' (GameProbes.dll), which the build
made; they are put into the Data folder's Managed before the data builder
lays the script objects out by their classes.
"""

import argparse
import os
import shutil
import subprocess


def arguments(description, extra=()):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--player", required=True)
    parser.add_argument("--managed", required=True, action="append",
                        help="a folder of assemblies to put into Managed (repeatable)")
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--work", required=True)
    for name, kwargs in extra:
        parser.add_argument(name, **kwargs)
    return parser.parse_args()


def build_data(args, fixture, work, edit=None):
    """WORK/Data from the fixture (copied to WORK/source first; `edit(folder)`
    may change the copy). Raises with the builder's words when it refuses."""
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "source")
    shutil.copytree(os.path.join(args.fixtures, fixture), source)
    if edit is not None:
        edit(source)
    data = os.path.join(work, "Data")
    managed = os.path.join(data, "Managed")
    os.makedirs(managed)
    for folder in args.managed:
        for name in sorted(os.listdir(folder)):
            if name.endswith((".dll", ".mdb")):
                shutil.copy(os.path.join(folder, name), managed)
    built = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=600)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused %s:\n%s%s" % (fixture, built.stdout, built.stderr))
    return data


def sandbox_documents(sandbox):
    folder = os.path.join(sandbox, "Documents")
    os.makedirs(folder, exist_ok=True)
    return folder


def run_player(args, data, sandbox, frames, scenario=None, env=None, timeout=300, options=()):
    """The player headless on the virtual clock; stdout and stderr as one text.
    `options` are further player options ("-seed", "7")."""
    command = [args.player, "-datafolder", data, "-headless", "-frames", str(frames)] + list(options)
    if scenario is not None:
        command += ["-scenario", scenario]
    environment = dict(os.environ, VELTO_SANDBOX_ROOT=sandbox)
    environment.update(env or {})
    run = subprocess.run(command, capture_output=True, timeout=timeout, env=environment)
    return run.returncode, (run.stdout + run.stderr).decode("utf-8", "replace")


def managed_exceptions(output):
    """Lines of the log that report a managed exception."""
    return [line for line in output.splitlines() if "Exception" in line and ": " in line]


def read_answers(path):
    """A probe's results file of "name value" lines as a dictionary; empty when there is none."""
    answers = {}
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            name, _, value = line.rstrip("\n").partition(" ")
            answers[name] = value
    return answers
