#!/usr/bin/env python3
"""The public-address test and the interface list against Python's own
arithmetic.

    addresses_oracle.py --tool NETWORK_ADDRESS_CASES

A private host is one from the first to the last host of 10.0.0.0/8,
169.254.0.0/16, 172.16.0.0/12 and 192.168.0.0/16, or 127.0.0.1; every other
address is public, so the networks' own and broadcast addresses, 100.64/10
and 192.0.2/24 are. The cases are every range's ends and their neighbours.
The list leaves 127.0.0.1 out and keeps at most ten; the device is public
when any listed address is.
"""

import argparse
import ipaddress
import subprocess
import sys

PRIVATE = [("10.0.0.1", "10.255.255.254"), ("169.254.0.1", "169.254.255.254"),
           ("172.16.0.1", "172.31.255.254"), ("192.168.0.1", "192.168.255.254"),
           ("127.0.0.1", "127.0.0.1")]
RANGES = [(int(ipaddress.IPv4Address(a)), int(ipaddress.IPv4Address(b))) for a, b in PRIVATE]


def is_public(text):
    value = int(ipaddress.IPv4Address(text))
    return not any(first <= value <= last for first, last in RANGES)


def boundary_addresses():
    values = {0, 0xFFFFFFFF}
    for first, last in RANGES:
        for value in (first - 2, first - 1, first, first + 1, last - 1, last, last + 1, last + 2):
            values.add(value & 0xFFFFFFFF)
    values |= {int(ipaddress.IPv4Address(a)) for a in ("100.64.0.1", "192.0.2.2", "8.8.8.8", "127.0.0.2")}
    return [str(ipaddress.IPv4Address(v)) for v in sorted(values)]


def listed(interfaces):
    kept = [a for a in interfaces if a != "127.0.0.1"][:10]
    return kept, any(is_public(a) for a in kept)


LISTS = [
    ["127.0.0.1", "192.168.1.5", "10.0.0.2"],
    ["127.0.0.1"],
    ["192.168.1.5", "192.0.2.2"],
    ["10.0.0.1"] * 10 + ["8.8.8.8"],
    ["172.31.255.255"],
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    args = parser.parse_args()
    addresses = boundary_addresses()
    questions = [f"public {a}" for a in addresses] + ["list " + " ".join(interfaces) for interfaces in LISTS]
    answers = subprocess.run([args.tool], input="\n".join(questions) + "\n", capture_output=True, text=True,
                             check=True).stdout.splitlines()
    failures = []
    if len(answers) != len(questions):
        failures.append(f"{len(answers)} answers to {len(questions)} questions")
    for address, answer in zip(addresses, answers):
        if answer != str(int(is_public(address))):
            failures.append(f"{address}: the engine says {answer}, public is {is_public(address)}")
    for interfaces, answer in zip(LISTS, answers[len(addresses):]):
        kept, public = listed(interfaces)
        if answer != " ".join(kept) + "|" + str(int(public)):
            failures.append(f"interfaces {interfaces}: the engine lists '{answer}', expected {kept} {public}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(addresses)} addresses and {len(LISTS)} interface lists checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
