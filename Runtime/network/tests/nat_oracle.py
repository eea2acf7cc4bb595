#!/usr/bin/env python3
"""NAT punch-through against facilitator_standin, decoded by this script.

    nat_oracle.py --tests NETWORK_MANAGER_TESTS --standin FACILITATOR_STANDIN --master MASTER_STANDIN

Each case starts the stand-in with its options, names it in a services file
and runs one case of the manager tests (a server using NAT and a client
connecting by its GUID, in one process), whose report is held against the
stand-in's log, read by the layouts below:

- punch: the client's request names the server's GUID; the server is asked
  to get ready for the client; both are told the other's address and port as
  the stand-in saw them and one start, the client as the side that asked;
  74 on both sides (the client connects along it, the server accepts it),
  the client joins as player 1.
- unknown: each GUID text is read as its leading digits within 64 bits (0
  otherwise); the request carries that GUID, the stand-in answers it
  unknown, and each gives 69 with the report naming the GUID and the
  stand-in.
- gone (--drop-target): the target is dropped once asked; the client hears
  71 naming the server's GUID.
- wrong-port: both sides are sent to the stand-in's sink: each sends open
  datagrams (the kit's marker, kind 4, its own GUID) every 50 ms from the
  start until the punch's time is up, and both fail: 73 on the asking side
  only, each side's report naming the other's GUID.
- full (--full): a facilitator that accepts no connection refuses a server
  using NAT, which reports it and goes on serving with no script message,
  and a client connecting by GUID, which fails with the refusal's 18.
- listed: a server using NAT registers with master_standin: its row's NAT
  cell is 1; a client lists it with that flag and the server's GUID, joins
  it by that GUID through the facilitator and becomes player 1.
- stalled: the target never gets ready (a bare peer of the kit), and the
  stand-in is killed once it asked: the client, whose punch never began,
  fails with 15 and the report naming the target, once.
- change: the master server's redirect moves a server to a second
  stand-in: it leaves the first with a notice and connects to the second,
  once, without reconnecting to the first.
- restart: a server and a client that joined it by GUID; the stand-in is
  killed (both see the link lost), started again at its port, then stopped
  (the server gets the notice) and started again: the server reconnects once
  per loss, each later life of the stand-in sees only its GUID connect, once,
  and the client stays the server's player, with no script message of the
  facilitator's losses.
"""

import argparse
import json
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "standins"))
from standin_process import Standin  # noqa: E402

MARKER = bytes.fromhex("00FF56454C544F2D4B49542D50494E47")
OPEN_KIND = 4
PUNCH_MS = 600
INTERVAL_MS = 50
OPEN_REQUEST, PREPARE, READY, CONNECT_AT, UNKNOWN, GONE = range(60, 66)


def guid_text(text):
    """A GUID text as the engine must read it: its leading digits, 0 past 64 bits or without any."""
    digits = ""
    for c in text:
        if not c.isdigit() or not c.isascii():
            break
        digits += c
    value = int(digits) if digits else 0
    return value if value < 2 ** 64 else 0


def decode(message):
    """A punch-through message: (id, fields) by its layout, or None."""
    data = bytes.fromhex(message["bytes"])
    if not data or data[0] not in range(OPEN_REQUEST, GONE + 1):
        return None
    if data[0] == CONNECT_AT:
        if len(data) != 24:
            return None
        guid, address, port, start, asked = struct.unpack(">Q4sHQB", data[1:])
        return data[0], {"guid": guid, "address": ".".join(map(str, address)), "port": port, "start": start,
                         "asked": asked}
    if len(data) != 9:
        return None
    return data[0], {"guid": struct.unpack(">Q", data[1:])[0]}


def messages(log, event, ident):
    return [(m, fields) for m, (i, fields) in ((m, decode(m) or (None, None)) for m in log if m["event"] == event)
            if i == ident]


