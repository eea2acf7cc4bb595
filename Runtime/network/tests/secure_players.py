#!/usr/bin/env python3
"""Secure connections between two players, watched from outside: the client
reaches the server through lossy_relay.py in pass mode, which logs every
datagram as it came, and sends one call whose string is a marker.

    secure_players.py --player P --databuild D --managed M --work W --reference NET_REFERENCE

plain: the server logs the marker's call, and the marker's bits lie in a
datagram from the client (at whatever bit offset the call puts them); the
server's acceptance carries no public key.

sealed (the server calls Network.InitializeSecurity, its secret read from
a key file): the server logs the call the same, the marker lies in no
datagram either way, and the acceptance ends with the public key that
Python's X25519 makes of the key file's secret.

tampered: sealed, with the relay flipping one byte of the client's third
reliable send on channel 0: the server reports "A packet has been tampered
with in transit." once, the connection closes (the server's player leaves,
the client is disconnected) and no later call reaches the server.

keyless: net_reference, whose hand-made request carries no key, is refused
(15) by a sealed server with a report that says so.
"""

import json
import os
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import enet_datagrams  # noqa: E402
import two_players  # noqa: E402

from cryptography.hazmat.primitives import serialization  # noqa: E402
from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey  # noqa: E402

MARKER = "VELTO-SEALED-MARKER-5e1f"
# flag, int, float, string, int[], float[], byte[], Vector3[], Vector3, Quaternion.
ROW = [True, 7, 0x3F800000, MARKER, [], [], b"", [], [0, 0, 0], [0, 0, 0, 0x3F800000]]
TAMPERED = "A packet has been tampered with in transit."
KEYLESS = "it has no public key, and this peer seals its connections"
ACCEPTANCE = 3


def bits(data):
    return "".join("{:08b}".format(byte) for byte in data)


def datagrams(path):
    with open(path, encoding="utf-8") as handle:
        return [(entry["from"], bytes.fromhex(entry["bytes"])) for entry in map(json.loads, handle)]


def acceptances(logged):
    """The data of each acceptance the server sent on channel 0."""
    found = []
    for side, data in logged:
        for number, channel, _, start, length in enet_datagrams.commands(data):
            if side == "server" and number == enet_datagrams.SEND_RELIABLE and channel == 0 and length and \
                    data[start] == ACCEPTANCE:
                found.append(data[start:start + length])
    return found


def run(args, work, data, case):
    """One client behind the relay: (server, client, relay output, datagrams)."""
    extra = {}
    if case != "plain":
        extra["VELTO_NET_SECURE"] = "1"
        extra["VELTO_TRANSPORT_KEY_FILE"] = os.path.join(work, "server.key")
    server = two_players.player(args, work, data, "server", 0, extra, name="server-" + case)
    port = server.listening_port()
    if port is None:
        server.program.kill()
        server.wait()
        raise RuntimeError("the %s server printed no PORT line:\n%s" % (case, server.tail()))
    log = os.path.join(work, case + "-datagrams.jsonl")
    relay = subprocess.Popen([sys.executable, os.path.join(HERE, "lossy_relay.py"), "--pass", "--log", log,
                              "--target", str(port)] + (["--tamper", "3"] if case == "tampered" else []),
                             stdout=subprocess.PIPE, text=True)
    words = relay.stdout.readline().split()
    table = os.path.join(work, "marker.txt")
    client = two_players.player(args, work, data, "client", int(words[1]),
                                {"VELTO_NET_TABLE": table, "VELTO_NET_STAY": "60"}, name="client-" + case)
    codes = (client.wait(), server.wait())
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as end:
        end.sendto(b"end", ("127.0.0.1", int(words[3])))
    said = relay.stdout.read()
    relay.wait(10)
    failures = ["the %s %s ended with %d:\n%s" % (case, role, code, process.tail())
                for role, code, process in (("client", codes[0], client), ("server", codes[1], server)) if code]
    return failures, server, client, said, datagrams(log)


def logged(process, frequency):
    return [w for _, w in two_players.entries(process.lines, frequency)[0]]


