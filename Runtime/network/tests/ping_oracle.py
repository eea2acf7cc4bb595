#!/usr/bin/env python3
"""Scripts' pings against Python's own ICMP datagram ping.

    ping_oracle.py --tests NETWORK_SCRIPT_TESTS
                   [--player P --databuild D --managed M --work W]

ICMP datagram sockets open only to the groups in net.ipv4.ping_group_range,
which on the build machines is "1 0" (nobody, root too). So the tests run in
a network namespace of their own (unshare -n): loopback up and the range
widened there only, no traffic leaving it. Inside, Python pings 127.0.0.1
with the echo request it builds itself by RFC 1071, then the script tests
ping from the player's ping thread: their request must be Python's byte for
byte and their two loopback times within 1 ms of Python's. Then the range
goes back to "1 0" and every ping must end done with -1 and the report that
names the setting. Where no namespace can be made the test says so and is
skipped (the refused socket is tested by the script tests either way).

With a player, the ping scene runs in the same namespace while the range is
wide, with 198.51.100.0/24 routed into loopback, where nothing answers it:
its loopback pings, alone and two in a row, within 1 ms of Python's; the
unroutable address done with -1 and the kernel's report; the unanswered one
given up while it is measured (not done, -1, no address) and the player
quitting cleanly while the ping thread still waits for its reply.
"""

import argparse
import json
import os
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

SKIPPED = 77
RANGE = "/proc/sys/net/ipv4/ping_group_range"
FILTER = "--gtest_filter=NetworkPings.*"
PYTHON_PINGS = 5
# Routed into loopback inside the namespace, where no host answers it.
UNANSWERED_NET = "198.51.100.0/24"