def open_datagram(message):
    """The GUID an open datagram names, or None."""
    data = bytes.fromhex(message["bytes"])
    if len(data) != 25 or data[:16] != MARKER or data[16] != OPEN_KIND:
        return None
    return struct.unpack(">Q", data[17:])[0]


def reports(report, who, text):
    return sum(1 for line in report["log"] if line["who"] == who and text in line["message"])


def run_case(args, work, name, options, extra=None, services_extra=None):
    """(the report, the stand-in's log) of one case."""
    standin = Standin(args.standin, work, name, options)
    services = os.path.join(work, name + ".json")
    with open(services, "w", encoding="utf-8") as handle:
        json.dump(dict({"facilitator": "127.0.0.1:%d" % standin.port}, **(services_extra or {})), handle)
    report_path = os.path.join(work, name + ".report")
    env = dict(os.environ, VELTO_NETWORK_SERVICES=services, VELTO_NAT_CASE=name, VELTO_NAT_REPORT=report_path,
               VELTO_TRANSPORT_PUNCH_MS=str(PUNCH_MS), **(extra or {}))
    run = subprocess.run([args.tests, "--gtest_filter=NetworkNat.ACaseAgainstTheStandin"], env=env,
                         capture_output=True, text=True, timeout=100)
    log = standin.stop()
    if run.returncode != 0 or not os.path.exists(report_path):
        raise RuntimeError("%s: the tests ended with %d:\n%s" % (name, run.returncode, run.stdout[-4000:]))
    with open(report_path, encoding="utf-8") as handle:
        return json.load(handle), log, standin.port


def check_punch(args, work):
    report, log, port = run_case(args, work, "punch", [])
    failures = []
    server, client = int(report["serverGuid"]), int(report["clientGuid"])
    requests = messages(log, "open request", OPEN_REQUEST)
    if [f["guid"] for _, f in requests] != [server] or requests[0][0]["guid"] != str(client):
        failures.append("punch: the requests were %s, the client asks for %d" % (requests, server))
    prepares = messages(log, "sent prepare", PREPARE)
    if [(m["guid"], f["guid"]) for m, f in prepares] != [(str(server), client)]:
        failures.append("punch: the stand-in asked %s to get ready" % prepares)
    starts = {m["guid"]: f for m, f in messages(log, "sent connect at", CONNECT_AT)}
    wanted = {str(client): {"guid": server, "address": "127.0.0.1", "port": report["serverPort"], "asked": 1},
              str(server): {"guid": client, "address": "127.0.0.1", "port": report["clientPort"], "asked": 0}}
    for who, want in wanted.items():
        got = starts.get(who)
        if got is None or any(got[k] != v for k, v in want.items()):
            failures.append("punch: %s was told %s, the stand-in saw %s" % (who, got, want))
    if len({f["start"] for f in starts.values()}) != 1:
        failures.append("punch: the two sides were given different starts: %s" % starts)
    if reports(report, "client", "Successfully performed NAT punchthrough to 127.0.0.1:%d" % report["serverPort"]) != 1:
        failures.append("punch: the client did not report its punch to the server's port")
    if reports(report, "server", "Successfully accepted NAT punchthrough connection from 127.0.0.1:%d" %
               report["clientPort"]) != 1:
        failures.append("punch: the server did not report the punch from the client's port")
    if report["clientPlayer"] != 1 or "OnConnectedToServer" not in report["events"] or report["players"] != 1:
        failures.append("punch: the client did not join: %s" % report["events"])
    if any(m["event"] == "sink" for m in log):
        failures.append("punch: datagrams reached the sink")
    return failures


