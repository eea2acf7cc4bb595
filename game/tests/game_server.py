#!/usr/bin/env python3
"""The game's server for the services' checks, on 127.0.0.1.

Prints "PORT <n>" once it listens and appends one JSON line per request to
the log file (method, path, body as hex, content type). Each role of the endpoint table
has its route; the player id in the path picks the answer, so one probe run
meets every fault in turn:

  /scores/submit/TIME/mountain/M/player/P   the place (7, or the next line
      of places.answers in the root)
  /scores/fetch/M/time/T/player/P           the leaderboard (BOARD, JSON, or the
      root's file named by the next line of boards.answers)

  POST /ghosts/upload, /ghosts/upload-local  a multipart form (id, ghost,
      world, mountain, time): the ghost is kept under ghost-ID-WORLD-MOUNTAIN.lzf
      in the root and the answer is "stored"; id 3 answers the error marker
  /ghosts/download/P/world/W/mountain/M       the kept ghost's bytes, or an
      empty reply; player 9: always empty, player 10: bytes that are no LZF block

  POST /players/register   a form with the compressed record ("ghost"); the
      answer is the one register.json (in the root) gives the record's name,
      else the next line of register.answers ("hold" holds); the record is
      kept as registered-N.lzf, N counting from 1
  POST /players/update     the record and "id"; the answer is the next line of
      update.answers ("ok", "hold", a status number, or any text); the record
      is kept as player-ID.lzf
  /players/fetch/ID        player-ID.lzf, or an empty reply; ID 2 is held

  /catalogue               the next line of catalogue.answers: the name of a
      file of the root to send, "oversized N" for N bytes of catalogue rows
      (streamed), or any other text as it stands

  player 1: the ordinary answer     2: held (no answer for 120 s)
  player 3: an HTML error page      4: truncated JSON
  player 5: 10,000 nested arrays    6: the text "abc"
  player 7: status 500              8: the no-reply marker "none"
  player 11: OVERSIZED bytes of a JSON list, streamed
"""

import argparse
import email.parser
import email.policy
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import lzf_reference

PLACE = "7"
BOARD = [{"name": "Ada", "time": 12.5, "place": 1, "id": 11},
         {"name": "Zo\u00eb \"Q\"", "time": 13.25, "place": 2, "id": 42},
         {"name": "Bo", "time": 20, "place": 3, "id": 9}]
