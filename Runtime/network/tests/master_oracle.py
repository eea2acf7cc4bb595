#!/usr/bin/env python3
"""A host registered with the master stand-in, listed and joined, against
the stand-in's log; then single requests against stand-ins that redirect,
ban or send a malformed row.

    master_oracle.py --tests NETWORK_MANAGER_TESTS --standin MASTER_STANDIN

For a server and a dedicated one (each with a stand-in of its own, which
greets every connection with a text), the manager tests run one session:
registration, a query, a client joining by the listed address, the
periodic update once the update rate has passed, the removal. The
stand-in's rows must be the server's settings by this script's own
reckoning: players + 1 and limit + 1 unless dedicated, the password flag,
the comment, the port, the interface addresses (`ip -4 addr`, loopback
left out) in 16-byte zero-padded slots; the version bytes 2, 0, 0 and
update mode 1; exactly two updates, the second naming the identifier the
stand-in gave. The listed hosts must be those rows, with the server's GUID.

Single requests: a query redirected by its stand-in goes to the second one
(which it names), whose empty answer is event 4; a registration redirected
goes there as a whole row, which gets that stand-in's identifier; a query of
a stand-in that bans gives "OnFailedToConnectToMasterServer" 22; a
malformed row is skipped with its report.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "standins"))
from standin_process import Standin  # noqa: E402

MOTD = "welcome to the hills"
COLUMNS = ["NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port",
           "Comment"]


def interface_addresses():
    out = subprocess.run(["ip", "-4", "-o", "addr", "show", "up"], capture_output=True, text=True,
                         check=True).stdout
    addresses = [line.split()[3].split("/")[0] for line in out.splitlines()]
    return [a for a in addresses if a != "127.0.0.1"][:10]


def slots(addresses):
    return b"".join(a.encode() + b"\0" * (16 - len(a)) for a in addresses).hex()


def expected_cells(server, players):
    self = 0 if server["dedicated"] else 1
    # The NAT cell is the server's useNat (the dedicated session's server uses NAT).
    return [int(server.get("nat", False)), "Hill Cup", players + self, server["maxConnections"] + self, 1,
            slots(interface_addresses()), server["port"], "night run"]


def services_file(work, port):
    services = os.path.join(work, "services.json")
    with open(services, "w", encoding="utf-8") as handle:
        json.dump({"master": f"127.0.0.1:{port}"}, handle)
    return services


def one_request(args, work, name, role, options, second=None):
    """Runs one request of the role against a stand-in with the options;
    returns the report and the stand-ins' logs."""
    master = Standin(args.standin, work, name, options)
    report_path = os.path.join(work, "request.json")
    env = dict(os.environ, VELTO_NETWORK_SERVICES=services_file(work, master.port), VELTO_MASTER_REPORT=report_path,
               VELTO_MASTER_ROLE=role)
    run = subprocess.run([args.tests, "--gtest_filter=NetworkMasterServer.OneRequestAgainstTheStandin"], env=env,
                         capture_output=True, text=True, timeout=100)
    logs = [master.stop()] + ([second.stop()] if second else [])
    if run.returncode != 0:
        sys.stdout.write(run.stdout[-3000:])
        return None, logs
    with open(report_path, encoding="utf-8") as handle:
        return json.load(handle), logs


def single_requests(args, work):
    failures = []
    second = Standin(args.standin, work, "second")
    redirect = ["--redirect", f"127.0.0.1:{second.port},127.0.0.1:50005", "--redirect-after", "1"]
    report, (first, moved) = one_request(args, work, "query-redirect", "client", redirect, second)
    if report is None or report["masterPort"] != second.port or "OnMasterServerEvent 4" not in report["events"]:
        failures.append(f"redirected query: {report}")
    if [m["event"] for m in first if m["event"] in ("query", "redirect")] != ["query", "redirect"] or \
            [m["event"] for m in moved if m["event"] == "query"] != ["query"]:
        failures.append(f"redirected query: the stand-ins saw {first} and {moved}")

    second = Standin(args.standin, work, "second-update")
    redirect = ["--redirect", f"127.0.0.1:{second.port},127.0.0.1:50005", "--redirect-after", "0"]
    report, (first, moved) = one_request(args, work, "update-redirect", "server", redirect, second)
    updates = [m for m in moved if m["event"] == "update"]
    server = {"dedicated": False, "maxConnections": 7, "port": report["port"] if report else 0}
    if report is None or report["masterPort"] != second.port or report["identifier"] != 1 or len(updates) != 1:
        failures.append(f"redirected registration: {report}, the second stand-in saw {moved}")
    elif [c["value"] for c in updates[0]["cells"]][:4] != expected_cells(server, 0)[:4]:
        failures.append(f"redirected registration: cells {updates[0]['cells']}")

    report, _ = one_request(args, work, "banned", "client", ["--ban"])
    if report is None or "OnFailedToConnectToMasterServer 22" not in report["events"]:
        failures.append(f"banned query: {report}")

    report, _ = one_request(args, work, "malformed", "client", ["--malformed-row"])
    if report is None or report["malformed"] != 1 or report["hosts"] != 0 or \
            "OnMasterServerEvent 4" not in report["events"]:
        failures.append(f"malformed row: {report}")
    return failures


