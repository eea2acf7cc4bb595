#!/usr/bin/env python3
"""Networking's two-player scenes through proxy_standin, and the proxy's
answers to a server, held against the relay's layouts.

    proxy_session.py --player P --databuild D --managed M --work W --standin PROXY_STANDIN
                     --scene session | calls | objects | answers

session, calls, objects: the scenes of two_players.py, every player going
through the proxy that the services file names (VELTO_NETWORK_SERVICES, no
address set by the scripts), with the same oracles. The captures are read
as the players' own messages: a 135 a server received is the message it
relays from the address it names, a 134 a server sent the message for the
client it names; the handshake is the client's 132 (proxy version 1, the
server named by the proxy's address and the relay port, no password, no
NAT, version 1), the proxy's relayed 131 (proxy version 1, then version 1)
and the server's 129 as two_players.py checks it. The stand-in's log is
decoded by the layouts alone: the server's 136 (version 1) answered with 136,
version 1 and the first port of --ports; each 132 followed by a 135 to the
server with the client's address and 131, 1, 1; each 133 (target: the
server by its relay port or the proxy it goes through, message) by a 135 to
the server with the client's address and the same message; each
134 (client, message) by that message to that client; a client's leaving by
a 135 with its address and 19. Time stamps inside are compared apart, since
the proxy moves them between clocks: within 5 ms.

answers: "OnServerInitialized" with -2 and the proxy's address, relay port
and GUID (player -2 as the server answers for it; the stand-in logs its
GUID) from a proxy that has a port; with -1 from one that has none; a client
with the wrong proxy password gets 23, a server with it too.
"""

import json
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "standins"))
import bitstream_oracle  # noqa: E402
import protocol_oracle  # noqa: E402
import two_players  # noqa: E402
from standin_process import Standin  # noqa: E402

RELAY_PORT = 41234
PASSWORD = "hills"
PROXY_INIT, CLIENT_WRAPPER, SERVER_WRAPPER, RELAYED, SERVER_INIT = 132, 133, 134, 135, 136
INIT_REQUEST, TIMESTAMP, RPC, DISCONNECTED = 131, 27, 11, 19
CLOCK_SLACK_MS = 5


def address(data):
    """A system address on the wire: the IPv4 bytes inverted, the port big-endian."""
    return "%d.%d.%d.%d:%d" % (tuple(255 - b for b in data[:4]) + struct.unpack(">H", data[4:6]))


def untimed(message):
    """(the message without its time, the time or None): a state's time is bytes 1-8, a call's
    follows its name and a flag bit."""
    if message[:1] == bytes([TIMESTAMP]) and len(message) >= 9:
        return message[:1] + message[9:], struct.unpack(">Q", message[1:9])[0]
    if message[:1] == bytes([RPC]):
        bits = bitstream_oracle.Bits(message)
        bits.take(8)
        length = bits.take(16)
        name = bits.take_bytes(length or 0)
        timed = bits.take(1)
        if name is None or timed is None:
            return message, None
        time = bits.take(64) if timed else None
        rest = bitstream_oracle.Bits()
        rest.bits = bits.bits[:8 + 16 + 8 * length + 1] + bits.bits[bits.pos:]
        return rest.to_bytes(), time
    return message, None


def same_message(sent, relayed):
    (body, time), (other, other_time) = untimed(sent), untimed(relayed)
    if body != other or (time is None) != (other_time is None):
        return False
    return time is None or abs(time - other_time) <= CLOCK_SLACK_MS


def decode_proxy_init(data):
    """132's fields by its layout, or None when the bytes do not hold exactly them."""
    bits = bitstream_oracle.Bits(data)
    if bits.take(8) != PROXY_INIT:
        return None
    proxy_version = bits.take(32)
    named = bits.take_bytes(6)
    password = None
    if bits.take(1):
        length = bits.take(32)
        password = bits.take_bytes(length or 0)
    nat = bits.take(1)
    version = bits.take(32)
    if version is None or bits.left() >= 8 or any(bits.bits[bits.pos:]):
        return None
    return {"proxy": proxy_version, "server": address(named), "password": password, "nat": nat, "version": version}


