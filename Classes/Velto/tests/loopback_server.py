#!/usr/bin/env python3
"""HTTP server on 127.0.0.1 for the download tests.

Prints "PORT <n>" once it listens (port 0 picks a free one) and appends one
JSON line per request to the log file (method, path, headers, body length).

Paths:
  /files/NAME             the file NAME of the root folder, with Content-Length
  /nolength/NAME          the same without Content-Length: chunked with
                          ?mode=chunked, else ended by closing the connection
  /slow/NAME              the file with Content-Length
                          (both take ?chunk=N&delay=S: pieces of N bytes,
                          S seconds apart)
  /status/CODE            that status with a short body
  /auth/NAME              the file behind basic authentication (--user, --password)
  /redirect?to=URL        302 to URL
  /echo                   the request body back (POST)
  /collect/NAME           a sink for posted reports: the log line keeps the
                          body as "text" (UTF-8); the answer is the status on
                          the first line of the root's file NAME.status (each
                          request takes one line off, the last line stays),
                          200 without it; while the file NAME.hold exists the
                          answer is held back (at most 60 s)
  /typed/NAME?type=T      the file NAME with "Content-Type: T"
  /form?expect=NAME       a multipart form post checked byte for byte against
                          the standard library's MIME encoding (the email
                          package) of the fields that the JSON file NAME of the
                          root lists: [{"name", "type", "filename" (may be
                          null), "data" (hex)}]; answers "match", else where
                          the bytes first differ; the body received is kept
                          as NAME.received

With --serial the server takes one connection at a time, in the order they
were opened, and closes each after its answer: requests a client opened
together are logged in the order it opened them (a held answer holds all).
"""
import argparse
import base64
import email.message
import email.policy
import io
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from email.generator import BytesGenerator
from email.mime.multipart import MIMEMultipart
from email.mime.nonmultipart import MIMENonMultipart
from http.server import BaseHTTPRequestHandler, HTTPServer, ThreadingHTTPServer

LOG_LOCK = threading.Lock()


