#!/usr/bin/env python3
"""The connection tester's results against the service's answers.

    tester_oracle.py --tests NETWORK_MANAGER_TESTS --standin TESTER_STANDIN

Each case starts a tester stand-in with its options and names it in a
services file; one run of the manager tests then tests the connection of a
manager per case (public or not, serving or not, the NAT test forced or
not) and reports the result, the cached answer of a second call without
force and the game port. The expected results are this script's own reading
of what the service says: it connected back (2), it answered 254 (3), no
server to test (4), or the kit's NAT type 0-4 as 2, 7, 8, 5, 6 and anything
else -2 with the invalid-type report. The stand-in's log must hold exactly
one request per case that reaches it: a public test's is 253 and the game
port, 32 bits big-endian.
"""

import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "standins"))
from standin_process import Standin  # noqa: E402

NAT_RESULT = {0: 2, 1: 7, 2: 8, 3: 5, 4: 6}

CASES = [
    # name, stand-in options, public, server, forced NAT
    ("public and serving", [], True, True, False),
    ("public, port blocked", ["--unreachable"], True, True, False),
    ("public, not serving", [], True, False, False),
] + [(f"NAT type {k}", ["--nat-type", str(k)], False, False, False) for k in range(5)] + [
    ("NAT type 7", ["--nat-type", "7"], False, False, False),
    ("NAT test forced on a public server", ["--nat-type", "3"], True, True, True),
]


def expected(options, public, server, nat):
    if nat or not public:
        k = int(options[options.index("--nat-type") + 1]) if "--nat-type" in options else 0
        return NAT_RESULT.get(k, -2), "nat"
    if not server:
        return 4, None
    return (3 if "--unreachable" in options else 2), "test"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tests", required=True)
    parser.add_argument("--standin", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        standins, cases = [], []
        for index, (name, options, public, server, nat) in enumerate(CASES):
            standin = Standin(args.standin, work, f"tester{index}", options)
            standins.append(standin)
            services = os.path.join(work, f"services{index}.json")
            with open(services, "w", encoding="utf-8") as handle:
                json.dump({"tester": f"127.0.0.1:{standin.port}"}, handle)
            cases.append({"name": name, "public": public, "server": server, "nat": nat, "services": services})
        cases_path, report_path = os.path.join(work, "cases.json"), os.path.join(work, "report.jsonl")
        with open(cases_path, "w", encoding="utf-8") as handle:
            json.dump(cases, handle)
        env = dict(os.environ, VELTO_TESTER_CASES=cases_path, VELTO_TESTER_REPORT=report_path)
        run = subprocess.run([args.tests, "--gtest_filter=NetworkTesterCases.*"], env=env, capture_output=True,
                             text=True, timeout=100)
        logs = [standin.stop() for standin in standins]
        if run.returncode != 0:
            sys.stdout.write(run.stdout[-5000:])
            return 1
        with open(report_path, encoding="utf-8") as handle:
            reports = [json.loads(line) for line in handle]
        if len(reports) != len(CASES):
            failures.append(f"{len(reports)} reports for {len(CASES)} cases")
        for (name, options, public, server, nat), report, log in zip(CASES, reports, logs):
            result, request = expected(options, public, server, nat)
            if report["result"] != result or report["cached"] != result:
                failures.append(f"{name}: result {report['result']}, cached {report['cached']}; expected {result}")
            if (result == -2) != (report["invalidType"] == 1):
                failures.append(f"{name}: {report['invalidType']} invalid-type reports")
            requests = [m for m in log if m["event"] in ("test request", "nat request")]
            wanted = {"nat": ["nat request"], "test": ["test request"], None: []}[request]
            if [m["event"] for m in requests] != wanted:
                failures.append(f"{name}: the stand-in got {requests}, expected one {wanted}")
            elif request == "test" and requests[0]["bytes"] != (bytes([253]) + struct.pack(">i", report["gamePort"])).hex():
                failures.append(f"{name}: request {requests[0]['bytes']} is not 253 and port {report['gamePort']}")
            print(f"{name}: {report['result']}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