def check_standin_log(log, ports, proxy_port):
    """The stand-in's log by the layouts: every message it took, then what it sent for it. A client's
    133 names its server: by the relay port until it joined, then as the proxy it reaches it through."""
    failures = []
    counts = {}
    servers = {}
    gone = set()
    for index, entry in enumerate(log):
        if "from" not in entry:
            continue
        data = bytes.fromhex(entry["bytes"])
        then = log[index + 1] if index + 1 < len(log) and "to" in log[index + 1] else None
        sent = bytes.fromhex(then["bytes"]) if then else b""
        kind = entry["event"]
        counts[kind] = counts.get(kind, 0) + 1
        if kind == "server init":
            want = bytes([SERVER_INIT]) + struct.pack(">iH", 1, ports[0] if ports else 0)
            if data != bytes([SERVER_INIT]) + struct.pack(">i", 1) or sent != want or then["to"] != entry["from"]:
                failures.append("the server's 136 %s was answered with %s to %s, not %s" % (
                    data.hex(), sent.hex(), then and then["to"], want.hex()))
            servers[ports[0] if ports else 0] = entry["from"]
        elif kind == "client init":
            fields = decode_proxy_init(data)
            port = int(fields["server"].split(":")[1]) if fields else None
            want = bytes([RELAYED]) + bytes(255 - int(b) for b in entry["from"].split(":")[0].split(".")) + \
                struct.pack(">H", int(entry["from"].split(":")[1])) + bytes([INIT_REQUEST]) + struct.pack(">ii", 1, 1)
            if not fields or fields["proxy"] != 1 or fields["version"] != 1 or fields["nat"] != 0 or \
                    port not in servers or sent != want or then["to"] != servers[port]:
                failures.append("the client's 132 %s (%s) was relayed as %s to %s, not %s to the server" % (
                    data.hex(), fields, sent.hex(), then and then["to"], want.hex()))
        elif kind == "from client":
            named = {"127.0.0.1:%d" % port for port in ports + [proxy_port]}
            if address(data[1:7]) not in named:
                failures.append("the client's 133 %s names %s, none of %s" % (data.hex()[:80], address(data[1:7]),
                                                                         sorted(named)))
            if len(sent) < 7 or sent[0] != RELAYED or address(sent[1:7]) != entry["from"] or \
                    not same_message(data[7:], sent[7:]) or then["to"] not in servers.values():
                failures.append("the client's 133 %s was relayed as %s to %s" % (
                    data.hex()[:80], sent.hex()[:80], then and then["to"]))
        elif kind == "from server":
            if address(data[1:7]) in gone and not then:
                # Sent before the server heard the client leave: the proxy has no one to give it to.
                counts["to a client gone"] = counts.get("to a client gone", 0) + 1
                continue
            if not then or then["to"] != address(data[1:7]) or not same_message(data[7:], sent) or \
                    entry["from"] not in servers.values():
                failures.append("the server's 134 %s reached %s as %s" % (
                    data.hex()[:80], then and then["to"], sent.hex()[:80]))
            inner = "state to client" if data[7] == TIMESTAMP else "call to client" if data[7] == RPC else None
            if inner:
                counts[inner] = counts.get(inner, 0) + 1
        elif kind == "left":
            gone.add(entry["from"])
        if kind == "left" and then:
            if sent[0] != RELAYED or address(sent[1:7]) != entry["from"] or sent[7:] != bytes([DISCONNECTED]):
                failures.append("a client's leaving was relayed as %s" % sent.hex())
            counts["left relayed"] = counts.get("left relayed", 0) + 1
    return failures, counts


def unwrap(packet):
    """A captured packet as the player's own message: a received 135 from the relayed sender, a sent
    133 or 134 to its target."""
    data = bytes.fromhex(packet["bytes"])
    if len(data) > 7 and ((packet["direction"] == "received" and data[0] == RELAYED) or
                          (packet["direction"] == "sent" and data[0] in (CLIENT_WRAPPER, SERVER_WRAPPER))):
        return dict(packet, peer=address(data[1:7]), bytes=data[7:].hex(), wrapped=data[0])
    return packet


def load_unwrapped(path, load=protocol_oracle.load_capture):
    return [unwrap(packet) for packet in load(path)]


def check_proxied_handshake(packets, clients, minimum=protocol_oracle.MINIMUM, check=protocol_oracle.check_handshake):
    """Each client's 132 and the server's relayed 131 by their layouts; the server's 129 answers as
    a direct session's."""
    failures = []
    requests = [decode_proxy_init(bytes.fromhex(p["bytes"])) for p in packets
                if p["direction"] == "sent" and p["bytes"].startswith("84")]
    want = {"proxy": 1, "server": "127.0.0.1:%d" % RELAY_PORT, "password": None, "nat": 0, "version": 1}
    if requests != [want] * clients:
        failures.append("the clients' 132 requests are %s, not %d of %s" % (requests, clients, want))
    relayed = [bytes.fromhex(p["bytes"]) for p in packets
               if p["direction"] == "received" and p.get("wrapped") == RELAYED and p["bytes"].startswith("83")]
    if relayed != [bytes([INIT_REQUEST]) + struct.pack(">ii", 1, 1)] * clients:
        failures.append("the server's relayed requests are %s, not %d of 131, 1, 1" % ([r.hex() for r in relayed],
                                                                                     clients))
    # The answers, held by the direct session's rules once each relayed request stands as a direct one.
    direct = [dict(p, direction="sent", bytes="8300000001") for p in packets
              if p["direction"] == "received" and p.get("wrapped") == RELAYED and p["bytes"].startswith("83")]
    answers = [p for p in packets if p["direction"] == "sent" and p.get("wrapped") == SERVER_WRAPPER]
    return failures + check(direct + answers, clients, minimum)