def check_unknown(args, work):
    report, log, port = run_case(args, work, "unknown", [])
    failures = []
    wanted = [guid_text(text) for text in report["texts"]]
    if report["guids"] != wanted:
        failures.append("unknown: the texts %s aimed at %s, not %s" % (report["texts"], report["guids"], wanted))
    asked = [f["guid"] for _, f in messages(log, "open request", OPEN_REQUEST)]
    answered = [f["guid"] for _, f in messages(log, "sent unknown", UNKNOWN)]
    if asked != wanted or answered != wanted:
        failures.append("unknown: the stand-in was asked for %s and answered %s; the texts give %s" %
                        (asked, answered, wanted))
    if report["events"] != ["OnFailedToConnect 69"] * len(wanted):
        failures.append("unknown: the messages were %s" % report["events"])
    for guid in set(wanted):
        text = "NAT target %d not connected to NAT facilitator 127.0.0.1:%d\n" % (guid, port)
        if reports(report, "client", text) != wanted.count(guid):
            failures.append("unknown: %r reported %d times" % (text, reports(report, "client", text)))
    return failures


def check_gone(args, work):
    report, log, port = run_case(args, work, "gone", ["--drop-target"])
    failures = []
    server = int(report["serverGuid"])
    if [f["guid"] for _, f in messages(log, "sent gone", GONE)] != [server]:
        failures.append("gone: the stand-in sent %s" % messages(log, "sent gone", GONE))
    if report["events"].count("OnFailedToConnect 71") != 1 or reports(report, "client",
                                                                      "Connection to target %d lost\n" % server) != 1:
        failures.append("gone: the client's messages were %s" % report["events"])
    if any(e.startswith("OnFailedToConnect") and e != "OnFailedToConnect 71" for e in report["events"]):
        failures.append("gone: another failure came: %s" % report["events"])
    return failures


def check_wrong_port(args, work):
    report, log, port = run_case(args, work, "wrong-port", ["--wrong-port"])
    failures = []
    server, client = int(report["serverGuid"]), int(report["clientGuid"])
    starts = {m["guid"]: f for m, f in messages(log, "sent connect at", CONNECT_AT)}
    sinks = {f["port"] for f in starts.values()}
    if len(starts) != 2 or len(sinks) != 1 or sinks & {report["serverPort"], report["clientPort"]}:
        failures.append("wrong-port: the sides were told %s" % starts)
    start = next(iter(starts.values()))["start"] if starts else 0
    opens = {}
    for message in log:
        if message["event"] == "sink":
            opens.setdefault(open_datagram(message), []).append(message["ms"])
    if set(opens) != {server, client}:
        failures.append("wrong-port: the sink took opens naming %s, the sides are %d and %d" %
                        (sorted(opens, key=str), server, client))
    most = PUNCH_MS // INTERVAL_MS + 1
    for guid, times in opens.items():
        gaps = [b - a for a, b in zip(times, times[1:])]
        # The sink's clock is when the stand-in took each datagram, some ms late: any k opens
        # span at least (k - 1) intervals less that lateness.
        bursts = [(i, j) for i in range(len(times)) for j in range(i + 1, len(times))
                  if times[j] - times[i] < (j - i) * INTERVAL_MS - 10]
        if not most // 2 <= len(times) <= most or bursts:
            failures.append("wrong-port: %s sent %d opens, gaps %s; every %d ms for %d ms gives at most %d" %
                            (guid, len(times), gaps, INTERVAL_MS, PUNCH_MS, most))
        if times and not start - 5 <= times[0] <= start + 200:
            failures.append("wrong-port: %s's first open at %d, the start was %d" % (guid, times[0], start))
    if report["events"].count("OnFailedToConnect 73") != 1:
        failures.append("wrong-port: the messages were %s, 73 once for the asking side" % report["events"])
    if reports(report, "client", "Initiating NAT punchthrough attempt to target %d failed\n" % server) != 1 or \
            reports(report, "server", "Receiving NAT punchthrough attempt from target %d failed\n" % client) != 1:
        failures.append("wrong-port: the reports were %s" % [line for line in report["log"] if "NAT" in
                                                           line["message"]])
    return failures


def check_full(args, work):
    report, log, port = run_case(args, work, "full", ["--full"])
    failures = []
    if report["events"] != ["OnServerInitialized 0", "OnFailedToConnect 18"]:
        failures.append("full: the messages were %s; the server's refusal raises none" % report["events"])
    if reports(report, "server", "The server could not connect to NAT facilitator at 127.0.0.1:%d (message 18)" %
               port) != 1 or reports(report, "client", "is not accepting new connections") != 1:
        failures.append("full: the reports were %s" % [line["message"] for line in report["log"]])
    return failures


