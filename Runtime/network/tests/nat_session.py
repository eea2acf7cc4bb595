#!/usr/bin/env python3
"""Networking's two-player session with the client joining by the server's
GUID through facilitator_standin.

    nat_session.py --player P --databuild D --managed M --work W --standin FACILITATOR_STANDIN

The server starts with NAT punch-through on and logs its GUID; once the
stand-in has seen it connect, the client connects by that GUID alone. The
session's oracles (two_players.py) then hold unchanged: the poses, states and
the handshake in the captures. The stand-in's log, decoded by nat_oracle.py's
layouts: the client asked for the server's GUID, and each side was told the
other's address and port as the stand-in saw them, the client as the side
that asked, both with one start; no open went astray.
"""

import json
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "standins"))
import nat_oracle  # noqa: E402
import two_players  # noqa: E402
from standin_process import Standin  # noqa: E402


class ByGuid:
    """The session's joining: the services file names the stand-in for both players."""

    def __init__(self, standin, work):
        self.standin = standin
        self.services = os.path.join(work, "services.json")
        with open(self.services, "w", encoding="utf-8") as handle:
            json.dump({"facilitator": "127.0.0.1:%d" % standin.port}, handle)
        self.server_env = {"VELTO_NETWORK_SERVICES": self.services, "VELTO_NET_NAT": "1"}
        self.guid = None
        self.why = ""

    def client_env(self, server):
        for line in server.lines:
            found = re.search(r"net: \d+ guid (\d+)$", line)
            if found:
                self.guid = found.group(1)
        if self.guid is None:
            self.why = "the server logged no GUID"
            return None
        if not nat_oracle.wait_for(self.standin.log, lambda log: any(
                m["event"] == "incoming" and m["guid"] == self.guid for m in log), timeout=30):
            self.why = "the server never reached the facilitator"
            return None
        return {"VELTO_NETWORK_SERVICES": self.services, "VELTO_NET_GUID": self.guid}


def check_log(log, guid):
    failures = []
    requests = nat_oracle.messages(log, "open request", nat_oracle.OPEN_REQUEST)
    if [f["guid"] for _, f in requests] != [int(guid)]:
        return ["the facilitator was asked for %s, the server's GUID is %s" % (requests, guid)]
    client = requests[0][0]["guid"]
    seen = {m["guid"]: m["from"] for m in log if m["event"] == "incoming"}
    starts = {m["guid"]: f for m, f in nat_oracle.messages(log, "sent connect at", nat_oracle.CONNECT_AT)}
    for side, other, asked in ((client, guid, 1), (guid, client, 0)):
        want = {"guid": int(other), "address": seen.get(other, ":").split(":")[0],
                "port": int(seen.get(other, ":0").split(":")[1] or 0), "asked": asked}
        got = starts.get(side)
        if got is None or any(got[k] != v for k, v in want.items()):
            failures.append("%s was told %s; the facilitator saw %s" % (side, got, want))
    if len({f["start"] for f in starts.values()}) != 1:
        failures.append("the sides were given different starts: %s" % starts)
    if any(m["event"] in ("sink", "sent unknown", "sent gone") for m in log):
        failures.append("an open went astray or the target was refused")
    return failures


def main():
    parser = two_players.player_parser()
    parser.add_argument("--standin", required=True)
    args = parser.parse_args()
    args.relay = False
    args.work = os.path.join(args.work, "nat")
    os.makedirs(args.work, exist_ok=True)
    started = time.monotonic()
    standin = Standin(args.standin, args.work, "facilitator")
    joining = ByGuid(standin, args.work)
    failures = two_players.session(args, joining)
    log = standin.stop()
    if not failures:
        failures = check_log(log, joining.guid)
    for failure in failures:
        print(failure)
    print("%d passed, %d failed (%.1f s)" % (0 if failures else 1, 1 if failures else 0, time.monotonic() - started))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