def services_file(work, port):
    path = os.path.join(work, "services.json")
    with open(path, "w", encoding="utf-8") as handle:
        json.dump({"proxy": "127.0.0.1:%d" % port}, handle)
    return path


def start_proxy(args, name, options):
    os.makedirs(args.work, exist_ok=True)
    proxy = Standin(args.standin, args.work, name, options)
    os.environ["VELTO_NETWORK_SERVICES"] = services_file(args.work, proxy.port)
    os.environ["VELTO_NET_PROXY"] = "1"
    return proxy


def scene(args):
    proxy = start_proxy(args, "proxy-" + args.scene, ["--ports", "%d,%d" % (RELAY_PORT, RELAY_PORT + 1)])
    protocol_oracle.load_capture = load_unwrapped
    protocol_oracle.check_handshake = check_proxied_handshake
    run = {"session": two_players.session, "calls": two_players.every_argument, "objects": two_players.objects}
    failures = run[args.scene](args)
    log = proxy.stop()
    found, counts = check_standin_log(log, [RELAY_PORT, RELAY_PORT + 1], proxy.port)
    failures += found
    # What each scene sends through the proxy: the session's states go one way, calls go both.
    clients = 2 if args.scene == "objects" else 1
    wanted = {"server init": 1, "client init": clients, "left relayed": clients,
              "state to client" if args.scene == "session" else "call to client": 1}
    if args.scene != "session":
        wanted["from client"] = 1
    for kind, least in wanted.items():
        if counts.get(kind, 0) < least:
            failures.append("the proxy's log holds %d %s messages, fewer than %d" % (counts.get(kind, 0), kind, least))
    return failures


def answers(args):
    failures = []
    work, data = two_players.build(args, "calls")

    def serve(name, extra=None):
        server = two_players.player(args, work, data, "server", 0, extra, name)
        port = server.listening_port()
        lines = [w for _, w in two_players.entries(server.lines)[0]]
        return server, port, lines

    # No port left: -1, and the scene's server quits.
    proxy = start_proxy(args, "proxy-none", [])
    server, port, lines = serve("server-none")
    server.wait()
    proxy.stop()
    if port != 0 or not any(w[:2] == ["initialized", "-1"] for w in lines):
        failures.append("a proxy without ports gave %s and port %s, not -1:\n%s" % (
            [w for w in lines if w[0] == "initialized"], port, server.tail()))

    # A port, behind a password: -2 with the proxy's address and the relay port.
    proxy = start_proxy(args, "proxy-password", ["--ports", str(RELAY_PORT), "--password", PASSWORD])
    server, port, lines = serve("server-password", {"VELTO_NET_PROXY_PASSWORD": PASSWORD})
    initialized = [w for w in lines if w[0] == "initialized"]
    # The wrong password, from a client and from another server.
    for role, name in (("client", "client-wrong"), ("server", "server-wrong")):
        other = two_players.player(args, work, data, role, RELAY_PORT if role == "client" else 0,
                                   {"VELTO_NET_PROXY_PASSWORD": "valley"}, name)
        other.wait()
        said = [w for _, w in two_players.entries(other.lines)[0]]
        if ["failed", "InvalidPassword"] not in said or not any(
                "The proxy server is using a password and has refused our connection" in line
                for line in other.lines + other.errors):
            failures.append("a %s with the wrong proxy password logged %s:\n%s" % (role, said, other.tail()))
    server.program.kill()
    server.wait()
    log = proxy.stop()
    guid = next((e["guid"] for e in log if e["event"] == "guid"), None)
    if port != RELAY_PORT or initialized != [["initialized", "-2", "127.0.0.1", str(RELAY_PORT), guid]]:
        failures.append("a proxy with port %d and GUID %s gave %s, not -2 127.0.0.1 %d and its GUID:\n%s" % (
            RELAY_PORT, guid, initialized, RELAY_PORT, server.tail()))
    if [e["event"] for e in log if e["event"] in ("client init", "server init")] != ["server init"]:
        failures.append("a peer with the wrong password reached the proxy: %s" % log)
    return failures


def main():
    parser = two_players.player_parser()
    parser.add_argument("--standin", required=True)
    parser.add_argument("--scene", required=True, choices=("session", "calls", "objects", "answers"))
    args = parser.parse_args()
    args.relay = False
    args.work = os.path.join(args.work, args.scene)
    failures = answers(args) if args.scene == "answers" else scene(args)
    return two_players.report(failures)


if __name__ == "__main__":
    sys.exit(main())
