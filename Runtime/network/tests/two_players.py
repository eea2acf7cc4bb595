#!/usr/bin/env python3
"""Two players on loopback, each its own process on the real clock, over a
scene of scenes/ built by the data builder; their logs and packet captures
held against what the protocol promises.

    two_players.py --player P --databuild D --managed M --work W
                   (--scene session | --scene calls --reference NET_REFERENCE)

session: a server player and a client player. Every pose the client logs
for a cube equals a pose the server logged for it, in the server's order,
and no older than one send interval, the frames around it and the round
trip (both processes log the same monotonic clock); the script's states,
a body's pose and a two-state animation's states likewise; strikers
destroy their own object, another view's, their view and a mesh from inside
the first serialization of the state, the server's as it writes and the
client's as it reads, and both go on. The server's capture, decoded by protocol_oracle.py: the client's
request and the server's answer, each view's full state before its deltas,
the still cube's one full state and no delta, and every state's values
among the poses the server logged (a value a delta left out within the
sender's tolerance of it).

--secure: the server seals its connections; every check holds the same.

session --relay: the same with the client behind lossy_relay.py, which
drops a fifth of the datagrams, doubles some and holds each up to 30 ms:
the client's poses and states are still the server's, in order, and the
unreliable cube's an increasing subsequence of them (no lag bound there).

calls: a server player and net_reference, which sends one call laid out by
hand; the server's script logs its arguments, its sender and a time stamp
between the send and the receipt.

callbacks: a server and four clients, each running a plan of steps, log
every connection message they receive. The messages equal, in order, those
the connection-events table derives from the kit's events in each player's
capture (and the plan's own disconnect, the unanswered pings of two dead
addresses), and each event is the one its situation gives: a taken port
-2, a wrong password 23, a full server 18, a closed port 15 after about 6 s,
two dead addresses -5 once after 5 s, Disconnect 19, a killed server 20.
The master server's messages come likewise from the captures' packets of a
master stand-in (--standin): the server's registration 3; a client's list
4, the stand-in closing that connection 19, a master server on a closed
port 15. Inside each of those messages strikers destroy their own object,
another receiver of the message, a network view and a mesh: each is gone
and the player goes on. No password is ever logged.

calls (without a reference): a server player and a client player. The
client's calls that the declarations refuse are refused with their reports
and never reach the server; then each row of a table of every argument
kind (NaN bits, -0.0, denormals, integer extremes, empty arrays, a 4,095-byte
string of multibyte characters, a longer one cut at a character boundary)
reaches the server byte for byte, from player 1, and comes back to the
client from the server the same.

objects: a server and clients A and B, B joining once A has instantiated
and buffered its calls. Every peer logs each piece of a network-instantiated
Trio it holds with the view ID, pose and owner that the allocation rules
give (the server's IDs from 1, A's from its first batch; a client sees
another client's view as the server's); B and A receive the buffer left
after the removals by group, view and player, in order, before the server's
welcome; A's destroy reaches the server and B and is never sent back to A;
once A left, the server's destruction of A's objects leaves the server's
Trio alone on the server and on B; the unlisted Stray is refused.
"""

import argparse
import bisect
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "scenes")
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "standins"))
import bitstream_oracle  # noqa: E402
import protocol_oracle  # noqa: E402
from standin_process import Standin  # noqa: E402