def session(args, work, dedicated):
    standin = Standin(args.standin, work, f"master-{int(dedicated)}", ["--motd", MOTD])
    report_path = os.path.join(work, "report.json")
    env = dict(os.environ, VELTO_NETWORK_SERVICES=services_file(work, standin.port), VELTO_MASTER_REPORT=report_path,
               VELTO_MASTER_MOTD=MOTD)
    if dedicated:
        env["VELTO_MASTER_DEDICATED"] = env["VELTO_MASTER_NAT"] = "1"
    run = subprocess.run([args.tests, "--gtest_filter=NetworkMasterServer.ASessionAgainstTheStandin"], env=env,
                         capture_output=True, text=True, timeout=100)
    messages = standin.stop()
    if run.returncode != 0 or not os.path.exists(report_path):
        sys.stdout.write(run.stdout[-5000:])
        return ["the session failed"]
    with open(report_path, encoding="utf-8") as handle:
        report = json.load(handle)
    return check(report, messages, dedicated)


def check(report, messages, dedicated):
    failures = []
    server = report["server"]
    kind = "dedicated" if dedicated else "server"
    updates = [m for m in messages if m["event"] == "update"]
    if len(updates) != 2:
        failures.append(f"{kind}: {len(updates)} row updates, expected the registration and one periodic update")
    for update, players, row in zip(updates, (0, 1), (None, report["identifier"])):
        cells = [c["value"] for c in update["cells"]]
        names = [c["column"] for c in update["cells"]]
        types = [c["type"] for c in update["cells"]]
        if names != COLUMNS or types != [0, 1, 0, 0, 0, 2, 0, 1]:
            failures.append(f"{kind}: columns {list(zip(names, types))}")
        if cells != expected_cells(server, players):
            failures.append(f"{kind}: cells {cells}, expected {expected_cells(server, players)}")
        if update["version"] != [2, 0, 0] or update["mode"] != 1 or update["table"] != "velto-race":
            failures.append(f"{kind}: header {update['table']} {update['version']} {update['mode']}")
        if update["rowID"] != row:
            failures.append(f"{kind}: row identifier {update['rowID']}, expected {row}")
    for name, players in (("first", 0), ("updated", 1)):
        host = report[name]
        want = expected_cells(server, players)
        got = [host["useNat"], host["gameName"], host["connectedPlayers"], host["playerLimit"],
               int(host["passwordProtected"]), slots(host["IP"]), host["port"], host["comment"]]
        if got != want or host["guid"] != server["guid"] or host["gameType"] != "velto-race":
            failures.append(f"{kind}: listed {name} host {host}, expected {want} and GUID {server['guid']}")
    removes = [m for m in messages if m["event"] == "remove"]
    if [(m["table"], m["rowID"]) for m in removes] != [("velto-race", report["identifier"])]:
        failures.append(f"{kind}: removals {removes}")
    if report["afterUnregister"] != 0:
        failures.append(f"{kind}: {report['afterUnregister']} hosts listed after the removal")
    for event in ("OnMasterServerEvent 3", "OnConnectedToServer"):
        if event not in report["events"]:
            failures.append(f"{kind}: no {event} in {report['events']}")
    if report["motd"] < 1:
        failures.append(f"{kind}: the stand-in's text was not logged")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tests", required=True)
    parser.add_argument("--standin", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for dedicated in (False, True):
            failures += session(args, work, dedicated)
        failures += single_requests(args, work)
    for failure in failures:
        print("FAIL:", failure)
    print("checked: a server's and a dedicated server's sessions, redirects, a ban and a malformed row")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