def check_listed(args, work):
    master = Standin(args.master, work, "master", [])
    try:
        report, log, port = run_case(args, work, "listed", [], services_extra={"master": "127.0.0.1:%d" % master.port})
    finally:
        rows = master.stop()
    failures = []
    updates = [m for m in rows if m["event"] == "update"]
    nat = [m["cells"][0] for m in updates]
    if not updates or any(c["column"] != "NAT" or c["value"] != 1 for c in nat):
        failures.append("listed: the server's rows began %s, the NAT cell 1" % nat)
    if report.get("listed") != {"useNat": 1, "guid": report["serverGuid"]}:
        failures.append("listed: the client listed %s; the server's GUID is %s" % (report.get("listed"),
                                                                                  report["serverGuid"]))
    if [f["guid"] for _, f in messages(log, "open request", OPEN_REQUEST)] != [int(report["serverGuid"])] or \
            report["clientPlayer"] != 1 or report["players"] != 1:
        failures.append("listed: the client did not join by the GUID: %s" % report["events"])
    return failures


def check_stalled(args, work):
    standin = Standin(args.standin, work, "stalled", [])
    services = os.path.join(work, "stalled.json")
    with open(services, "w", encoding="utf-8") as handle:
        json.dump({"facilitator": "127.0.0.1:%d" % standin.port}, handle)
    report_path = os.path.join(work, "stalled.report")
    env = dict(os.environ, VELTO_NETWORK_SERVICES=services, VELTO_NAT_CASE="stalled", VELTO_NAT_REPORT=report_path,
               VELTO_TRANSPORT_TIMEOUT_MS="1000")
    tests = subprocess.Popen([args.tests, "--gtest_filter=NetworkNat.ACaseAgainstTheStandin"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    asked = wait_for(standin.log, lambda log: any(m["event"] == "sent prepare" for m in log))
    standin.process.send_signal(signal.SIGKILL)
    standin.process.wait(10)
    standin.process.stdin.close()
    output, _ = tests.communicate(timeout=60)
    if not asked or tests.returncode != 0 or not os.path.exists(report_path):
        return ["stalled: the target was %sasked; the tests ended with %d:\n%s" % (
            "" if asked else "never ", tests.returncode, output[-4000:])]
    with open(report_path, encoding="utf-8") as handle:
        report = json.load(handle)
    failures = []
    if report["events"] != ["OnFailedToConnect 15"]:
        failures.append("stalled: the messages were %s" % report["events"])
    if reports(report, "client", "Lost connection to NAT facilitator at 127.0.0.1:%d before the punch-through to %s "
               "began" % (standin.port, report["targetGuid"])) != 1:
        failures.append("stalled: the reports were %s" % [line["message"] for line in report["log"]])
    return failures


def check_change(args, work):
    second = Standin(args.standin, work, "second", [])
    try:
        report, log, port = run_case(args, work, "change", [], {"VELTO_NAT_SECOND": str(second.port)})
    finally:
        moved = second.stop()
    failures = []
    server = report["serverGuid"]
    if [(m["event"], m["guid"]) for m in log if m["event"] in ("incoming", "left")] != [("incoming", server),
                                                                                        ("left", server)]:
        failures.append("change: the first stand-in saw %s" % [m["event"] for m in log])
    if [m["guid"] for m in moved if m["event"] == "incoming"] != [server]:
        failures.append("change: the second stand-in saw %s" % [m["event"] for m in moved])
    if report["second"] != "127.0.0.1:%d" % second.port or \
            reports(report, "server", "Connected to facilitator at 127.0.0.1:%d\n" % second.port) != 1 or \
            reports(report, "server", "reconnecting"):
        failures.append("change: the server's lines %s" % [line["message"] for line in report["log"]])
    return failures


def wait_for(path, test, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if os.path.exists(path):
            with open(path, encoding="utf-8") as handle:
                if test([json.loads(line) for line in handle if line.endswith("\n")]):
                    return True
        time.sleep(0.02)
    return False


def check_restart(args, work):
    failures = []
    first = Standin(args.standin, work, "restart0", [])
    port = first.port
    services = os.path.join(work, "restart.json")
    with open(services, "w", encoding="utf-8") as handle:
        json.dump({"facilitator": "127.0.0.1:%d" % port}, handle)
    report_path = os.path.join(work, "restart.report")
    env = dict(os.environ, VELTO_NETWORK_SERVICES=services, VELTO_NAT_CASE="restart", VELTO_NAT_REPORT=report_path,
               VELTO_TRANSPORT_TIMEOUT_MS="1000")
    tests = subprocess.Popen([args.tests, "--gtest_filter=NetworkNat.AServerFindsARestartedFacilitator"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    joined = lambda log: any(m["event"] == "incoming" for m in log)  # noqa: E731
    punched = lambda log: len(messages(log, "sent connect at", CONNECT_AT)) == 2  # noqa: E731
    lives = [first]
    logs = []
    # The client's punch begins before the first life ends; it needs the stand-in no more.
    if not wait_for(first.log, punched):
        failures.append("restart: the client's punch never began")
    # A kill: the link is lost. A stop: the server gets the notice.
    for life, end in enumerate(("kill", "stop"), 1):
        current = lives[-1]
        if end == "kill":
            current.process.send_signal(signal.SIGKILL)
            current.process.wait(10)
            current.process.stdin.close()
            with open(current.log, encoding="utf-8") as handle:
                logs.append([json.loads(line) for line in handle if line.endswith("\n")])
        else:
            logs.append(current.stop())
        lives.append(Standin(args.standin, work, "restart%d" % life, ["--port", str(port)]))
        if lives[-1].port != port or not wait_for(lives[-1].log, joined):
            failures.append("restart: the server did not reach the stand-in started again at %d" % port)
    output, _ = tests.communicate(timeout=60)
    logs.append(lives[-1].stop())
    if tests.returncode != 0 or not os.path.exists(report_path):
        return failures + ["restart: the tests ended with %d:\n%s" % (tests.returncode, output[-4000:])]
    with open(report_path, encoding="utf-8") as handle:
        report = json.load(handle)
    for life, log in enumerate(logs):
        guids = [m["guid"] for m in log if m["event"] == "incoming"]
        wanted = [report["serverGuid"]] + ([report["clientGuid"]] if life == 0 else [])
        if guids != wanted:
            failures.append("restart: life %d of the stand-in saw %s connect, not %s" % (life, guids, wanted))
    if reports(report, "server", "Connection lost to NAT facilitator, reconnecting.\n") != 2 or \
            reports(report, "server", "Connected to facilitator at 127.0.0.1:%d\n" % port) != 3:
        failures.append("restart: two losses, the server's lines %s" % [line["message"] for line in report["log"]])
    if reports(report, "client", "Lost connection to NAT facilitator at 127.0.0.1:%d" % port) != 1:
        failures.append("restart: the client's lines %s" % [line["message"] for line in report["log"]])
    if reports(report, "server", "A client which was not in the connected player list") or \
            report["players"] != 1 or report["clientPlayer"] != 1 or \
            any(e.startswith(("OnPlayerDisconnected", "OnDisconnectedFromServer", "OnFailedToConnect"))
                for e in report["events"]):
        failures.append("restart: the client did not stay: %s" % report["events"])
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tests", required=True)
    parser.add_argument("--standin", required=True)
    parser.add_argument("--master", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for check in (check_punch, check_unknown, check_gone, check_wrong_port, check_full, check_listed,
                      check_stalled, check_change, check_restart):
            found = check(args, work)
            print("%s: %s" % (check.__name__[6:], "; ".join(found) if found else "ok"))
            failures += found
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
