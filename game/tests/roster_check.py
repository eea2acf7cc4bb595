#!/usr/bin/env python3
"""The player roster against the game's server.

Answers lined up for the probe: the first creation is held past 10 s of
unscaled time (the player gets a local id from -999999 to -4), its
registration answers 42 (the record and the saved state move to 42 even
though another player was selected meanwhile), an HTML page and an id of
10^8 make local players, and uploads answered ok, 500, the error marker
and never report true, false, false, false (the last at 10 s). The typed
name, quotes and backslash included, reaches the server: liblzf and
Python's json decode the registered record to it. A request for 42, 77,
an unknown 5 and 77 again ends with PlayersReady once. In the preferences
file the roster holds 42 and not the first local id, the state saved
under the local id now lies under 42, and 42 is selected.
"""

import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
from game_server_client import play_against_server  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "Classes", "Velto", "tests"))
from loopback_server import reference_multipart  # noqa: E402

LINE = re.compile(r"Roster (\w+) frame=(\d+) ?(.*)")
TYPED = "Zo\u00eb \"Q\" \\"
STEP = 1.0 / 60.0
PLAYER_77 = {"hidden": False, "name": "Seven \u2603", "text2": "", "number": 1, "owned": [], "worn": [],
             "colour10": {"r": 1, "g": 1, "b": 1}, "colour8": {"r": 1, "g": 1, "b": 1},
             "colour18": {"r": 1, "g": 1, "b": 1}, "colour17": {"r": 1, "g": 1, "b": 1}, "id": 77}


def fields_of(text):
    return dict(part.split("=", 1) for part in text.split() if "=" in part)


def lzf(args, mode, source, target):
    extra = [str(1 << 20)] if mode == "decompress" else []
    return subprocess.run([args.lzf_check, mode, source, target] + extra, capture_output=True).returncode == 0


