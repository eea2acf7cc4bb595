#!/usr/bin/env python3
"""A seeded UDP forwarder between one client and a target port on loopback:
each datagram either way is dropped with --drop, sent twice with --duplicate,
and held for up to --reorder seconds, so datagrams overtake each other.

    lossy_relay.py --target PORT [--seed N] [--drop 0.2] [--duplicate 0.05]
                   [--reorder 0.03] [--lifetime 60] [--pass] [--log FILE]
                   [--tamper SEQUENCE]

--pass forwards every datagram once, at once. --log writes each datagram as
it came, one JSON line: "from" ("client" or "server") and "bytes" (hex).
--tamper flips the last data byte of the client's reliable send on ENet
channel 0 with that sequence number (once, and only that copy).

Prints "PORT n CONTROL m" once it listens: clients send to n; any datagram to
m (or the end of --lifetime seconds) ends it, printing
"FORWARDED f DROPPED d DOUBLED t".
"""
import argparse
import heapq
import json
import os
import random
import select
import socket
import sys
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target", type=int, required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--drop", type=float, default=0.2)
    parser.add_argument("--duplicate", type=float, default=0.05)
    parser.add_argument("--reorder", type=float, default=0.03)
    parser.add_argument("--lifetime", type=float, default=60.0)
    parser.add_argument("--pass", dest="passing", action="store_true")
    parser.add_argument("--log")
    parser.add_argument("--tamper", type=int)
    args = parser.parse_args()
    if args.passing:
        args.drop = args.duplicate = args.reorder = 0.0
    log = open(args.log, "w", encoding="utf-8") if args.log else None
    if args.tamper is not None:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import enet_datagrams
    rng = random.Random(args.seed)

    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    front.bind(("127.0.0.1", 0))
    back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    back.connect(("127.0.0.1", args.target))
    control = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    control.bind(("127.0.0.1", 0))
    print("PORT %d CONTROL %d" % (front.getsockname()[1], control.getsockname()[1]), flush=True)
    end = time.monotonic() + args.lifetime

    client = None
    pending = []  # (due, order, socket, data, address)
    order = 0
    forwarded = dropped = doubled = 0
    while True:
        now = time.monotonic()
        while pending and pending[0][0] <= now:
            _, _, sock, data, address = heapq.heappop(pending)
            # A side that has gone (its port closed) loses what is still on the way.
            try:
                if address is None:
                    sock.send(data)
                else:
                    sock.sendto(data, address)
            except ConnectionRefusedError:
                pass
        timeout = max(0.0, pending[0][0] - now) if pending else 0.05
        readable, _, _ = select.select([front, back, control], [], [], min(timeout, 0.05))
        if control in readable or now > end:
            print("FORWARDED %d DROPPED %d DOUBLED %d" % (forwarded, dropped, doubled), flush=True)
            return 0
        for sock in readable:
            try:
                data, address = sock.recvfrom(65536)
            except ConnectionRefusedError:
                continue
            arrived = time.monotonic()
            if sock is front:
                client = address
                target = (back, None)
            elif client is not None:
                target = (front, client)
            else:
                continue
            if log:
                log.write(json.dumps({"from": "client" if sock is front else "server", "bytes": data.hex()}) + "\n")
                log.flush()
            if sock is front and args.tamper is not None:
                flipped = enet_datagrams.flip_reliable(data, 0, args.tamper)
                if flipped is not None:
                    data, args.tamper = flipped, None
                    print("TAMPERED", flush=True)
            if rng.random() < args.drop:
                dropped += 1
                continue
            copies = 2 if rng.random() < args.duplicate else 1
            forwarded += 1
            doubled += copies - 1
            for _ in range(copies):
                order += 1
                heapq.heappush(pending, (arrived + rng.uniform(0.0, args.reorder), order, target[0], data, target[1]))


if __name__ == "__main__":
    sys.exit(main())
