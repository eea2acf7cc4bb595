#!/usr/bin/env python3
"""What the two-player oracles allow for the timing of two processes on a
loaded machine, and what they still refuse, on small hand-made logs:

- the lag bound: a value the server logged just before its frame's own line
  stays through the next frame, however long; a client that holds it well
  past that frame is still too late;
- the proxy's log: a server's state for a client that already left may go
  undelivered; one for a client still there, or one given to someone else,
  may not.
"""

import os
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "standins"))
import proxy_session  # noqa: E402
import two_players  # noqa: E402


class LagBound(unittest.TestCase):
    # The server's frame lines: a short frame, then the long one in which the client joined.
    FRAMES = [0.000, 0.010, 0.020, 0.300, 0.310, 0.320]
    # The start pose logged at the end of the second frame (just before its line), then moved.
    SERVER = [(0.0095, "start"), (0.0195, "start"), (0.2995, "moved"), (0.3095, "moved")]
    CLIENT_FRAMES = [0.30 + 0.01 * k for k in range(40)]

    def lag_failures(self, client):
        failures = []
        two_players.check_samples("cube", self.SERVER, client, self.FRAMES, self.CLIENT_FRAMES, 0.0, failures)
        return failures

    def test_cases(self):
        interval = 1.0 / two_players.SEND_RATE
        cases = [
            # The server held the start pose until 0.2995: seen just after, in time.
            ("held through the long frame", [(0.31, "start"), (0.33, "moved")], False),
            # Held a send interval, the slack and more past the long frame: too late.
            ("held past the long frame", [(0.30 + interval + two_players.SLACK + 0.1, "start")], True),
        ]
        for name, client, late in cases:
            with self.subTest(name):
                failures = self.lag_failures(client)
                self.assertEqual(bool(failures), late, failures)
                if late:
                    self.assertIn("s old", failures[0])


def wire_address(text):
    """The inverse of proxy_session.address."""
    host, port = text.split(":")
    return bytes(255 - int(b) for b in host.split(".")) + struct.pack(">H", int(port))


class ProxyLog(unittest.TestCase):
    SERVER, CLIENT, OTHER = "127.0.0.1:5000", "127.0.0.1:6000", "127.0.0.1:7000"
    STATE = bytes([proxy_session.TIMESTAMP]) + struct.pack(">Q", 1000) + b"\x01\x02"

    def from_server(self):
        data = bytes([proxy_session.SERVER_WRAPPER]) + wire_address(self.CLIENT) + self.STATE
        return {"event": "from server", "from": self.SERVER, "bytes": data.hex()}

    def log(self, delivered=True, late=None):
        """A server, a client's state given to it (or not), the client's leave relayed, then the
        server's late state and what the proxy did with it (late: None, nothing, or its address)."""
        relay = struct.pack(">iH", 1, proxy_session.RELAY_PORT)
        log = [{"event": "server init", "from": self.SERVER,
                "bytes": (bytes([proxy_session.SERVER_INIT]) + struct.pack(">i", 1)).hex()},
               {"event": "relay port", "to": self.SERVER, "bytes": (bytes([proxy_session.SERVER_INIT]) + relay).hex()},
               self.from_server()]
        if delivered:
            log.append({"event": "unwrapped", "to": self.CLIENT, "bytes": self.STATE.hex()})
        left = bytes([proxy_session.RELAYED]) + wire_address(self.CLIENT) + bytes([proxy_session.DISCONNECTED])
        log += [{"event": "left", "from": self.CLIENT, "bytes": "13"},
                {"event": "relayed", "to": self.SERVER, "bytes": left.hex()}]
        if late is not None:
            log.append(self.from_server())
            if late:
                log.append({"event": "unwrapped", "to": late, "bytes": self.STATE.hex()})
        return log

    def test_cases(self):
        cases = [
            ("every state given", self.log(), 0),
            ("a state after the leave, undelivered", self.log(late=""), 0),
            ("a state dropped while the client is there", self.log(delivered=False), 1),
            ("a state after the leave given to another", self.log(late=self.OTHER), 1),
        ]
        for name, log, failed in cases:
            with self.subTest(name):
                failures, counts = proxy_session.check_standin_log(log, [proxy_session.RELAY_PORT], 9000)
                self.assertEqual(len(failures), failed, failures)
                self.assertEqual(counts.get("left relayed"), 1)


if __name__ == "__main__":
    unittest.main()