HTML = "<html><body><h1>502 Bad Gateway</h1></body></html>"
MARKER = "none"
ERROR_MARKER = "error"
HOLD_SECONDS = 120
# Four times the services' largest reply limit.
OVERSIZED = 16 << 20
OVERSIZED_ROW = '{"class": "7", "item": "70", "key": "coat", "value": "300"},'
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
            log.write(json.dumps({"method": self.command, "path": self.path, "body": body.hex(),
                                  "type": self.headers.get("Content-Type", "")}) + "\n")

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
            if parts[:2] == ["ghosts", "download"] or parts[:2] == ["players", "fetch"]:
                player = int(parts[2])
            else:
                player = int(parts[parts.index("player") + 1])
        except (ValueError, IndexError):
            player = 0
        if parts[:2] == ["ghosts", "upload"] or parts[:2] == ["ghosts", "upload-local"]:
            self.upload(body)
            return
        if parts[:2] == ["players", "register"] or parts[:2] == ["players", "update"]:
            self.player_post(parts[1], body)
            return
        if parts[:1] == ["catalogue"]:
            answer = self.next_answer("catalogue")
            if answer.startswith("oversized "):
                self.answer_oversized(int(answer.split()[1]))
                return
            path = os.path.join(self.server.root, answer)
            self.answer(200, open(path, encoding="utf-8").read() if os.path.isfile(path) else answer)
            return
        if player == 2:
            time.sleep(HOLD_SECONDS)
            return
        if player == 11:
            self.answer_oversized(OVERSIZED)
            return
        if parts[:2] == ["players", "fetch"]:
            path = os.path.join(self.server.root, "player-%d.lzf" % player)
            self.answer_bytes(open(path, "rb").read() if os.path.exists(path) else b"")
        elif parts[:2] == ["ghosts", "download"]:
            self.download(parts, player)
        elif parts[:2] == ["scores", "submit"]:
            places = os.path.exists(os.path.join(self.server.root, "places.answers"))
            self.answer(*fault(player, self.next_answer("places") if places else PLACE))
        elif parts[:2] == ["scores", "fetch"]:
            boards = os.path.exists(os.path.join(self.server.root, "boards.answers"))
            board = os.path.join(self.server.root, self.next_answer("boards")) if boards else None
            self.answer(*fault(player, open(board, encoding="utf-8").read() if board else json.dumps(BOARD)))
        else:
            self.answer(404, "no such route")

    def form(self, body):
        """The multipart form's fields by name, as bytes."""
        head = "Content-Type: %s\r\n\r\n" % self.headers.get("Content-Type", "")
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head.encode("latin-1") + body)
        fields = {}
        for part in message.iter_parts():
            fields[part.get_param("name", header="content-disposition")] = part.get_payload(decode=True)
        return fields

    def upload(self, body):
        fields = self.form(body)
        try:
            player = int(fields["id"])
            world, mountain = int(fields["world"]), int(fields["mountain"])
        except (KeyError, ValueError):
            self.answer(400, "a form without its fields")
            return
        if player == 2:
            time.sleep(HOLD_SECONDS)
            return
        if player == 11:
            self.answer_oversized(OVERSIZED)
            return
        if player == 3:
            self.answer(200, ERROR_MARKER + ": refused\n")
            return
        name = "ghost-%d-%d-%d.lzf" % (player, world, mountain)
        with open(os.path.join(self.server.root, name), "wb") as out:
            out.write(fields["ghost"])
        with open(os.path.join(self.server.root, name + ".time"), "wb") as out:
            out.write(fields["time"])
        self.answer(200, "  stored\n")

    def next_answer(self, name):
        """Takes the first line off the root's NAME.answers; the last line stays."""
        path = os.path.join(self.server.root, name + ".answers")
        with LOG_LOCK:
            lines = open(path, encoding="utf-8").read().splitlines() if os.path.exists(path) else []
            if len(lines) > 1:
                with open(path, "w", encoding="utf-8") as out:
                    out.write("\n".join(lines[1:]) + "\n")
        return lines[0] if lines else "ok"

    def by_name(self, packed):
        """register.json's answer for the compressed record's name, or None."""
        path = os.path.join(self.server.root, "register.json")
        if not os.path.exists(path):
            return None
        try:
            record = json.loads(lzf_reference.decompress(packed, 1 << 20).decode("utf-8"))
        except (ValueError, UnicodeDecodeError, AttributeError, lzf_reference.CorruptBlock):
            return None
        with open(path, encoding="utf-8") as f:
            return json.load(f).get(record.get("name") if isinstance(record, dict) else None)

    def player_post(self, kind, body):
        fields = self.form(body)
        if kind == "register":
            with LOG_LOCK:
                self.server.registered += 1
                name = "registered-%d.lzf" % self.server.registered
        else:
            name = "player-%s.lzf" % fields.get("id", b"0").decode("ascii", "replace")
        with open(os.path.join(self.server.root, name), "wb") as out:
            out.write(fields.get("ghost", b""))
        answer = self.by_name(fields.get("ghost", b"")) if kind == "register" else None
        if answer is None:
            answer = self.next_answer(kind)
        if answer == "hold":
            time.sleep(HOLD_SECONDS)
        elif answer.isdigit() and len(answer) == 3:
            self.answer(int(answer), "status " + answer)
        else:
            self.answer(200, answer)

    def download(self, parts, player):
        try:
            world, mountain = int(parts[parts.index("world") + 1]), int(parts[parts.index("mountain") + 1])
        except (ValueError, IndexError):
            self.answer(400, "a path without world and mountain")
            return
        if player == 10:
            self.answer_bytes(b"\xff\x00\x01not a block")
            return
        path = os.path.join(self.server.root, "ghost-%d-%d-%d.lzf" % (player, world, mountain))
        self.answer_bytes(b"" if player == 9 or not os.path.exists(path) else open(path, "rb").read())

    def answer_oversized(self, size):
        """About size bytes of a whole JSON list of catalogue rows, a
        megabyte at a time; a client that hangs up early ends it."""
        count = max(1, (size - 2) // len(OVERSIZED_ROW))
        length = 2 + count * len(OVERSIZED_ROW) - 1
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(length))
        self.end_headers()
        per_chunk = max(1, (1 << 20) // len(OVERSIZED_ROW))
        try:
            self.wfile.write(b"[")
            sent = 0
            while sent < count:
                rows = min(per_chunk, count - sent)
                chunk = OVERSIZED_ROW * rows
                sent += rows
                self.wfile.write((chunk[:-1] if sent == count else chunk).encode("ascii"))
            self.wfile.write(b"]")
        except (BrokenPipeError, ConnectionResetError):
            pass

    def answer_bytes(self, data):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.route(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.route(self.rfile.read(length))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", required=True)
    parser.add_argument("--root", required=True, help="where uploaded ghosts are kept")
    options = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.log_path = options.log
    server.root = options.root
    server.registered = 0
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