SEND_RATE = 20
# What the session's strikers destroy inside a state's serialization.
SERIAL_STRIKE_TARGETS = ("own-object", "another-view", "network-view", "mesh")
# The server's minimum of allocatable view IDs: one past two batches of 50.
MINIMUM = 101
# Generous under load: the lag bound adds this to the frames it measures.
SLACK = 0.05
# What a clock exchange's round trip on a loaded machine may add to the
# estimate of the other clock (half the trip).
CLOCK_EXCHANGE_SLACK = 0.01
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

    def wait_for(self, words, timeout=60, count=1):
        """Whether count "net:" lines led by these words come before the program ends or the timeout."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if sum(w[:len(words)] == words for _, w in entries(self.lines, 1)[0]) >= count:
                return True
            if self.program.poll() is not None:
                return False
            time.sleep(0.02)
        return False

    def wait(self, timeout=60):
        try:
            code = self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            self.program.kill()
            code = self.program.wait()
        for reader in self.readers:
            reader.join()
        return code


def player(args, work, data, role, port, extra=None, name=None):
    """name: the player's sandbox and capture (the role's by default)."""
    name = name or role
    env = {"VELTO_NET_ROLE": role, "VELTO_NET_PORT": str(port), "VELTO_NET_MINIMUM": str(MINIMUM),
           "VELTO_SANDBOX_ROOT": os.path.join(work, name),
           "VELTO_TRANSPORT_CAPTURE": os.path.join(work, name + ".jsonl")}
    if role == "server" and getattr(args, "secure", False):
        env["VELTO_NET_SECURE"] = "1"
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


def held_frame(frames, time):
    """How long a value the server logged at time may still have been held: a value logged before its
    frame's own line (the cube's pose is) stays through the next frame, which is the long one when the
    client joined in it."""
    later = [t for t in frames if t > time]
    return max(frame_after(frames, time), frame_after(frames, later[0]) if later else 0.0)


def check_samples(name, server, client, server_frames, client_frames, round_trip, failures, near=None):
    """server, client: [(seconds, value)]. Each client value is a server value, in order, within the lag
    (none when round_trip is None); one that equals none may be near(server value, client value) to one.
    Returns how many of the server's samples the client's matched; None after a failure."""
    matched = 0
    last = -1
    interval = 1.0 / SEND_RATE
    # A value the server logged at t it held from the start of that frame: the
    # frame's send can reach the client, and be logged there, before the
    # server's own line for it is written.
    starts = [server_frames[k - 1] if k else t for t, _ in server
              for k in (bisect.bisect_right(server_frames, t),)]
    for time, value in client:
        candidates = [i for i, (t, v) in enumerate(server) if v == value and starts[i] <= time]
        if not candidates and near:
            candidates = [i for i, (t, v) in enumerate(server) if starts[i] <= time and near(v, value)]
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
        allowed = (interval + held_frame(server_frames, held_until) + 2 * frame_after(client_frames, time) +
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


def session(args, joining=None):
    """joining: how the client finds the server otherwise than by its port (nat_session.py): its
    server_env, and its client_env(server) once the server runs (None: the server cannot be joined)."""
    # Behind the relay a lost notice shows as a time-out: a short one ends the server soon. It
    # must still outlast four sends of one reliable command (at 0, 0.5, 1.5 and 3.5 s as the
    # transport backs off): the relay can drop a command, and the server then refuses its resend
    # when it overtakes the acknowledgement that completes the connection, so a time-out of 3 s
    # that allowed three sends left a client unconnected.
    extra = {"VELTO_TRANSPORT_TIMEOUT_MS": "6000"} if args.relay else {}
    work, data, server, port = start_server(args, "session", dict(extra, **(joining.server_env if joining else {})))
    if port is None:
        return ["the server printed no PORT line:\n" + server.tail()]
    relay = None
    if args.relay:
        relay, port, control = start_relay(port)
    found = joining.client_env(server) if joining else {}
    if found is None:
        server.program.kill()
        server.wait()
        return ["the server could not be joined: %s\n%s" % (joining.why, server.tail())]
    client = player(args, work, data, "client", port, dict(extra, **found))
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

    # Behind the relay a reliable command lost two or three times in a row holds every reliable stream
    # for the transport's doubling resends (over a second on a loaded machine) and then lets out its
    # queue in one frame: of a session of a few seconds the client takes some values, not all.
    flowing = 5 if args.relay else 10
    logged = {}
    for cube in ("Cube_Moving_Reliable", "Cube_Moving_Unreliable", "Cube_Still"):
        poses = [(t, tuple(w[2:4])) for t, w in served if w[:2] == ["pose", cube]]
        samples = [(t, tuple(w[2:4])) for t, w in seen if w[:2] == ["pose", cube] and t > connected]
        logged[cube] = poses
        distinct = check_samples(cube, poses, samples, server_frames, client_frames, round_trip, failures,
                                 near=pose_within_sent_tolerances)
        wanted = 1 if cube == "Cube_Still" else flowing
        if distinct is not None and distinct < wanted:
            failures.append("%s: the client saw %d of the server's poses, fewer than %d" % (cube, distinct, wanted))
    # The body's pose and the animation's two states, as each side holds them after the network's pass.
    # A delta leaves out a value that moved less than its tolerance, so each value is a series of its
    # own: the body's position, the states' enabled flags, weights and times. A body's rotation comes
    # back out of the physics engine's matrix on the client: each within 1e-5 of one the server held,
    # or of its negation (the same rotation).
    for kind, fields, wanted in (("body", [("position", 1, 0)], flowing),
                                 ("anim", [(n, 1 + s, f) for s, state in enumerate(("Up", "Side"))
                                           for f, n in enumerate((state + ".enabled", state + ".weight",
                                                                  state + ".time"))], 2)):
        start = next((w for _, w in seen if w[0] == kind), None)
        for name, column, part in fields:
            held = [(t, w[column].split(",")[part] if kind == "anim" else w[column]) for t, w in served
                    if w[0] == kind]
            taken = [(t, w[column].split(",")[part] if kind == "anim" else w[column]) for t, w in seen
                     if w[0] == kind and t > connected]
            # The client holds its own start until the first state arrives.
            first = start[column].split(",")[part] if kind == "anim" else start[column]
            while taken and taken[0][1] == first and not any(v == first and t <= taken[0][0] for t, v in held):
                taken.pop(0)
            # A value the server moves by less than the tolerance stays on the client past the lag.
            lag = round_trip if kind == "body" else None
            distinct = check_samples("%s %s" % (kind, name), held, taken, server_frames, client_frames, lag, failures)
            if distinct is not None and distinct < wanted:
                failures.append("%s %s: the client took %d of the server's values, fewer than %d" % (
                    kind, name, distinct, wanted))
    turns = [(t, w[2]) for t, w in served if w[0] == "body"]
    for time_, w in seen:
        if w[0] == "body" and time_ > connected and not any(
                within(w[2], turn, 1e-5) or within(w[2], negated(turn), 1e-5) for t, turn in turns if t <= time_):
            failures.append("body: the client's rotation %s at %.3f s is none the server held" % (w[2], time_))
            break
    wrote = [(t, w[2]) for t, w in served if w[:2] == ["state", "wrote"]]
    read = [(t, w[2]) for t, w in seen if w[:2] == ["state", "read"]]
    distinct = check_samples("EveryKind", wrote, read, server_frames, client_frames, round_trip, failures)
    if distinct is not None and distinct < flowing:
        failures.append("EveryKind: the client read %d of the server's states, fewer than %d" % (distinct, flowing))

    # Inside a state's serialization the strikers destroyed their targets (the server's as it
    # wrote, the client's as it read), each once, and both players went on.
    for role, log, side in (("server", served, "write"), ("client", seen, "read")):
        struck = sorted(" ".join(w[2:]) for _, w in log if w[:2] == ["strike", "OnSerializeNetworkView"])
        wanted = sorted("%s-%s gone" % (side, target) for target in SERIAL_STRIKE_TARGETS)
        if struck != wanted:
            failures.append("the %s's strikes in OnSerializeNetworkView were %s, not %s" % (role, struck, wanted))

    packets = protocol_oracle.load_capture(os.path.join(work, "server.jsonl"))
    requests = protocol_oracle.load_capture(os.path.join(work, "client.jsonl"))
    failures += protocol_oracle.check_handshake(packets + requests, clients=1, minimum=MINIMUM)
    views = {1: "Cube_Moving_Reliable", 2: "Cube_Moving_Unreliable", 3: "Cube_Still"}
    modes = {1: 1, 2: 2, 3: 1}
    states = protocol_oracle.decode_transform_states(packets, modes)
    for view, cube in views.items():
        kinds = [kind for kind, _, _ in states.get(view, [])]
        if not kinds or kinds[0] != 128 or 128 in kinds[1:]:
            failures.append("view %d (%s) sent %s: one full state first, then deltas" % (view, cube, kinds[:8]))
        if cube == "Cube_Still" and kinds != [128]:
            failures.append("the still cube sent %d states after its full one" % (len(kinds) - 1))
        poses = [",".join(pose).split(",") for _, pose in logged[cube]]
        for kind, values, carried in states.get(view, []):
            if not any(sent_as_logged(values[:7], carried, pose) for pose in poses):
                failures.append("view %d sent %s, which the server never logged for %s" % (
                    view, (",".join(values[0:3]), ",".join(values[3:7])), cube))
                break
    return failures


EURO = "\u20ac"
# A row: flag, int, float, string, int[], float[], byte[], Vector3[], Vector3, Quaternion.
EVERY_ROWS = [
    [True, 0x80000000, 0x7FC12345, EURO * 1365, [], [], b"", [], [0, 0x80000000, 1],
     [0x3F800000, 0, 0, 0]],
    [False, 0x7FFFFFFF, 0x80000000, "", [0, 0xFFFFFFFF, 0x80000000], [1, 0x807FFFFF, 0x7F800000, 0xFF800000],
     b"\x00\x7f\x80\xff", [0x3F800000, 0xC0000000, 1, 0x7FC00000, 0x80000000, 0x00800000],
     [0x7F7FFFFF, 0xFF7FFFFF, 0], [0, 0x80000000, 0x3F3504F3, 0x3F3504F3]],
    [True, 1, 0x3F800000, "a" + EURO * 1365, [7], [0x40490FDB], b"\x01", [0, 0, 0], [1, 2, 3], [0, 0, 0, 0x3F800000]],
]
REFUSALS = [
    "Sending RPC 'Every' failed because the number of supplied parameters doesn't match the rpc declaration. "
    "Expected 13 but got 1 parameters.",
    "Sending RPC failed because 'Logged' parameter 0 didn't match the RPC declaration. Expected 'System.Int32' but "
    "got 'System.Single'",
    "Sending RPC failed because 'Logged' parameter 2 was null",
    "Sending RPC failed because 'Texts' parameter 0 (System.String[]) is not supported.",
    # The sender's own lookup, in its own words.
    "RPC call failed because the function 'Missing' does not exist in the any script attached to'Called'",
    "Strings sent via RPC calls may not be larger than 4096 UTF8 characters",
]


def row_fields(row, cut=False):
    """A row in the scripts' form; cut: its string as a receiver gets it."""
    flag, number, real, text, numbers, reals, raw, places, place, turn = row
    words = lambda values: ",".join("%08X" % v for v in values) or "-"  # noqa: E731
    data = text.encode("utf-8")
    if cut:
        data = bitstream_oracle.cut_text(data)
    return ["1" if flag else "0", "%08X" % number, "%08X" % real, data.hex().upper() or "-", words(numbers),
            words(reals), ",".join("%02X" % b for b in raw) or "-", words(places), words(place), words(turn)]


