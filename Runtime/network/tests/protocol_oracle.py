#!/usr/bin/env python3
"""Decodes a session's packet capture by the protocol's layouts alone.

    protocol_oracle.py --tool NETWORK_MANAGER_TESTS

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

SESSION = "NetworkLoopback.ClientsJoinWithIndicesAndBatchesInOrder"
MINIMUM = 100
BATCH = 50


def batch_count(minimum, size):
    return 1 if minimum < 1 else (minimum - 1) // size + 1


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
        with open(capture, encoding="utf-8") as handle:
            packets = [json.loads(line) for line in handle]

    failures = []
    sent = [p for p in packets if p["direction"] == "sent"]
    requests = [bytes.fromhex(p["bytes"]) for p in sent if p["bytes"].startswith("83")]
    answers = [(p, bytes.fromhex(p["bytes"])) for p in sent if p["bytes"].startswith("81")]
    if len(requests) != 3 or len(answers) != 3:
        failures.append(f"{len(requests)} requests and {len(answers)} answers, the session makes 3 of each")
    for request in requests:
        if request != bytes([131]) + struct.pack(">i", 1):
            failures.append(f"request {request.hex()} is not 131 and version 1")
    count = batch_count(MINIMUM, BATCH)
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
    received = [p for p in packets if p["direction"] == "received"]
    if sorted(p["bytes"] for p in received) != sorted(p["bytes"] for p in sent):
        failures.append("what was handed out differs from what was sent")
    for failure in failures:
        print(failure)
    print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