def internet_checksum(data):
    if len(data) % 2:
        data += b"\0"
    total = sum(struct.unpack(f">{len(data) // 2}H", data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def echo_request():
    """Type 8, code 0, identifier and sequence 0, 55 'X' and a 0 byte."""
    body = struct.pack(">BBHHH", 8, 0, 0, 0, 0) + b"X" * 55 + b"\0"
    return body[:2] + struct.pack(">H", internet_checksum(body)) + body[4:]


def python_ping_ms(address):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_ICMP) as sock:
        sock.settimeout(1.0)
        sock.connect((address, 0))
        start = time.monotonic()
        sock.send(echo_request())
        reply = sock.recv(64)
        elapsed = (time.monotonic() - start) * 1000.0
    if reply[0] != 0:
        raise SystemExit(f"Python's ping got ICMP type {reply[0]}, not an echo reply")
    return elapsed


def run_tests(tests, report):
    if os.path.exists(report):
        os.remove(report)
    env = dict(os.environ, VELTO_PING_REPORT=report)
    result = subprocess.run([tests, FILTER], env=env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        sys.stdout.write(result.stdout[-6000:])
        sys.stderr.write(result.stderr[-3000:])
        raise SystemExit("the ping script tests failed")
    with open(report, encoding="utf-8") as handle:
        return [json.loads(line) for line in handle]


def scene_pings(args, ours):
    """The ping scene in a player: failures against Python's time ours."""
    import two_players
    with open(os.path.join(two_players.SCENES, "ping", "mainData.json"), encoding="utf-8") as handle:
        objects = {o["id"]: o for o in json.load(handle)["objects"]}
    # The scene's pingers: their object's name, addresses and when they give up.
    pingers = [(objects[o["fields"]["m_GameObject"]["id"]]["fields"]["m_Name"], o["fields"]["addresses"],
                o["fields"]["giveUpAfter"]) for o in objects.values() if "addresses" in o.get("fields", {})]
    process = two_players.player(args, args.work, args.data, "pings", 0)
    code = process.wait(60)
    words = [w for _, w in two_players.entries(process.lines, 1)[0]]
    if code != 0 or ["done"] not in words:
        return [f"the ping scene's player ended with {code}:\n" + process.tail()]
    failures = [] if pingers else ["the ping scene holds no pingers"]
    results = {}
    for w in words:
        if w[0] == "ping":
            results.setdefault(w[1], []).append(w[3:])
    for name, addresses, give_up in pingers:
        name = name.replace(" ", "-")
        got = results.get(name, [])
        if len(got) != len(addresses.split(" ")):
            failures.append(f"{name}: {got} for {addresses}")
        for (done, ms, *ip), address in zip(got, addresses.split(" ")):
            ip = " ".join(ip)
            if give_up >= 0:
                if (done, ms, ip) != ("False", "-1", "") or ["given-up", name, "while", "measuring", "True"] not in \
                        words:
                    failures.append(f"{name}: given up it holds {done} {ms} '{ip}', not False -1 and no address")
            elif address.startswith("127."):
                if done != "True" or ip != address or abs(int(ms) - ours) > 1.0:
                    failures.append(f"{name}: {done} {ms} {ip} against Python's {ours:.3f} ms")
            elif (done, ms, ip) != ("True", "-1", address):
                failures.append(f"{name}: {done} {ms} {ip}, not done with -1")
    if not any(line.startswith("Ping: Error") and "unreachable" in line for line in process.lines + process.errors):
        failures.append("the unroutable address was not reported:\n" + process.tail())
    print(f"ping scene: Python {ours:.3f} ms, the player {results}")
    return failures


def inside(args):
    tests = args.tests
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    subprocess.run(["ip", "route", "add", UNANSWERED_NET, "dev", "lo"], check=True)
    failures = []
    with tempfile.TemporaryDirectory() as work:
        report = os.path.join(work, "pings.jsonl")
        with open(RANGE, "w", encoding="ascii") as handle:
            handle.write("0 2147483647")
        # The median of a few: a single sample stalled 360 ms on a loaded machine.
        ours = statistics.median(python_ping_ms("127.0.0.1") for _ in range(PYTHON_PINGS))
        if args.player:
            failures += scene_pings(args, ours)
        entries = run_tests(tests, report)
        measured = [e for e in entries if "results" in e]
        if len(measured) != 1:
            failures.append(f"the loopback run reported {entries}")
        else:
            entry = measured[0]
            if bytes.fromhex(entry["request"]) != echo_request():
                failures.append(f"request {entry['request']} is not {echo_request().hex()}")
            for row in entry["results"][:2]:
                done, ms, address = row.split(" ")
                if done != "True" or address != "127.0.0.1" or abs(int(ms) - ours) > 1.0:
                    failures.append(f"ping '{row}' against Python's {ours:.3f} ms")
            print(f"loopback: Python {ours:.3f} ms, the player {entry['results'][:2]}")
        with open(RANGE, "w", encoding="ascii") as handle:
            handle.write("1 0")
        entries = run_tests(tests, report)
        if entries != [{"refused": True}]:
            failures.append(f"with the range '1 0' the run reported {entries}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tests", required=True)
    parser.add_argument("--inside", action="store_true")
    parser.add_argument("--player")
    parser.add_argument("--databuild")
    parser.add_argument("--managed")
    parser.add_argument("--work")
    parser.add_argument("--data", help="the ping scene's Data folder (given to the run inside)")
    args = parser.parse_args()
    if args.inside:
        return inside(args)
    probe = subprocess.run(["unshare", "-n", "true"], capture_output=True, text=True)
    if probe.returncode != 0:
        print(f"skipped: no network namespace here (unshare -n: {probe.stderr.strip()})")
        return SKIPPED
    scene = []
    if args.player:
        import two_players
        work, data = two_players.build(args, "ping")
        scene = ["--player", args.player, "--work", work, "--data", data]
    return subprocess.run(["unshare", "-n", sys.executable, os.path.abspath(__file__), "--inside",
                           "--tests", args.tests] + scene).returncode


if __name__ == "__main__":
    sys.exit(main())
