#!/usr/bin/env python3
"""The game's server for the services' checks, on 127.0.0.1.

Prints "PORT <n>" once it listens and appends one JSON line per request to
the log file (method, path, body as hex). Each role of the endpoint table
has its route; the player id in the path picks the answer, so one probe run
meets every fault in turn:

  /scores/submit/TIME/mountain/M/player/P   the place (7)
  /scores/fetch/M/time/T/player/P           the leaderboard (BOARD, JSON)

  player 1: the ordinary answer     2: held (no answer for 120 s)
  player 3: an HTML error page      4: truncated JSON
  player 5: 10,000 nested arrays    6: the text "abc"
  player 7: status 500              8: the no-reply marker "none"
"""

import argparse
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PLACE = "7"
BOARD = [{"name": "Ada", "time": 12.5, "place": 1, "id": 11},
         {"name": "Zo\u00eb \"Q\"", "time": 13.25, "place": 2, "id": 42},
         {"name": "Bo", "time": 20, "place": 3, "id": 9}]
HTML = "<html><body><h1>502 Bad Gateway</h1></body></html>"
MARKER = "none"
HOLD_SECONDS = 120
LOG_LOCK = threading.Lock()


def fault(player, ordinary):
    """(status, body) for the player id's answer."""
    return {
        1: (200, ordinary),
        3: (200, HTML),
        4: (200, ordinary[:len(ordinary) // 2]),
        5: (200, "[" * 10000 + "]" * 10000),
        6: (200, "abc"),
        7: (500, "server error"),
        8: (200, MARKER),
    }.get(player, (404, "unknown"))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def record(self, body):
        with LOG_LOCK, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"method": self.command, "path": self.path, "body": body.hex()}) + "\n")

    def answer(self, status, text):
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def route(self, body):
        parts = self.path.split("?")[0].strip("/").split("/")
        self.record(body)
        try:
            player = int(parts[parts.index("player") + 1])
        except (ValueError, IndexError):
            player = 0
        if player == 2:
            time.sleep(HOLD_SECONDS)
            return
        if parts[:2] == ["scores", "submit"]:
            self.answer(*fault(player, PLACE))
        elif parts[:2] == ["scores", "fetch"]:
            self.answer(*fault(player, json.dumps(BOARD)))
        else:
            self.answer(404, "no such route")

    def do_GET(self):
        self.route(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.route(self.rfile.read(length))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", required=True)
    options = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.log_path = options.log
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