def reference_multipart(boundary, fields):
    """The body the email package makes of the fields under that boundary.

    The package rewrites line ends inside payloads, so each part carries a
    placeholder that the field's bytes replace afterwards."""
    message = MIMEMultipart("form-data", boundary=boundary)
    del message["MIME-Version"]
    message.preamble = ""
    message.epilogue = ""
    payloads = []
    for index, field in enumerate(fields):
        maintype, subtype = field["type"].split(";")[0].strip().split("/")
        part = MIMENonMultipart(maintype, subtype)
        del part["MIME-Version"]
        del part["Content-Type"]
        part["Content-Type"] = field["type"]
        parameters = {"name": field["name"]}
        if field.get("filename") is not None:
            parameters["filename"] = field["filename"]
        part.add_header("Content-Disposition", "form-data", **parameters)
        token = "VELTOPAYLOAD%04d" % index
        part.set_payload(token)
        payloads.append((token.encode("ascii"), bytes.fromhex(field["data"])))
        message.attach(part)
    out = io.BytesIO()
    BytesGenerator(out, policy=email.policy.HTTP).flatten(message)
    whole = out.getvalue()
    body = whole[whole.index(b"\r\n\r\n") + 4:]
    for token, data in payloads:
        body = body.replace(token, data, 1)
    return body


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def record(self, body, keep_text=False):
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": {k: v for k, v in self.headers.items()},
            "body": len(body),
            "time": time.time(),
        }
        if keep_text:
            entry["text"] = body.decode("utf-8", "replace")
        with LOG_LOCK:
            with open(self.server.log_path, "a") as log:
                log.write(json.dumps(entry) + "\n")

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def file_bytes(self, name):
        path = os.path.join(self.server.root, os.path.basename(urllib.parse.unquote(name)))
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def send_body(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        if self.server.serial:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def handle_request(self):
        body = self.read_body()
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        parts = url.path.strip("/").split("/", 1)
        kind = parts[0]
        name = parts[1] if len(parts) > 1 else ""
        self.record(body, kind == "collect")

        if kind == "collect":
            self.collect(os.path.basename(name))
            return
        if kind == "status":
            code = int(name)
            self.send_body(code, b"status %d" % code)
            return
        if kind == "redirect":
            self.send_response(302)
            self.send_header("Location", query.get("to", ["/"])[0])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if kind == "echo":
            self.send_body(200, body)
            return
        if kind == "form":
            self.check_form(body, query.get("expect", [""])[0])
            return
        if kind == "typed":
            data = self.file_bytes(name)
            if data is None:
                self.send_body(404, b"no such file")
            else:
                self.send_body(200, data, [("Content-Type", query.get("type", ["text/plain"])[0])])
            return
        if kind == "auth":
            expected = "Basic " + base64.b64encode(
                ("%s:%s" % (self.server.user, self.server.password)).encode()).decode()
            if self.headers.get("Authorization") != expected:
                self.send_body(401, b"who are you", [("WWW-Authenticate", 'Basic realm="velto"')])
                return
            kind = "files"

        if kind == "badlength":
            # The length as the query gives it, whatever it is, then the body
            # until the connection closes.
            self.send_response(200)
            self.send_header("Content-Length", query.get("length", [""])[0])
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"a body of no stated length")
            self.close_connection = True
            return
        data = self.file_bytes(name) if kind in ("files", "nolength", "slow") else None
        if data is None:
            self.send_body(404, b"no such file")
            return
        if kind == "files":
            self.send_body(200, data)
            return
        chunk = int(query.get("chunk", [str(max(len(data), 1))])[0])
        delay = float(query.get("delay", ["0"])[0])
        self.send_response(200)
        if kind == "slow":
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.write_pieces(data, chunk, delay, False)
        elif query.get("mode", [""])[0] == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            self.write_pieces(data, chunk, delay, True)
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.send_header("Connection", "close")
            self.end_headers()
            self.write_pieces(data, chunk, delay, False)
            self.close_connection = True

    def collect(self, name):
        code = 200
        status_path = os.path.join(self.server.root, name + ".status")
        with LOG_LOCK:
            if os.path.isfile(status_path):
                with open(status_path) as f:
                    lines = [line.strip() for line in f if line.strip()]
                if lines:
                    code = int(lines[0])
                    if len(lines) > 1:
                        with open(status_path, "w") as f:
                            f.write("\n".join(lines[1:]) + "\n")
        held_until = time.time() + 60
        while os.path.exists(os.path.join(self.server.root, name + ".hold")) and time.time() < held_until:
            time.sleep(0.02)
        self.send_body(code, b"status %d" % code)

    def check_form(self, body, expect):
        name = os.path.basename(expect)
        with open(os.path.join(self.server.root, name + ".received"), "wb") as kept:
            kept.write(body)
        with open(os.path.join(self.server.root, name)) as f:
            fields = json.load(f)
        header = email.message.Message()
        header["Content-Type"] = self.headers.get("Content-Type", "")
        boundary = header.get_boundary()
        if header.get_content_type() != "multipart/form-data" or not boundary:
            self.send_body(200, b"not a multipart form: " + header["Content-Type"].encode())
            return
        expected = reference_multipart(boundary, fields)
        if body == expected:
            self.send_body(200, b"match")
            return
        at = next((i for i in range(min(len(body), len(expected))) if body[i] != expected[i]),
                  min(len(body), len(expected)))
        self.send_body(200, b"mismatch at byte %d of %d (expected %d): %r / %r" % (
            at, len(body), len(expected), body[at:at + 24], expected[at:at + 24]))

    def write_pieces(self, data, chunk, delay, chunked):
        for at in range(0, len(data), chunk):
            piece = data[at:at + chunk]
            if chunked:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            else:
                self.wfile.write(piece)
            self.wfile.flush()
            if delay > 0:
                time.sleep(delay)

    def do_GET(self):
        try:
            self.handle_request()
        except (BrokenPipeError, ConnectionResetError):
            pass

    do_POST = do_GET
    do_HEAD = do_GET


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--user", default="velto")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--serial", action="store_true")
    args = parser.parse_args()

    # Room for a burst of connections opened in one frame: a full backlog
    # drops them, and the client's retry waits a second.
    HTTPServer.request_queue_size = 128
    server = (HTTPServer if args.serial else ThreadingHTTPServer)(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.serial = args.serial
    server.root = args.root
    server.log_path = args.log
    server.user = args.user
    server.password = args.password
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    open(args.log, "a").close()
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
