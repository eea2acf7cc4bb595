#!/usr/bin/env python3
"""Hosts listed and joined through the master server by player processes
over the services scene, against the stand-ins' logs.

    master_oracle.py --player P --databuild D --managed M --work W --standin MASTER_STANDIN

Three stand-ins: the first, which the services file names, redirects the
first query and every row update after it to the second; the second greets
each connection with a text and puts a malformed row in every answer; the
third bans every connection. The client asks first (and is redirected);
then a server and a dedicated server register (and are redirected, each
sending its whole row to the second stand-in), the client lists them,
joins each by its HostData and leaves once a list shows it among the
host's players, which then removes its row; the client asks until the list
is empty. The dedicated server then registers with the stand-in that bans.

Held against the logs, by this script's own reckoning from the scene's
settings and each server's logged port: every row a server sent is its
settings (players + 1 and limit + 1 unless dedicated, the password flag,
the comment, the port, the interface addresses of `ip -4 addr` less
loopback in 16-byte zero-padded slots; the columns and their types, the
version bytes 2, 0, 0 and update mode 1); exactly the registration and one
update reach the second stand-in, the update naming the row the
registration got, sent no sooner than the update rate after it and in the
next frames after the join once that has passed; a removal of that row
follows. Every list the client logged, field by field, is the second
stand-in's answer decoded here, less its malformed row (skipped with its
report once per answer), with the servers' GUIDs; the last list, after
both removals, is empty. Each player logged the second stand-in's text; each
server got its identifier (event 3) once; the client connected twice;
the ban gave "OnFailedToConnectToMasterServer" 22.
"""

import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "standins"))
import two_players  # noqa: E402
from standin_process import Standin  # noqa: E402


def scene_scripts(scene):
    """The fields of every script object in a scene's plain JSON."""
    with open(os.path.join(two_players.SCENES, scene, "mainData.json"), encoding="utf-8") as handle:
        objects = json.load(handle)["objects"]
    return [o["fields"] for o in objects if o["class"] == "MonoBehaviour"]


# The servers as the services scene sets them up, and the type the client lists.
LISTED_HOSTS = [f for f in scene_scripts("services") if "gameName" in f]
GAME_TYPE = next(f["gameType"] for f in scene_scripts("services") if "hosts" in f)

MOTD = "welcome to the hills"
COLUMNS = ["NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port",
           "Comment"]
TYPES = [0, 1, 0, 0, 0, 2, 0, 1]
UPDATE_RATE = 1
# The next frames after the join, under load.
FRAME_SLACK = 0.5
# How much sooner after the registration an update may reach the stand-in
# than it left the server, the registration having waited longer there.
ARRIVAL_SLACK = 0.1
MALFORMED = "Received malformed data in the host list from the master server"


def interface_addresses():
    out = subprocess.run(["ip", "-4", "-o", "addr", "show", "up"], capture_output=True, text=True,
                         check=True).stdout
    addresses = [line.split()[3].split("/")[0] for line in out.splitlines()]
    return [a for a in addresses if a != "127.0.0.1"][:10]


def slots(addresses):
    return b"".join(a.encode() + b"\0" * (16 - len(a)) for a in addresses).hex()


def addresses_of(cell):
    """The listed addresses of an address cell: whole 16-byte slots, each
    up to its first zero byte, until the first empty one; none otherwise."""
    data = bytes.fromhex(cell)
    if len(data) % 16:
        return []
    found = []
    for start in range(0, len(data), 16):
        text = data[start:start + 16].split(b"\0")[0].decode()
        if not text:
            break
        found.append(text)
    return found


def expected_cells(host, port, players):
    own = 0 if host["dedicated"] else 1
    return [0, host["gameName"], players + own, host["connections"] + own, 1 if host["password"] else 0,
            slots(interface_addresses()), port, host["comment"]]


def listed(row):
    """A reply's row as the host a client must list, or None for a row to skip."""
    if len(row) < 13 or not isinstance(row[5], str) or not isinstance(row[9], str) or not row[10] or \
            not isinstance(row[12], str):
        return None
    return {"useNat": row[4] != 0, "gameType": GAME_TYPE, "gameName": row[5], "connectedPlayers": int(row[6]),
            "playerLimit": int(row[7]), "ip": addresses_of(row[9]), "port": int(row[10]),
            "passwordProtected": row[8] != 0, "comment": row[11] or "", "guid": row[12]}


