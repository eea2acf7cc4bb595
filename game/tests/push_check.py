#!/usr/bin/env python3
"""The push registration of the game's Data folder, through the utility
plug-in's stand-in. With the settings stand-in (fixtures/push/settings.json:
the two push credentials, and the service roles on the loopback game
server) the bootstrap's persistent object registers once: the stand-in
files both credentials as the settings give them and the types 7 (badge,
sound, alert). A notification the scenario injects logs two lines: the
received line, then the payload as the REST kit's object logger prints it,
which Python's json reads as the same value as the injected text. Without
the credentials the service warns and registers nothing.
"""

import json
import os
import re
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
from game_server_client import GameServer  # noqa: E402

RECEIVED = "PushService: remote notification received"
NO_CREDENTIALS = "PushService: no push credentials set"
TYPES = 7
NOTIFY_FRAME, FRAMES = 40, 80
# A log entry ends with its stack's blank line and the file line.
ENTRY_END = "\n \n(Filename:"


def scenario_word(text):
    """A quoted word of a scenario line (only \\" and \\\\ escape)."""
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def logged_after(output, line):
    """The entries logged right after each entry whose text is `line`."""
    found = []
    for match in re.finditer(re.escape(line) + re.escape(ENTRY_END), output):
        rest = output[output.index("\n", match.end()) + 1:].lstrip("\n")
        found.append(rest[:rest.find(ENTRY_END)] if ENTRY_END in rest else rest)
    return found


def run(args, label, settings, scenario):
    work = os.path.join(args.work, "push-" + label)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    sandbox = os.path.join(work, "sandbox")
    game_run.sandbox_documents(sandbox)
    scenario_file = os.path.join(work, "scenario.txt")
    with open(scenario_file, "w", encoding="utf-8") as f:
        f.write(scenario)
    server = GameServer(os.path.join(work, "server"))
    try:
        env = dict(settings["settings"]) if settings else {}
        env["VELTO_SERVICE_ENDPOINTS"] = server.endpoints_file(work, settings["endpoints"] if settings else {})
        for name in ("VELTO_PUSH_APP_KEY", "VELTO_PUSH_APP_SECRET"):
            env.setdefault(name, "")
        code, output = game_run.run_player(args, args.data, sandbox, FRAMES, scenario_file, env)
    finally:
        server.stop()
    with open(os.path.join(work, "player.log"), "w", encoding="utf-8") as f:
        f.write(output)
    failures = []
    if code != 0:
        failures.append("%s: the game exited with %d:\n%s" % (label, code, output[-3000:]))
    failures += ["%s: managed exception: %s" % (label, line) for line in game_run.managed_exceptions(output)]
    record = os.path.join(sandbox, "Library", "Push", "registration.json")
    filed = None
    if os.path.exists(record):
        with open(record, encoding="utf-8") as f:
            filed = json.load(f)
    return output, filed, failures


def check_registered(args, settings, payload):
    output, filed, failures = run(args, "registered", settings,
                                  "%d service sundry remote %s\n" % (NOTIFY_FRAME, scenario_word(payload)))
    want = {"appKey": settings["settings"]["VELTO_PUSH_APP_KEY"],
            "appSecret": settings["settings"]["VELTO_PUSH_APP_SECRET"], "types": TYPES}
    if filed is None or {key: filed.get(key) for key in want} != want:
        failures.append("the stand-in filed %s, not %s" % (filed, want))
    logged = logged_after(output, RECEIVED)
    if len(logged) != 1:
        failures.append("the notification was received %d times, not once" % len(logged))
    else:
        try:
            got = json.loads(logged[0])
        except ValueError as error:
            got = "not JSON (%s): %r" % (error, logged[0])
        if got != json.loads(payload):
            failures.append("the payload logged as %r, not %r" % (got, json.loads(payload)))
    if NO_CREDENTIALS in output:
        failures.append("with credentials set, the service still warned of none")
    print("registered: filed %s, %d notification(s) logged" % (filed, len(logged)))
    return failures


def check_unset(args):
    output, filed, failures = run(args, "unset", None, "")
    if filed is not None:
        failures.append("without credentials the stand-in still filed a registration: %s" % filed)
    if output.count(NO_CREDENTIALS) != 1:
        failures.append("without credentials the service warned %d times, not once" % output.count(NO_CREDENTIALS))
    print("unset: %s" % ("nothing filed" if filed is None else "filed"))
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0], [("--data", {"required": True,
                                                                     "help": "the game's Data folder"})])
    with open(os.path.join(args.fixtures, "push", "settings.json"), encoding="utf-8") as f:
        settings = json.load(f)
    with open(os.path.join(args.fixtures, "push", "notification.json"), encoding="utf-8") as f:
        payload = json.dumps(json.load(f), separators=(",", ":"))
    failures = check_registered(args, settings, payload) + check_unset(args)
    for failure in failures:
        print(failure)
    print("push: %s" % ("%d failures" % len(failures) if failures else "registered with the settings' credentials"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