def every_argument(args):
    work, data, server, port = start_server(args, "calls")
    if port is None:
        return ["the server printed no PORT line:\n" + server.tail()]
    table = os.path.join(work, "every.txt")
    with open(table, "w", encoding="utf-8") as handle:
        handle.write("".join(" ".join(row_fields(row)) + "\n" for row in EVERY_ROWS))
    client = player(args, work, data, "client", port, {"VELTO_NET_TABLE": table, "VELTO_NET_STAY": "60"})
    failures = []
    for process, role in ((client, "client"), (server, "server")):
        if process.wait() != 0:
            failures.append("the %s ended with %d:\n%s" % (role, process.program.returncode, process.tail()))
    if failures:
        return failures
    frequency = entries(server.lines)[1]
    logs = {role: [w for _, w in entries(process.lines, frequency)[0]]
            for role, process in (("server", server), ("client", client))}
    for role, sender in (("server", "1"), ("client", "0")):
        got = [w[1:] for w in logs[role] if w[0] == "every"]
        wanted = [(lambda f: f[:8] + ["1", "SceneID:1LevelPrefix:0"] + f[8:] + ["from", sender])(
            row_fields(row, cut=True)) for row in EVERY_ROWS]
        for index, (line, want) in enumerate(zip(got, wanted)):
            if line != want:
                failures.append("the %s's row %d: %s\n  the table gives %s" % (
                    role, index, " ".join(line)[:600], " ".join(want)[:600]))
        if len(got) != len(wanted):
            failures.append("the %s logged %d rows of the table's %d" % (role, len(got), len(wanted)))
    if ["done", str(len(EVERY_ROWS)), "from", "1"] not in logs["server"]:
        failures.append("the server logged no done %d from 1" % len(EVERY_ROWS))
    said = client.lines + client.errors
    for refusal in REFUSALS:
        if sum(refusal in line for line in said) != 1:
            failures.append("the client reported %d times: %s" % (sum(refusal in line for line in said), refusal))
    if any(w[0] == "texts" or w[:2] == ["call", "Logged"] for w in logs["server"]):
        failures.append("a refused call reached the server")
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
    # the call's run, within the clocks' whole milliseconds and the error of
    # the clock exchange the rewrite used: up to half its round trip, which a
    # loaded machine stretches to a few milliseconds. A wrong unit still
    # misses by far more.
    slack = 0.002 + CLOCK_EXCHANGE_SLACK
    if len(sent) != 1 or not sent[0] - slack <= stamp <= now + slack:
        failures.append("the call's time stamp %.4f s is not between its send at %s s and its receipt at %.4f s" %
                        (stamp, sent, now))
    if not line.endswith("view SceneID: 1 Level Prefix: 0"):
        failures.append("the call reached %s, not scene view 1" % line)
    return failures