class Log:
    """A player's "net:" lines as (seconds, first word, the rest)."""

    def __init__(self, process, frequency=None):
        self.lines = []
        for line in process.lines:
            match = two_players.LOG.search(line)
            if match:
                word, _, rest = match.group(2).partition(" ")
                self.lines.append((int(match.group(1)), word, rest))
        self.frequency = frequency or next(int(rest.split()[0]) for _, word, rest in self.lines if word == "clock")
        self.lines = [(ticks / self.frequency, word, rest) for ticks, word, rest in self.lines]
        self.output = process.lines + process.errors

    def rests(self, word):
        return [rest for _, w, rest in self.lines if w == word]

    def time_of(self, word, rest):
        return next((t for t, w, r in self.lines if w == word and r == rest), None)

    def lists(self):
        """Each host list the client logged, in order."""
        found = []
        for _, word, rest in self.lines:
            if word == "hosts":
                found.append([])
            elif word == "host":
                found[-1].append(json.loads(rest))
        return found


def wait_for_line(path, event, process, timeout=60):
    end = time.monotonic() + timeout
    while time.monotonic() < end and process.program.poll() is None:
        if os.path.exists(path):
            with open(path, encoding="utf-8") as handle:
                if any(json.loads(line)["event"] == event for line in handle if line.strip()):
                    return True
        time.sleep(0.02)
    return False


def run(args):
    """Runs the session: (the players' logs by role, the stand-ins' logs), or failures."""
    work, data = two_players.build(args, "services")
    second = Standin(args.standin, work, "second", ["--motd", MOTD, "--malformed-row"])
    banning = Standin(args.standin, work, "banning", ["--ban"])
    first = Standin(args.standin, work, "first", ["--redirect", f"127.0.0.1:{second.port},127.0.0.1:50005",
                                                  "--redirect-after", "1"])
    services = os.path.join(work, "services.json")
    with open(services, "w", encoding="utf-8") as handle:
        json.dump({"master": f"127.0.0.1:{first.port}"}, handle)
    go = os.path.join(work, "go")
    env = {"VELTO_NETWORK_SERVICES": services, "VELTO_MASTER_UPDATE_RATE": str(UPDATE_RATE), "VELTO_NET_GO": go}
    players = {"client": two_players.player(args, work, data, "client", 0, env)}
    failures = []
    # The servers register once the client's query was redirected, so that their rows are too.
    if wait_for_line(first.log, "redirect", players["client"]):
        players["server"] = two_players.player(args, work, data, "server", 0, env)
        players["dedicated"] = two_players.player(
            args, work, data, "dedicated", 0, dict(env, VELTO_MASTER_BANNED=f"127.0.0.1:{banning.port}"))
    else:
        failures.append("the first stand-in redirected no query")
    codes = {"client": players["client"].wait()}
    open(go, "w").close()
    for role, process in players.items():
        code = codes[role] if role in codes else process.wait()
        if code != 0 or "done" not in [word for _, word, _ in Log(process, 1).lines]:
            failures.append(f"the {role} ended with {code} before it was done:\n" + process.tail())
    logs = {name: standin.stop() for name, standin in (("first", first), ("second", second),
                                                        ("banning", banning))}
    if failures:
        return None, None, failures
    frequency = Log(players["client"]).frequency
    return {role: Log(process, frequency) for role, process in players.items()}, logs, []


def check_rows(logs, standins, settings):
    """The rows each server sent to both stand-ins, their timing and removal."""
    failures = []
    for role, host in settings.items():
        port = host["port"]
        mine = {name: [m for m in log if m.get("from", m.get("to", "")).endswith(f":{port}")]
                for name, log in standins.items()}
        redirected = [m["event"] for m in mine["first"] if m["event"] in ("update", "redirect")]
        if redirected != ["update", "redirect"]:
            failures.append(f"{role}: the first stand-in saw {redirected}, not a registration and its redirect")
        updates = [m for m in mine["first"] + mine["second"] if m["event"] == "update"]
        for update, players in zip(updates, (0, 0, 1)):
            names = [c["column"] for c in update["cells"]]
            types = [c["type"] for c in update["cells"]]
            cells = [c["value"] for c in update["cells"]]
            if names != COLUMNS or types != TYPES:
                failures.append(f"{role}: columns {list(zip(names, types))}")
            if cells != expected_cells(host, port, players):
                failures.append(f"{role}: cells {cells}, expected {expected_cells(host, port, players)}")
            if update["version"] != [2, 0, 0] or update["mode"] != 1 or update["table"] != GAME_TYPE:
                failures.append(f"{role}: header {update['table']} {update['version']} {update['mode']}")
        moved = [m for m in mine["second"] if m["event"] == "update"]
        if len(moved) != 2:
            failures.append(f"{role}: {len(moved)} rows reached the second stand-in, not the registration and "
                            "the join's update")
            continue
        row = moved[0]["row"]
        if moved[0]["rowID"] is not None or moved[1]["rowID"] != row or moved[1]["row"] != row:
            failures.append(f"{role}: the update names row {moved[1]['rowID']}, the registration got {row}")
        joined = logs[role].time_of("player", "1")
        registered, updated = moved[0]["t"], moved[1]["t"]
        latest = max(registered + UPDATE_RATE, joined or registered) + FRAME_SLACK
        if joined is None or not registered + UPDATE_RATE - ARRIVAL_SLACK < updated <= latest:
            failures.append(f"{role}: registered at {registered:.3f} s, joined at {joined}, updated at "
                            f"{updated:.3f} s; the update rate {UPDATE_RATE} s gives ({registered + UPDATE_RATE:.3f}, "
                            f"{latest:.3f}]")
        removes = [(i, m) for i, m in enumerate(standins["second"]) if m["event"] == "remove" and m["rowID"] == row]
        if len(removes) != 1 or removes[0][1]["table"] != GAME_TYPE or \
                removes[0][0] < standins["second"].index(moved[1]):
            failures.append(f"{role}: removals of row {row}: {removes}")
    return failures


