#!/usr/bin/env python3
"""Two players on loopback, each its own process on the real clock, over a
scene of scenes/ built by the data builder; their logs and packet captures
held against what the protocol promises.

    two_players.py --player P --databuild D --managed M --work W
                   (--scene session | --scene calls --reference NET_REFERENCE)

session: a server player and a client player. Every pose the client logs
for a cube equals a pose the server logged for it, in the server's order,
and no older than one send interval, the frames around it and the round
trip (both processes log the same monotonic clock); the script's states
likewise. The server's capture, decoded by protocol_oracle.py: the client's
request and the server's answer, each view's full state before its deltas,
the still cube's one full state and no delta, and every state's values
among the poses the server logged.

session --relay: the same with the client behind lossy_relay.py, which
drops a fifth of the datagrams, doubles some and holds each up to 30 ms:
the client's poses and states are still the server's, in order, and the
unreliable cube's an increasing subsequence of them (no lag bound there).

calls: a server player and net_reference, which sends one call laid out by
hand; the server's script logs its arguments, its sender and a time stamp
between the send and the receipt.
"""

import argparse
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "scenes")
sys.path.insert(0, HERE)
import protocol_oracle  # noqa: E402

SEND_RATE = 20
# The server's minimum of allocatable view IDs: one past two batches of 50.
MINIMUM = 101
# Generous under load: the lag bound adds this to the frames it measures.
SLACK = 0.05
LOG = re.compile(r"net: (\d+) (.*)$")


def build(args, scene):
    work = os.path.join(args.work, scene)
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "source")
    shutil.copytree(os.path.join(SCENES, scene), source)
    for name in os.listdir(os.path.join(SCENES, "common")):
        shutil.copy(os.path.join(SCENES, "common", name), os.path.join(source, "Scripts"))
    data = os.path.join(work, "Data")
    shutil.copytree(args.managed, os.path.join(data, "Managed"))
    built = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=300)
    if built.returncode != 0:
        raise RuntimeError("the data builder refused %s:\n%s%s" % (scene, built.stdout, built.stderr))
    return work, data


class Process:
    """A program whose output lines are read as they come: its standard
    output, which its log lines go to, apart from its standard error, whose
    writes would otherwise land inside a line of the other."""

    def __init__(self, command, env):
        self.lines = []
        self.errors = []
        self.port = threading.Event()
        self.program = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=dict(os.environ, **env))
        self.readers = [threading.Thread(target=self.read), threading.Thread(target=self.read_errors)]
        for reader in self.readers:
            reader.start()

    def read(self):
        for raw in self.program.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            self.lines.append(line)
            if re.search(r"\bPORT \d+$", line):
                self.port.set()
        self.port.set()

    def read_errors(self):
        for raw in self.program.stderr:
            self.errors.append(raw.decode("utf-8", "replace").rstrip("\n"))

    def tail(self):
        return "\n".join(self.lines[-30:] + self.errors[-30:])

    def listening_port(self):
        self.port.wait(60)
        for line in self.lines:
            found = re.search(r"\bPORT (\d+)$", line)
            if found:
                return int(found.group(1))
        return None

    def wait(self, timeout=60):
        try:
            code = self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            self.program.kill()
            code = self.program.wait()
        for reader in self.readers:
            reader.join()
        return code


def player(args, work, data, role, port, extra=None):
    env = {"VELTO_NET_ROLE": role, "VELTO_NET_PORT": str(port), "VELTO_NET_MINIMUM": str(MINIMUM),
           "VELTO_SANDBOX_ROOT": os.path.join(work, role),
           "VELTO_TRANSPORT_CAPTURE": os.path.join(work, role + ".jsonl")}
    env.update(extra or {})
    return Process([args.player, "-datafolder", data, "-headless", "-realclock", "-frames", "1500"], env)


def entries(lines, frequency=None):
    """(seconds, words) of every "net:" line; the clock's frequency from its first."""
    found = []
    for line in lines:
        match = LOG.search(line)
        if match:
            found.append((int(match.group(1)), match.group(2).split(" ")))
    if frequency is None:
        frequency = next(int(words[1]) for _, words in found if words[0] == "clock")
    return [(ticks / frequency, words) for ticks, words in found], frequency


def frame_after(frames, time):
    """The length of the frame that holds time."""
    later = [t for t in frames if t > time]
    earlier = [t for t in frames if t <= time]
    return (later[0] if later else time) - (earlier[-1] if earlier else time)