def float_text(values):
    """Session.Bits' form of floats."""
    return ",".join("%08X" % struct.unpack(">I", struct.pack(">f", v))[0] for v in values)


def within_an_ulp(held, asked):
    """Two Session.Bits texts of floats of one sign, each pair at most one unit in the last place apart."""
    pairs = zip(held.split(","), asked.split(","))
    return all(abs(int(a, 16) - int(b, 16)) <= 1 for a, b in pairs)


def within(held, other, tolerance):
    """Two Session.Bits texts of floats, each pair at most tolerance apart."""
    real = lambda text: struct.unpack(">f", struct.pack(">I", int(text, 16)))[0]  # noqa: E731
    return all(abs(real(a) - real(b)) <= tolerance for a, b in zip(held.split(","), other.split(",")))


# What the sender lets a value move before a delta carries it again: a position's
# coordinates and a rotation's components.
SENT_TOLERANCES = [1e-5] * 3 + [1e-4] * 4


def pose_within_sent_tolerances(held, taken):
    """Whether a client's pose (position and rotation bits texts) is a server's one, each value
    within what the sender lets it move before a delta carries it again: the client keeps a value a
    delta left out."""
    held, taken = ",".join(held).split(","), ",".join(taken).split(",")
    return all(within(a, b, tolerance) for a, b, tolerance in zip(held, taken, SENT_TOLERANCES))


def sent_as_logged(values, carried, pose):
    """Whether a state's position and rotation (bits texts) are a logged pose: each value the state
    carried exactly, each it left out (it moved less than its tolerance since the receiver last
    took it, so that older value stands in) within the tolerance."""
    return all(value == held if took else within(value, held, tolerance)
               for value, took, held, tolerance in zip(values, carried, pose, SENT_TOLERANCES))


def negated(bits):
    """A Session.Bits text of floats with every sign flipped."""
    return ",".join("%08X" % (int(b, 16) ^ 0x80000000) for b in bits.split(","))