def check_update_forms(requests):
    """Each update's body, byte for byte, against the standard library's
    multipart encoding (main's form check) of the fields the game means to
    send: the compressed record as a file part, then the id as UTF-8 text."""
    import email.message
    import email.parser
    import email.policy
    updates = [r for r in requests if r["path"].startswith("/players/update")]
    if not updates:
        return ["no update reached the server"]
    failures = []
    for request in updates:
        body = bytes.fromhex(request["body"])
        header = email.message.Message()
        header["Content-Type"] = request.get("type", "")
        boundary = header.get_boundary()
        parsed = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + request.get("type", "").encode("latin-1") + b"\r\n\r\n" + body)
        parts = {part.get_param("name", header="content-disposition"): part.get_payload(decode=True)
                 for part in parsed.iter_parts()}
        if header.get_content_type() != "multipart/form-data" or not boundary or set(parts) != {"ghost", "id"}:
            failures.append("an update posted %r with the fields %s" % (request.get("type"), sorted(parts)))
            continue
        fields = [{"name": "ghost", "type": "application/octet-stream", "filename": "ghost.lzf",
                   "data": parts["ghost"].hex()},
                  {"name": "id", "type": 'text/plain; charset="utf-8"', "filename": None, "data": parts["id"].hex()}]
        expected = reference_multipart(boundary, fields)
        if body != expected:
            at = next((i for i in range(min(len(body), len(expected))) if body[i] != expected[i]),
                      min(len(body), len(expected)))
            failures.append("an update's form differs from the reference at byte %d: %r / %r" %
                            (at, body[at:at + 24], expected[at:at + 24]))
    if not failures:
        print("updates: %d forms equal the reference encoding byte for byte" % len(updates))
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0], [("--lzf-check", {"required": True})])
    work = os.path.join(args.work, "roster")
    data = game_run.build_data(args, "roster", work)
    root = os.path.join(work, "server")
    os.makedirs(root, exist_ok=True)
    # The typed name's two requests (its creation, then its registration)
    # come one after the other; the others may cross them, so go by name.
    with open(os.path.join(root, "register.answers"), "w") as f:
        f.write("hold\n42\n")
    with open(os.path.join(root, "register.json"), "w") as f:
        json.dump({"Other": "43", "Html": "<html><body>busy</body></html>", "Huge": "100000000"}, f)
    with open(os.path.join(root, "update.answers"), "w") as f:
        f.write("ok\n500\nerror: no\nhold\nok\n")
    plain = os.path.join(root, "player-77.json")
    with open(plain, "w", encoding="utf-8") as f:
        json.dump(PLAYER_77, f, ensure_ascii=False)
    failures = []
    if not lzf(args, "compress", plain, os.path.join(root, "player-77.lzf")):
        failures.append("liblzf would not compress the known player")
    roles = {"players.register": "players/register", "players.update": "players/update",
             "players.fetch": "players/fetch/"}
    sandbox = os.path.join(work, "sandbox")
    code, output, requests, _ = play_against_server(args, data, work, roles, 4000)
    if code != 0 or "Roster done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    failures += check_update_forms(requests)
    events = [(m.group(1), int(m.group(2)), fields_of(m.group(3))) for m in map(LINE.search, output.splitlines()) if m]
    created = [f for kind, _, f in events if kind == "created"]
    ids = [int(f["id"]) for f in created]
    if len(ids) != 4 or any(not (-999999 <= i <= -4) for i in (ids[0], ids[2], ids[3])) or ids[1] != 43:
        failures.append("created ids %s: expected local, 43, local, local" % ids)
    if created and not (10.0 <= float(created[0]["unscaled"]) <= 10.0 + 2.5 * STEP):
        failures.append("the held creation gave up after %s s" % created[0]["unscaled"])
    registered = next((f for kind, _, f in events if kind == "registered"), {})
    if registered.get("id") != "42":
        failures.append("the registration answered %s" % registered)
    uploads = [f["result"] for kind, _, f in events if kind == "uploaded"]
    if uploads != ["True", "False", "False", "False"]:
        failures.append("the uploads reported %s" % uploads)
    held = [float(f["unscaled"]) for kind, _, f in events if kind == "uploaded"][3:4]
    if not held or not (10.0 <= held[0] <= 10.0 + 2.5 * STEP):
        failures.append("the held upload gave up after %s s" % held)
    requested = next((f for kind, _, f in events if kind == "requested"), {})
    ready = sorted(f["id"] for kind, _, f in events if kind == "ready")
    all_ready = sum(1 for kind, _, _ in events if kind == "allReady")
    if requested.get("ready") != "True" or all_ready != 1 or ready != ["42", "77"] or requested.get("known5") != "False":
        failures.append("the request: %s, ready %s, PlayersReady %d times" % (requested, ready, all_ready))
    from urllib.parse import unquote
    if unquote(requested.get("name77", "")) != PLAYER_77["name"]:
        failures.append("the fetched player is named %s" % requested.get("name77"))

    sent = os.path.join(root, "registered-1.lzf")
    if lzf(args, "decompress", sent, sent + ".json"):
        with open(sent + ".json", encoding="utf-8") as f:
            record = json.load(f)
        if record.get("name") != TYPED or list(record)[:4] != ["hidden", "name", "text2", "number"]:
            failures.append("the server received the record %s" % record)
    else:
        failures.append("liblzf refuses the registration's record")

    prefs_path = os.path.join(sandbox, "Library", "Preferences", "velto.player.prefs.json")
    try:
        with open(prefs_path, encoding="utf-8") as f:
            values = json.load(f)["values"]
        roster = json.loads(values["roster"]["value"])
        local = registered.get("local", "")
        if "42" not in roster or local in roster or roster["42"].get("name") != TYPED or roster["42"].get("id") != 42:
            failures.append("the stored roster holds %s" % sorted(roster))
        if local in values or json.loads(values.get("42", {}).get("value", "{}")).get("coins") != 7:
            failures.append("the saved state did not move from %s to 42" % local)
        if values.get("selectedPlayer", {}).get("value") != 42:
            failures.append("the selected player is %s" % values.get("selectedPlayer"))
    except (OSError, KeyError, ValueError) as error:
        failures.append("the preferences file: %r" % error)
    if failures:
        print("\n".join(failures))
        return 1
    print("roster: creation, registration, uploads, the request and the stored roster hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