def check_samples(name, server, client, server_frames, client_frames, round_trip, failures):
    """server, client: [(seconds, value)]. Each client value is a server value, in order, within the lag
    (none when round_trip is None). Returns how many of the server's samples the client's matched; None
    after a failure."""
    matched = 0
    last = -1
    interval = 1.0 / SEND_RATE
    for time, value in client:
        candidates = [i for i, (t, v) in enumerate(server) if v == value and t <= time]
        if not candidates:
            failures.append("%s: the client's %s at %.3f s is no earlier pose of the server's" % (name, value, time))
            return
        index = candidates[-1]
        if index < last:
            failures.append("%s: the client's %s at %.3f s goes back to an older pose" % (name, value, time))
            return
        # The latest server time that still held the value: the server logs one a frame.
        held_until = server[index][0]
        lag = time - held_until
        allowed = (interval + frame_after(server_frames, held_until) + 2 * frame_after(client_frames, time) +
                   (round_trip or 0.0) + SLACK)
        if round_trip is not None and lag > allowed:
            failures.append("%s: the client's %s at %.3f s is %.3f s old, more than %.3f s" %
                            (name, value, time, lag, allowed))
            return
        matched += index != last
        last = index
    return matched


def start_server(args, scene, extra=None):
    """(work, Data, the server, its port); the port is None, and the server
    ended, when it printed none."""
    work, data = build(args, scene)
    server = player(args, work, data, "server", 0, extra)
    port = server.listening_port()
    if port is None:
        server.program.kill()
        server.wait()
    return work, data, server, port


def start_relay(port):
    """lossy_relay.py in front of the port: (the relay, the port it listens on, its control port)."""
    relay = subprocess.Popen([sys.executable, os.path.join(HERE, "lossy_relay.py"), "--seed", "3", "--target",
                              str(port)], stdout=subprocess.PIPE, text=True)
    words = relay.stdout.readline().split()
    return relay, int(words[1]), int(words[3])