def check(args):
    work, data = two_players.build(args, "calls")
    secret = bytes(range(1, 33))
    with open(os.path.join(work, "server.key"), "w", encoding="ascii") as handle:
        handle.write(secret.hex() + "\n")
    public = X25519PrivateKey.from_private_bytes(secret).public_key().public_bytes(
        serialization.Encoding.Raw, serialization.PublicFormat.Raw)
    with open(os.path.join(work, "marker.txt"), "w", encoding="utf-8") as handle:
        handle.write(" ".join(two_players.row_fields(ROW)) + "\n")
    marker = bits(MARKER.encode("utf-8"))
    row = two_players.row_fields(ROW)[3]
    failures = []
    for case in ("plain", "sealed", "tampered"):
        ended, server, client, said, logged_datagrams = run(args, work, data, case)
        if ended:
            failures += ended
            continue
        frequency = two_players.entries(server.lines)[1]
        served, seen = logged(server, frequency), logged(client, frequency)
        reached = [w for w in served if w[0] == "every" and w[4] == row]
        carried = [side for side, datagram in logged_datagrams if marker in bits(datagram)]
        # A datagram the transport sent again under load is the same acceptance.
        accepted = list(dict.fromkeys(acceptances(logged_datagrams)))
        reports = sum(TAMPERED in line for line in server.lines + server.errors)
        if case != "tampered" and (len(reached) != 1 or ["done", "1", "from", "1"] not in served):
            failures.append("%s: the server logged the marker's call %d times and done %s" % (
                case, len(reached), ["done", "1", "from", "1"] in served))
        if case == "plain":
            if "client" not in carried:
                failures.append("plain: the marker lies in none of the client's %d datagrams" % sum(
                    side == "client" for side, _ in logged_datagrams))
            if len(accepted) != 1 or len(accepted[0]) != 23:
                failures.append("plain: the acceptances were %s, one of 23 bytes without a key expected" % [
                    a.hex() for a in accepted])
        else:
            if carried:
                failures.append("%s: the marker lies in %d datagrams (from %s)" % (case, len(carried),
                                                                                   sorted(set(carried))))
            if len(accepted) != 1 or len(accepted[0]) != 55 or accepted[0][23:] != public:
                failures.append("%s: the acceptances were %s; X25519 of the key file gives %s" % (
                    case, [a.hex() for a in accepted], public.hex()))
        if case == "tampered":
            if "TAMPERED" not in said:
                failures.append("tampered: the relay found no reliable send 3 on channel 0 to flip")
            if reports != 1 or ["left", "1"] not in served or not any(w[0] == "disconnected" for w in seen):
                failures.append("tampered: %d reports of %r, the server's player left %s, the client "
                                "disconnected %s:\n%s" % (reports, TAMPERED, ["left", "1"] in served,
                                                         any(w[0] == "disconnected" for w in seen), server.tail()))
            if any(w[0] == "done" for w in served):
                failures.append("tampered: a call after the flipped packet reached the server")
        elif reports:
            failures.append("%s: the server reported %r" % (case, TAMPERED))
    failures += keyless(args, work, data)
    return failures


def keyless(args, work, data):
    server = two_players.player(args, work, data, "server", 0, {"VELTO_NET_SECURE": "1"}, name="server-keyless")
    port = server.listening_port()
    if port is None:
        server.program.kill()
        server.wait()
        return ["keyless: the server printed no PORT line:\n" + server.tail()]
    reference = subprocess.run([args.reference, "--call", str(port)], capture_output=True, text=True, timeout=60)
    end = time.monotonic() + 20
    while time.monotonic() < end and not any(KEYLESS in line for line in server.lines + server.errors):
        time.sleep(0.05)
    server.program.kill()
    server.wait()
    failures = []
    if not any(KEYLESS in line for line in server.lines + server.errors):
        failures.append("keyless: the server did not report the keyless request:\n" + server.tail())
    events = [json.loads(line) for line in reference.stdout.splitlines() if line.startswith("{")]
    if {"event": "refused", "reason": 15} not in events or any(w[:2] == ["call", "Logged"]
                                                                 for w in logged(server, None)):
        failures.append("keyless: the reference was not refused with 15, or its call reached the server:\n%s" %
                        reference.stdout)
    return failures


def main():
    parser = two_players.player_parser()
    parser.add_argument("--reference", required=True)
    args = parser.parse_args()
    args.work = os.path.join(args.work, "sealed")
    failures = check(args)
    return two_players.report(failures)


if __name__ == "__main__":
    sys.exit(main())
