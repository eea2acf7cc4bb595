#!/usr/bin/env python3
"""Runs docs/network-services.md as it is written. For each service's
section: the stand-in started from the section's command line (build/bin/
read as --bin), its "PORT n" line, the services file the section gives with
that port, a player of the callbacks scene running the section's plan
against it, and the section's lines heard, in order, among the player's
log lines; then the stand-in ends once its standard input closes. Each
stand-in's --help names --port, the "PORT n" line and the standard-input
rule.

    network_services_doc.py --doc docs/network-services.md --bin DIR
        --player P --databuild D --managed M --work W
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import two_players  # noqa: E402


def sections(text):
    """(title, body) of each "## " section."""
    parts = re.split(r"^## ", text, flags=re.M)[1:]
    return [(part.split("\n", 1)[0], part.split("\n", 1)[1]) for part in parts]


def read_section(body):
    """The section's command, services file, plan and heard lines."""
    command = re.search(r"```sh\n(.*?)\n```", body, re.S).group(1).strip()
    services = json.loads(re.search(r"Services file[^`]*`(\{.*?\})`", body, re.S).group(1))
    plan = re.search(r"^Plan: `([^`]*)`", body, re.M).group(1)
    heard = re.findall(r"`([^`]*)`", re.search(r"^Hears: (.*)$", body, re.M).group(1))
    return command, services, plan, heard


def in_order(wanted, lines):
    """Whether the wanted lines come in this order among the lines."""
    at = 0
    for line in lines:
        if at < len(wanted) and line == wanted[at]:
            at += 1
    return at == len(wanted)


def run_section(args, title, body, data, work):
    failures = []
    command, services, plan, heard = read_section(body)
    words = shlex.split(command)
    program = os.path.join(args.bin, os.path.basename(words[0]))
    if not words[0].startswith("build/bin/"):
        return [f"{title}: the command does not start a program of build/bin/: {command}"]
    words = [program] + [os.path.join(work, w) if w.endswith(".jsonl") else w for w in words[1:]]

    helped = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30)
    for needed in ("--port", '"PORT n"', "standard input closes"):
        if helped.returncode != 0 or needed not in helped.stdout:
            failures.append(f"{title}: --help does not say {needed}:\n{helped.stdout}")

    standin = subprocess.Popen(words, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    first = standin.stdout.readline()
    found = re.fullmatch(r"PORT (\d+)\n", first)
    if not found:
        standin.kill()
        return failures + [f"{title}: the stand-in printed {first!r}, not a PORT line"]
    port = found.group(1)
    services_file = os.path.join(work, title.replace(" ", "-") + ".json")
    with open(services_file, "w", encoding="utf-8") as handle:
        json.dump({name: value.replace("PORT", port) for name, value in services.items()}, handle)
    player = two_players.player(args, work, data, "server", 0, {
        "VELTO_NET_PLAN": plan, "VELTO_NETWORK_SERVICES": services_file}, name=title.replace(" ", "-"))
    player.wait_for(["done"], timeout=60)
    player.wait()
    lines = [" ".join(words) for _, words in two_players.entries(player.lines)[0]]
    if not in_order(heard, lines):
        failures.append(f"{title}: the plan {plan} did not hear {heard}:\n" + "\n".join(lines) +
                        "\n" + player.tail())
    standin.stdin.close()
    try:
        standin.wait(timeout=10)
    except subprocess.TimeoutExpired:
        standin.kill()
        failures.append(f"{title}: the stand-in did not end when its standard input closed")
    log = words[words.index("--log") + 1] if "--log" in words else None
    if log is None or not os.path.exists(log) or os.path.getsize(log) == 0:
        failures.append(f"{title}: the stand-in logged no message of the session")
    return failures


def main():
    parser = two_players.player_parser()
    parser.add_argument("--doc", required=True)
    parser.add_argument("--bin", required=True)
    args = parser.parse_args()
    with open(args.doc, encoding="utf-8") as handle:
        text = handle.read()
    work, data = two_players.build(args, "callbacks")
    found = sections(text)
    failures = []
    if len(found) != 4:
        failures.append(f"the page has {len(found)} service sections, not 4")
    for title, body in found:
        failures += run_section(args, title, body, data, work)
    return two_players.report(failures)


if __name__ == "__main__":
    sys.exit(main())
