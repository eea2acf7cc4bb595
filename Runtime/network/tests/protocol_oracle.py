#!/usr/bin/env python3
"""Decodes a session's packet capture by the protocol's layouts alone.

    protocol_oracle.py --tool NETWORK_MANAGER_TESTS

Its readers also serve two_players.py over the captures of two player
processes.

Runs the loopback session test (a server, two clients, one of which leaves
and joins again) with the transport capture on, then reads every packet the
peers sent: each initialisation request is 131 and the protocol version 1;
each initialisation answer is 129, 1, the server's player 0, the client's
player index (1, 2, 3 in order of joining), the batch size 50 and
(minimum - 1) // 50 + 1 batches for the default minimum of 100, numbered on
from the server's own batch 0. Every one of them travels reliable and
ordered on the ordered channel.
"""

import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bitstream_oracle  # noqa: E402

SESSION = "NetworkLoopback.ClientsJoinWithIndicesAndBatchesInOrder"
MINIMUM = 100
BATCH = 50


def batch_count(minimum, size):
    return 1 if minimum < 1 else (minimum - 1) // size + 1


def load_capture(path):
    with open(path, encoding="utf-8") as handle:
        return [json.loads(line) for line in handle]


def check_handshake(packets, clients, minimum=MINIMUM):
    """The sent packets of a session in which `clients` clients joined one
    server once each: each request is 131 and version 1; each answer is 129,
    1, the server's player 0, the client's index (1, 2, 3 in order of
    joining), the batch size and (minimum - 1) // size + 1 batches for the
    server's minimum, numbered on from the server's own batch 0; every one
    reliable and ordered on the ordered channel."""
    failures = []
    sent = [p for p in packets if p["direction"] == "sent"]
    requests = [bytes.fromhex(p["bytes"]) for p in sent if p["bytes"].startswith("83")]
    answers = [(p, bytes.fromhex(p["bytes"])) for p in sent if p["bytes"].startswith("81")]
    if len(requests) != clients or len(answers) != clients:
        failures.append(f"{len(requests)} requests and {len(answers)} answers, the session makes {clients} of each")
    for request in requests:
        if request != bytes([131]) + struct.pack(">i", 1):
            failures.append(f"request {request.hex()} is not 131 and version 1")
    count = batch_count(minimum, BATCH)
    next_batch = 1
    for player, (packet, answer) in enumerate(answers, 1):
        if packet["reliability"] != 3 or packet["channel"] != 0:
            failures.append(f"answer to player {player} sent with reliability {packet['reliability']} "
                            f"on channel {packet['channel']}")
        want = [129, 1, 0, player, BATCH, count] + list(range(next_batch, next_batch + count))
        next_batch += count
        fields = list(struct.unpack(">" + "i" * ((len(answer) - 1) // 4), answer[1:]))
        if len(answer) != 1 + 4 * (5 + count) or [answer[0]] + fields != want:
            failures.append(f"answer to player {player} is {[answer[0]] + fields}, the layout gives {want}")
    return failures


def decode_transform_states(packets, modes):
    """The Transform states the capture's peer sent for the views of modes
    (scene IDs of level prefix 0 to their mode): [(127 or 128, ten floats' bits as "%08X": position,
    rotation, scale, and which of the ten the state carried)] in order. A state is 27, an 8-byte
    time, 127 or 128, the view ID's compact form, then the ten floats: in mode 2 each as it
    is, in mode 1 each led by a changed bit, an unchanged one keeping what
    the same receiver last took."""
    states = {}
    taken = {}
    for packet in packets:
        data = bytes.fromhex(packet["bytes"])
        if packet["direction"] != "sent" or len(data) < 10 or data[0] != 27 or data[9] not in (127, 128):
            continue
        bits = bitstream_oracle.Bits(data[10:])
        view = bitstream_oracle.read_viewid(bits)
        if view is None or view[0] != 0 or view[2] != 1:
            raise ValueError(f"a state for view {view}, which the session has not")
        if view[1] not in modes:
            continue
        last = taken.setdefault((packet["peer"], view[1]), ["00000000"] * 10)
        carried = []
        for i in range(10):
            carried.append(modes[view[1]] == 2 or bool(bits.take(1)))
            if carried[-1]:
                last[i] = "%08X" % bits.take(32)
        states.setdefault(view[1], []).append((data[9], list(last), carried))
    return states


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        capture = os.path.join(folder, "capture.jsonl")
        env = dict(os.environ, VELTO_TRANSPORT_CAPTURE=capture)
        run = subprocess.run([args.tool, f"--gtest_filter={SESSION}"], env=env, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout[-4000:], run.stderr[-4000:])
            print("0 passed, 1 failed")
            return 1
        packets = load_capture(capture)

    failures = check_handshake(packets, clients=3)
    sent = [p for p in packets if p["direction"] == "sent"]
    # The kit's own events and pongs (channel -1) are handed out but never sent.
    received = [p for p in packets if p["direction"] == "received" and p["channel"] >= 0]
    if sorted(p["bytes"] for p in received) != sorted(p["bytes"] for p in sent):
        failures.append("what was handed out differs from what was sent")
    for failure in failures:
        print(failure)
    print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
