"""What the animation runtime's oracles share: the command line, running the
probe, and counting comparisons within a tolerance."""

import argparse
import math
import os
import subprocess
import sys
import zlib


def arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--probe", required=True, help="the sarvel-probe program")
    parser.add_argument("--images", required=True, help="the folder of test images")
    parser.add_argument("--sources", required=True, help="the folder of JSON sources")
    return parser.parse_args()


def run_probe(args, mode):
    result = subprocess.run([args.probe, mode, args.images, args.sources], capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stdout + result.stderr)
        raise SystemExit(f"sarvel-probe {mode} failed with {result.returncode}")
    return [line.split(",") for line in result.stdout.splitlines() if line]


def name_id(text):
    return zlib.crc32(text.encode("utf-8")) & 0xFFFFFFFF


class Checks:
    """Counts comparisons; keeps the first failures to print."""

    def __init__(self, tolerance=1e-5):
        self.tolerance = tolerance
        self.passed = 0
        self.failed = 0
        self.first = []

    def close(self, what, got, expected, tolerance=None):
        tolerance = self.tolerance if tolerance is None else tolerance
        ok = (math.isnan(got) and math.isnan(expected)) or abs(got - expected) <= tolerance * max(1.0, abs(expected))
        self.record(ok, f"{what}: {got!r} != {expected!r}")

    def equal(self, what, got, expected):
        self.record(got == expected, f"{what}: {got!r} != {expected!r}")

    def record(self, ok, message):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            if len(self.first) < 20:
                self.first.append(message)

    def finish(self, name):
        for message in self.first:
            print(f"{name}: {message}")
        print(f"{name}: {self.passed} passed, {self.failed} failed")
        return 1 if self.failed or not self.passed else 0


def sources_path(args, name):
    return os.path.join(args.sources, name)