def stop_relay(relay, control):
    """Ends the relay: (forwarded, dropped, doubled)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as end:
        end.sendto(b"end", ("127.0.0.1", control))
    words = relay.stdout.readline().split()
    relay.wait(10)
    return int(words[1]), int(words[3]), int(words[5])


def session(args):
    # Behind the relay a lost notice shows as a time-out: a short one ends the server soon.
    extra = {"VELTO_TRANSPORT_TIMEOUT_MS": "3000"} if args.relay else {}
    work, data, server, port = start_server(args, "session", extra)
    if port is None:
        return ["the server printed no PORT line:\n" + server.tail()]
    relay = None
    if args.relay:
        relay, port, control = start_relay(port)
    client = player(args, work, data, "client", port, extra)
    failures = []
    for process, role in ((client, "client"), (server, "server")):
        if process.wait() != 0:
            failures.append("the %s ended with %d:\n%s" % (role, process.program.returncode,
                                                          process.tail()))
    if relay is not None:
        forwarded, dropped, doubled = stop_relay(relay, control)
        if dropped < forwarded // 10 or doubled == 0:
            failures.append("the relay forwarded %d datagrams, dropped %d and doubled %d: not a lossy link" %
                            (forwarded, dropped, doubled))
    if failures:
        return failures
    served, frequency = entries(server.lines)
    seen, _ = entries(client.lines, frequency)
    words = {role: [w for _, w in log] for role, log in (("server", served), ("client", seen))}
    if ["connected", "as", "1"] not in words["client"] or ["left", "1"] not in words["server"]:
        return ["the client did not join as player 1 and leave:\n" + client.tail()]
    pings = [w for w in words["client"] if w[0] == "ping"]
    round_trip = max(0, int(pings[0][1])) / 1000.0 if pings else 0.0
    if args.relay:
        round_trip = None
    connected = next(t for t, w in seen if w[:2] == ["connected", "as"])
    server_frames = [t for t, w in served if w[0] == "frame"]
    client_frames = [t for t, w in seen if w[0] == "frame"]

    logged = {}
    for cube in ("Cube_Moving_Reliable", "Cube_Moving_Unreliable", "Cube_Still"):
        poses = [(t, tuple(w[2:4])) for t, w in served if w[:2] == ["pose", cube]]
        samples = [(t, tuple(w[2:4])) for t, w in seen if w[:2] == ["pose", cube] and t > connected]
        logged[cube] = poses
        distinct = check_samples(cube, poses, samples, server_frames, client_frames, round_trip, failures)
        wanted = 1 if cube == "Cube_Still" else 5 if args.relay else 10
        if distinct is not None and distinct < wanted:
            failures.append("%s: the client saw %d of the server's poses, fewer than %d" % (cube, distinct, wanted))
    wrote = [(t, w[2]) for t, w in served if w[:2] == ["state", "wrote"]]
    read = [(t, w[2]) for t, w in seen if w[:2] == ["state", "read"]]
    distinct = check_samples("EveryKind", wrote, read, server_frames, client_frames, round_trip, failures)
    if distinct is not None and distinct < 10:
        failures.append("EveryKind: the client read %d of the server's states, fewer than 10" % distinct)

    packets = protocol_oracle.load_capture(os.path.join(work, "server.jsonl"))
    requests = protocol_oracle.load_capture(os.path.join(work, "client.jsonl"))
    failures += protocol_oracle.check_handshake(packets + requests, clients=1, minimum=MINIMUM)
    views = {1: "Cube_Moving_Reliable", 2: "Cube_Moving_Unreliable", 3: "Cube_Still"}
    modes = {1: 1, 2: 2, 3: 1}
    states = protocol_oracle.decode_transform_states(packets, modes)
    for view, cube in views.items():
        kinds = [kind for kind, _ in states.get(view, [])]
        if not kinds or kinds[0] != 128 or 128 in kinds[1:]:
            failures.append("view %d (%s) sent %s: one full state first, then deltas" % (view, cube, kinds[:8]))
        if cube == "Cube_Still" and kinds != [128]:
            failures.append("the still cube sent %d states after its full one" % (len(kinds) - 1))
        poses = set(pose for _, pose in logged[cube])
        for kind, values in states.get(view, []):
            pose = (",".join(values[0:3]), ",".join(values[3:7]))
            if pose not in poses:
                failures.append("view %d sent %s, which the server never logged for %s" % (view, pose, cube))
                break
    return failures


def calls(args):
    _, _, server, port = start_server(args, "calls")
    if port is None:
        return ["the server printed no PORT line:\n" + server.tail()]
    reference = subprocess.run([args.reference, "--call", str(port)], capture_output=True, text=True, timeout=60)
    failures = []
    if server.wait() != 0 or reference.returncode != 0:
        return ["the server ended with %s, the reference with %d:\n%s\n%s" % (
            server.program.returncode, reference.returncode, server.tail(), reference.stdout)]
    served, _ = entries(server.lines)
    called = [w for _, w in served if w[:2] == ["call", "Logged"]]
    # The reference's arguments: -40302, 2.5, "héllo", (1, -2, 0.5), from player 1, to scene view 1.
    want = ["call", "Logged", "-40302", "40200000", "h\u00e9llo", "3F800000,C0000000,3F000000", "from", "1"]
    if len(called) != 1 or called[0][:8] != want:
        return ["the script logged %s, the hand-built call gives %s:\n%s" % (called, want, "\n".join(server.lines))]
    line = " ".join(called[0])
    stamp, now = float(called[0][9]), float(called[0][11])
    sent = [json.loads(text) for text in reference.stdout.splitlines() if text.startswith("{")]
    sent = [event["monotonicMs"] / 1000.0 for event in sent if event["event"] == "called"]
    # The time stamp, rewritten into the server's clock, lies between the
    # send (the reference's monotonic clock, the server's network time) and
    # the call's run, within the clocks' whole milliseconds.
    if len(sent) != 1 or not sent[0] - 0.002 <= stamp <= now + 0.002:
        failures.append("the call's time stamp %.4f s is not between its send at %s s and its receipt at %.4f s" %
                        (stamp, sent, now))
    if not line.endswith("view SceneID: 1 Level Prefix: 0"):
        failures.append("the call reached %s, not scene view 1" % line)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--player", required=True)
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--managed", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--scene", required=True, choices=("session", "calls"))
    parser.add_argument("--reference")
    parser.add_argument("--relay", action="store_true")
    args = parser.parse_args()
    if args.relay:
        # A folder of its own, so that both sessions may run at once.
        args.work = os.path.join(args.work, "relay")
    failures = session(args) if args.scene == "session" else calls(args)
    for failure in failures:
        print(failure)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