class Allocator:
    """The server's view-ID batches: batch 0 from ID 1 its own; before each
    allocation it takes whole batches until the minimum is free again; a
    joining client gets enough batches for the minimum, in order."""

    def __init__(self):
        self.owners = [0]
        self.free = {0: list(range(1, protocol_oracle.BATCH))}

    def batches(self, player, count):
        for _ in range(count):
            batch = len(self.owners)
            self.owners.append(player)
            self.free.setdefault(player, []).extend(range(batch * protocol_oracle.BATCH,
                                                          (batch + 1) * protocol_oracle.BATCH))

    def join(self, player):
        self.batches(player, protocol_oracle.batch_count(MINIMUM, protocol_oracle.BATCH))

    def allocate(self, count, player=0):
        ids = []
        for _ in range(count):
            free = self.free[player]
            if player == 0 and len(free) < MINIMUM:
                self.batches(0, (MINIMUM - 1 - len(free)) // protocol_oracle.BATCH + 1)
            ids.append(free.pop(0))
        return ids


class Buffer:
    """The server's buffer of calls by the buffering rules: entries in the
    order they were buffered, removed by player (or -1), view (or 0) and
    group mask; an instantiation is buffered under its first view ID when the
    server makes it and under none when it relays a client's."""

    def __init__(self):
        self.entries = []

    def instantiate(self, player, trio):
        self.entries.append(("made", player, trio["ids"][0] if player == 0 else 0, 0, trio))

    def call(self, player, view, group, text):
        self.entries.append(("said", player, view, group, text))

    def remove(self, player=-1, view=0, mask=0xFFFFFFFF):
        self.entries = [e for e in self.entries
                        if not (e[3] < 32 and mask >> e[3] & 1 and view in (0, e[2]) and player in (-1, e[1]))]


def seen_as(viewer, player):
    """The player a peer names as a view's owner or a call's sender: a client
    knows only its own batches and the server as the sender of all it gets."""
    return player if viewer in (0, player) else 0


def pieces_of(trio, viewer):
    """The "made" lines of a Trio at viewer: root, Left one up, Right one down."""
    x, y, z = trio["at"]
    owner = str(seen_as(viewer, trio["player"]))
    return [["made", "AllocatedID:%d" % ident, name, float_text(place), trio["rotation"], owner, owner]
            for ident, name, place in zip(trio["ids"], ("Trio(Clone)", "Left", "Right"),
                                          ((x, y, z), (x, y + 1, z), (x, y - 1, z)))]


def lines_of(entries_, viewer):
    lines = []
    for kind, player, view, _, what in entries_:
        if kind == "made":
            lines += pieces_of(what, viewer)
        else:
            lines.append(["said", "AllocatedID:%d" % view, what, str(seen_as(viewer, player))])
    return lines


def objects(args):
    work, data, server, port = start_server(args, "objects", {"VELTO_NET_LEAVERS": "2"})
    if port is None:
        return ["the server printed no PORT line:\n" + server.tail()]
    go = os.path.join(work, "a.go")
    clients = {}
    for name in ("a", "b"):
        clients[name] = player(args, work, data, "client", port, {
            "VELTO_NET_ACTOR": name, "VELTO_NET_GO": go, "VELTO_NET_STAY": "60"}, name)
        if not clients[name].wait_for(["welcome", "1"]):
            break
    else:
        open(go, "w").close()
    failures = []
    peers = [("server", server)] + list(clients.items())
    for name, process in peers:
        if process.wait() != 0:
            failures.append("%s ended with %d:\n%s" % (name, process.program.returncode, process.tail()))
    if failures or len(clients) < 2:
        return failures or ["A logged no welcome:\n" + clients["a"].tail()]
    frequency = entries(server.lines)[1]
    logs = {name: [w for _, w in entries(process.lines, frequency)[0]] for name, process in peers}
    made = {name: [w for w in log if w[0] == "instantiate"] for name, log in logs.items()}
    if len(made["server"]) != 1 or len(made["a"]) != 2:
        return ["the server logged %s and A %s, not one and two instantiations" % (made["server"], made["a"])]

    # The allocation by the batch rules: the server tops itself up as it allocates, each client
    # gets its batches as it joins.
    allocator = Allocator()
    ids_of = {0: allocator.allocate(3)}
    allocator.join(1)
    ids_of[1] = allocator.allocate(6, 1)
    requested = [made["server"][0], made["a"][0], made["a"][1]]
    trios = [{"player": 0, "at": (1, 2, 3), "ids": ids_of[0]},
             {"player": 1, "at": (4, 5, 6), "ids": ids_of[1][:3]},
             {"player": 1, "at": (7, 8, 9), "ids": ids_of[1][3:]}]
    first_of_a = ids_of[1][0]
    for trio, logged in zip(trios, requested):
        # Each peer holds the rotation its clone's Transform took, the maker's own
        # clone's: within a unit in the last place of the one asked for.
        maker = logs["server" if trio["player"] == 0 else "a"]
        own = next((w for w in maker if w[:2] == ["made", "AllocatedID:%d" % trio["ids"][0]]), None)
        trio["rotation"] = own[4] if own else "none"
        if logged[1] != float_text(trio["at"]) or own is None or not within_an_ulp(own[4], logged[2]):
            failures.append("an instantiation asked for %s %s and holds %s; the scene's script gives %s" % (
                logged[1], logged[2], own and own[3:5], trio["at"]))
    buffer = Buffer()
    buffer.instantiate(0, trios[0])
    own = [("said", 0, 1, 0, "server-kept-1"), ("said", 0, 2, 1, "server-group-1"),
           ("said", 0, 3, 0, "server-view-right"), ("said", 0, 1, 0, "server-kept-2")]
    for entry in own:
        buffer.call(*entry[1:])
    buffer.remove(mask=1 << 1)
    buffer.remove(view=3)
    joined_a = list(buffer.entries)
    buffer.instantiate(1, trios[1])
    buffer.instantiate(1, trios[2])
    calls_a = [("said", 1, first_of_a, 0, "a-kept"), ("said", 1, first_of_a + 1, 1, "a-group-1")]
    for entry in calls_a:
        buffer.call(*entry[1:])
    buffer.remove(player=1, mask=1 << 1)
    joined_b = list(buffer.entries)

    mine_a = [("made", 1, 0, 0, trios[1]), ("made", 1, 0, 0, trios[2])] + calls_a
    # A makes its objects in OnConnectedToServer, before the buffer reaches it.
    wanted = {"server": lines_of([("made", 0, 0, 0, trios[0])] + own + mine_a, 0),
              "a": lines_of(mine_a + joined_a, 1), "b": lines_of(joined_b, 2)}
    for name, log in logs.items():
        got = [w for w in log if w[0] in ("made", "said")]
        if got != wanted[name]:
            failures.append("%s logged the pieces and calls\n  %s\nthe rules give\n  %s" % (
                name, "\n  ".join(map(" ".join, got)), "\n  ".join(map(" ".join, wanted[name]))))
    # A late client gets the buffer after it connected and before any live call.
    for name, index, joined in (("a", 1, mine_a + joined_a), ("b", 2, joined_b)):
        log = logs[name]
        connected = ["connected", "as", str(index)]
        kept = lines_of(joined, index)
        if connected not in log or ["welcome", "1"] not in log:
            failures.append("%s logged no connection as %d or no welcome" % (name, index))
            continue
        between = log[log.index(connected):log.index(["welcome", "1"])]
        if [w for w in between if w[0] in ("made", "said")] != kept:
            failures.append("%s did not get the buffer between its connection and the welcome" % name)

    # Destruction: A's second Trio everywhere, then all of A's on the server and B.
    doomed = ["AllocatedID:%d" % i for i in trios[2]["ids"]]
    everything_of_a = ["AllocatedID:%d" % i for i in trios[1]["ids"] + trios[2]["ids"]]
    if ["destroy", doomed[0]] not in logs["a"]:
        failures.append("A logged no destroy of %s" % doomed[0])
    for name, gone in (("a", doomed), ("server", everything_of_a), ("b", everything_of_a)):
        logged = sorted(w[1] for w in logs[name] if w[0] == "gone")
        if logged != sorted(gone):
            failures.append("%s logged %s gone, the destroys give %s" % (name, logged, sorted(gone)))
    for name in ("server", "b"):
        made_ids = [w[1] for w in logs[name] if w[0] == "made"]
        left = [i for i in made_ids if i not in everything_of_a]
        if left != ["AllocatedID:%d" % i for i in trios[0]["ids"]]:
            failures.append("%s is left with %s, not the server's Trio" % (name, left))

    # The captures: A's destroy went to the server only, and the server passed it to B alone.
    name = b"__RPCNetworkDestroy"
    captured = {n: protocol_oracle.load_capture(os.path.join(work, n + ".jsonl")) for n in ("server", "a")}
    joined = [p["peer"] for p in captured["server"] if p["direction"] == "received" and p["bytes"].startswith("83")]
    destroys = [p for p in captured["server"] if name in bytes.fromhex(p["bytes"])]
    from_a = [p for p in destroys if p["direction"] == "received"]
    to = set(p["peer"] for p in destroys if p["direction"] == "sent")
    if len(joined) != 2 or len(from_a) != 1 or from_a[0]["peer"] != joined[0] or to != {joined[1]}:
        failures.append("the server received %d destroys (from %s) and sent them to %s; A is %s, B %s" % (
            len(from_a), [p["peer"] for p in from_a], sorted(to), joined[:1], joined[1:2]))
    if any(name in bytes.fromhex(p["bytes"]) for p in captured["a"] if p["direction"] == "received"):
        failures.append("a destroy came back to A")
    if ["stray", "refused"] not in logs["server"] or not any(
            "The object Stray must be a prefab in the project view." in line
            for line in server.lines + server.errors):
        failures.append("the server's Stray, left out of the table, was not refused:\n" + server.tail())
    return failures


# The kit's events a player's capture holds, to the message its scripts get:
# on a client (a connection's message comes with the server's answer after it).
CLIENT_EVENTS = {14: ["OnConnectedToServer"], 19: ["OnDisconnectedFromServer", "19"],
                 20: ["OnDisconnectedFromServer", "20"],
                 **{code: ["OnFailedToConnect", str(code)] for code in (15, 16, 18, 22, 23)}}
PONG = 28
# What the scene's strikers destroy inside each message, one striker a target.
STRIKE_TARGETS = ("own-object", "another-receiver", "network-view", "mesh")
# What each step of a plan gives, by its situation: a start's or connect's
# result, or the message it ends with.
SITUATIONS = {"take": ("result", "-2"), "connect:guess": ("event", ["OnFailedToConnect", "23"]),
              "full": ("event", ["OnFailedToConnect", "18"]), "closed": ("event", ["OnFailedToConnect", "15"]),
              "dead": ("event", ["OnFailedToConnect", "-5"]), "leave": ("event", ["OnDisconnectedFromServer", "19"]),
              "killed": ("event", ["OnDisconnectedFromServer", "20"]),
              "connect:secret": ("event", ["OnConnectedToServer"]),
              "list": ("event", ["OnMasterServerEvent", "4"]),
              "closing": ("event", ["OnDisconnectedFromMasterServer", "19"]),
              "unlisted": ("event", ["OnFailedToConnectToMasterServer", "15"])}
# A master server's packets to the message its scripts get: the kit's events
# of the connection, and its answers.
MASTER_EVENTS = {19: ["OnDisconnectedFromMasterServer", "19"], 20: ["OnDisconnectedFromMasterServer", "20"],
                 **{code: ["OnFailedToConnectToMasterServer", str(code)] for code in (15, 16, 22)}}
MASTER_ANSWERS = {200: ["OnMasterServerEvent", "3"], 78: ["OnMasterServerEvent", "4"]}


def kit_events(packets):
    return [p for p in packets if p["direction"] == "received" and p["channel"] == -1]


def client_table(plan, packets):
    """The messages a client's capture and plan give, in order."""
    events = [bytes.fromhex(p["bytes"])[0] for p in kit_events(packets)]
    wanted = []
    for step in plan:
        name = step.split(":")[0]
        if name in ("connect", "closed", "stay"):
            wanted.append(CLIENT_EVENTS.get(events.pop(0), ["no event"]) if events else ["no event"])
        elif name == "leave":
            # Our own close: ENet's echo of it is dropped, the manager tells the scripts itself.
            wanted.append(["OnDisconnectedFromServer", "19"])
        elif name == "dead":
            if PONG in events:
                events.remove(PONG)
                wanted.append(CLIENT_EVENTS.get(events.pop(0), ["no event"]) if events else ["no event"])
            else:
                wanted.append(["OnFailedToConnect", "-5"])
    return wanted + [["left over", str(e)] for e in events]


def master_table(packets, masters):
    """The master server messages of the packets received from the addresses masters."""
    wanted = []
    for packet in packets:
        if packet["direction"] != "received" or packet["peer"] not in masters:
            continue
        code = bytes.fromhex(packet["bytes"])[0]
        found = (MASTER_EVENTS if packet["channel"] == -1 else MASTER_ANSWERS).get(code)
        wanted += [found] if found else []
    return wanted


def server_table(packets, master=None):
    """OnServerInitialized, then a player for each new connection (17) in
    order of arrival, and its leaving (19 or 20) by its address; the
    master server's messages where its packets came."""
    wanted = [["OnServerInitialized"]]
    players = {}
    for packet in packets:
        if packet["peer"] == master:
            wanted += master_table([packet], [master])
            continue
        if packet["direction"] != "received" or packet["channel"] != -1:
            continue
        code = bytes.fromhex(packet["bytes"])[0]
        if code == 17:
            players[packet["peer"]] = str(len(players) + 1)
            wanted.append(["OnPlayerConnected", players[packet["peer"]]])
        elif code in (19, 20):
            wanted.append(["OnPlayerDisconnected", players.get(packet["peer"], "unknown")])
    return wanted


def callbacks(args):
    work, data = build(args, "callbacks")
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        closed = probe.getsockname()[1]
    never = os.path.join(work, "never")
    # The master server: its answer to a list and, apart from it, its notice that it closes the connection.
    master = Standin(args.standin, work, "master", ["--close-after-reply", "300"])
    masters = ["127.0.0.1:%d" % master.port, "127.0.0.1:%d" % closed]
    services = os.path.join(work, "services.json")
    with open(services, "w", encoding="utf-8") as handle:
        json.dump({"master": masters[0]}, handle)
    server = player(args, work, data, "server", 0, {"VELTO_NET_PLAN": "serve:1:secret,register,hold",
                                                    "VELTO_NET_GO": never, "VELTO_NETWORK_SERVICES": services})
    port = server.listening_port()
    if port is None:
        server.program.kill()
        server.wait()
        master.stop()
        return ["the server printed no PORT line:\n" + server.tail()]
    plans = {"closed": "closed", "dead": "dead",
             "p": "take,connect:guess,connect:secret,hold,leave,hold:.left,connect:secret,stay", "q": "connect:secret",
             "m": "list,stay,unlisted"}
    # Each plan's steps as the situations name them.
    situations = {"closed": ["closed"], "dead": ["dead"], "q": ["full"],
                  "p": ["take", "connect:guess", "connect:secret", "leave", "connect:secret", "killed"],
                  "m": ["list", "closing", "unlisted"]}
    go = os.path.join(work, "p.go")

    def client(name):
        return player(args, work, data, "client", port, {
            "VELTO_NET_PLAN": plans[name], "VELTO_NET_CLOSED": str(closed), "VELTO_NET_GO": go,
            "VELTO_TRANSPORT_TIMEOUT_MS": "1000", "VELTO_NETWORK_SERVICES": services}, name)

    clients = {name: client(name) for name in ("closed", "dead", "p", "m")}
    failures = []
    if clients["p"].wait_for(["event", "OnConnectedToServer"]):
        clients["q"] = client("q")
        clients["q"].wait()
        open(go, "w").close()
        # P joins again once the server struck inside its leave: the strikers catch one message a frame,
        # and a loaded server took the leave and the new connection in one frame.
        if not server.wait_for(["strike", "OnPlayerDisconnected"], count=len(STRIKE_TARGETS)):
            failures.append("the server logged no strikes for P's leave:\n" + server.tail())
        open(go + ".left", "w").close()
        if not clients["p"].wait_for(["event", "OnConnectedToServer"], count=2):
            failures.append("P did not connect again:\n" + clients["p"].tail())
    else:
        failures.append("P never connected:\n" + clients["p"].tail())
    # The server strikes inside P's second connection's message too before it is killed.
    if not failures and not server.wait_for(["strike", "OnPlayerConnected"], count=2 * len(STRIKE_TARGETS)):
        failures.append("the server logged no strikes for P's second connection:\n" + server.tail())
    server.program.kill()
    server.wait()
    for name, process in clients.items():
        if process.wait() != 0:
            failures.append("%s ended with %d:\n%s" % (name, process.program.returncode, process.tail()))
    # Once the server is gone: a master server lost would be a lost connection there.
    master.stop()
    if failures:
        return failures

    frequency = entries(server.lines)[1]
    peers = [("server", server)] + list(clients.items())
    for name, process in peers:
        log = entries(process.lines, frequency)[0]
        events = [w[1:] for _, w in log if w[0] == "event"]
        # A player that handed out nothing wrote no capture.
        capture = os.path.join(work, name + ".jsonl")
        packets = protocol_oracle.load_capture(capture) if os.path.exists(capture) else []
        if name == "server":
            table = server_table(packets, masters[0])
        elif name == "m":
            table = master_table(packets, masters)
        else:
            table = client_table(plans[name].split(","), packets)
        if events != table:
            failures.append("%s's scripts got %s; its capture gives %s" % (name, events, table))
        # Inside each of those messages a striker per target destroyed it, and the run went on.
        strikes = [w[1:] for _, w in log if w[0] == "strike"]
        wanted = [[event[0], target, "gone"] for event in table for target in STRIKE_TARGETS]
        if [s[:2] + s[4:] for s in strikes] != wanted or any(int(s[3]) < 1 for s in strikes):
            failures.append("%s's strikes were\n  %s\nits messages give\n  %s" % (
                name, "\n  ".join(map(" ".join, strikes)), "\n  ".join(map(" ".join, wanted))))
        if name == "server":
            continue
        # Each step against its situation: the results and the messages, in order.
        results = [w[2] for _, w in log if w[0] == "result" and w[1] == "take"]
        wanted_events = [SITUATIONS[s][1] for s in situations[name] if SITUATIONS[s][0] == "event"]
        wanted_results = [SITUATIONS[s][1] for s in situations[name] if SITUATIONS[s][0] == "result"]
        if events != wanted_events or results != wanted_results:
            failures.append("%s got %s and results %s; the situations give %s and %s" % (
                name, events, results, wanted_events, wanted_results))
        # The kit's timers: 12 tries 500 ms apart on a closed port, 5 s of unanswered pings.
        started = next((t for t, w in log if w[:2] == ["step", name]), None)
        ended = next((t for t, w in log if w[0] == "event"), None)
        least = {"closed": 5.5, "dead": 5.0}.get(name)
        if least is not None and (started is None or ended is None or not least <= ended - started <= 60):
            failures.append("%s's failure came %s s after its attempt, not after %.1f s" % (
                name, None if None in (started, ended) else round(ended - started, 2), least))
    for name, process in peers:
        for line in process.lines + process.errors:
            if "secret" in line or "guess" in line:
                failures.append("%s logged a password: %s" % (name, line))
                break
    return failures


def player_parser():
    """The arguments every two-player driver takes: the player, the builder,
    the managed assemblies and the work folder."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--player", required=True)
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--managed", required=True)
    parser.add_argument("--work", required=True)
    return parser


def report(failures):
    """Prints a driver's failures and its one-line verdict; its exit status."""
    for failure in failures:
        print(failure)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


def main():
    parser = player_parser()
    parser.add_argument("--scene", required=True, choices=("session", "calls", "objects", "callbacks"))
    parser.add_argument("--reference")
    parser.add_argument("--relay", action="store_true")
    parser.add_argument("--standin", help="master_standin, for the callbacks")
    parser.add_argument("--secure", action="store_true", help="the server seals its connections")
    args = parser.parse_args()
    if args.secure:
        args.work = os.path.join(args.work, "secure")
    if args.relay or (args.scene == "calls" and not args.reference):
        # A folder of its own, so that both runs of a scene may go at once.
        args.work = os.path.join(args.work, "relay" if args.relay else "every")
    if args.scene == "calls" and not args.reference:
        failures = every_argument(args)
    else:
        failures = {"session": session, "calls": calls, "objects": objects, "callbacks": callbacks}[args.scene](args)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