def check_lists(client, standins, settings):
    """The client's lists against the second stand-in's answers."""
    failures = []
    replies = [m for m in standins["second"] if m["event"] == "reply"]
    if any(m["event"] == "reply" for m in standins["first"]):
        failures.append("the first stand-in answered a query it should have redirected")
    lists = client.lists()
    if len(lists) != len(replies):
        failures.append(f"the client logged {len(lists)} lists, the second stand-in sent {len(replies)}")
    guids = {host["port"]: host["guid"] for host in settings.values()}
    for number, (got, reply) in enumerate(zip(lists, replies)):
        wanted = [host for host in map(listed, reply["rows"]) if host is not None]
        if len(wanted) != len(reply["rows"]) - 1:
            failures.append(f"answer {number} holds {reply['rows']}: not one malformed row among hosts")
        if got != wanted:
            failures.append(f"list {number}: the client holds {got}, the answer gives {wanted}")
        for host in wanted:
            if guids.get(host["port"]) != host["guid"]:
                failures.append(f"list {number}: {host['guid']} on port {host['port']}, the servers are {guids}")
    skipped = sum(MALFORMED in line for line in client.output)
    if skipped != len(replies):
        failures.append(f"the malformed row was reported {skipped} times in {len(replies)} answers")
    last_remove = max((i for i, m in enumerate(standins["second"]) if m["event"] == "remove"), default=None)
    if not lists or lists[-1] or last_remove is None or standins["second"].index(replies[-1]) < last_remove:
        failures.append("the client's last list is not an empty one after the removals")
    if len([l for l in lists if len(l) == len(LISTED_HOSTS)]) < 1:
        failures.append("no list held both hosts")
    return failures


def check_events(logs):
    failures = []
    client = logs["client"]
    wanted = {"client": ["OnConnectedToServer", "OnDisconnectedFromServer 19"] * len(LISTED_HOSTS) +
              ["OnMasterServerEvent 4"] * len(client.lists()),
              "server": ["OnMasterServerEvent 3"],
              "dedicated": ["OnMasterServerEvent 3", "OnFailedToConnectToMasterServer 22"]}
    for role, log in logs.items():
        events = log.rests("event")
        if sorted(events) != sorted(wanted[role]):
            failures.append(f"{role}: events {events}, expected {wanted[role]}")
        if not any("Message from master server: " + MOTD in line for line in log.output):
            failures.append(f"{role}: the second stand-in's text was not logged")
    if client.rests("joining") != [f"{i} 0" for i in range(len(LISTED_HOSTS))]:
        failures.append(f"the client's joins returned {client.rests('joining')}")
    for role in ("server", "dedicated"):
        if logs[role].rests("player") != ["1"] or logs[role].rests("left") != ["1"]:
            failures.append(f"{role}: players {logs[role].rests('player')}, left {logs[role].rests('left')}")
    return failures


def main():
    parser = two_players.player_parser()
    parser.add_argument("--standin", required=True)
    args = parser.parse_args()
    if sorted(host["dedicated"] for host in LISTED_HOSTS) != [False, True]:
        print("FAIL: the services scene holds not a server and a dedicated server:", LISTED_HOSTS)
        return 1
    logs, standins, failures = run(args)
    if not failures:
        settings = {}
        for host in LISTED_HOSTS:
            logged = json.loads(logs[host["role"]].rests("settings")[0])
            settings[host["role"]] = dict(host, port=logged["port"], guid=logged["guid"])
            if logs[host["role"]].rests("server") != ["0"] or logged["updateRate"] != UPDATE_RATE:
                failures.append(f"{host['role']}: started with {logs[host['role']].rests('server')}, {logged}")
        failures += check_rows(logs, standins, settings)
        failures += check_lists(logs["client"], standins, settings)
        failures += check_events(logs)
    for failure in failures:
        print("FAIL:", failure)
    print("checked: a server and a dedicated server listed, joined and removed through a redirect; the text, "
          "the malformed row and the ban")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
