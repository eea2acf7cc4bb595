#!/usr/bin/env python3
"""A raw-socket HTTP server on 127.0.0.1 for the REST client's checks.

    rest_loopback.py SCRIPT LOG [CERT KEY]

SCRIPT is a JSON object from request path (without the query) to its
answer: {"status", "headers", "body", "cut", "stall"}. "cut" sends the
headers with the full Content-Length and half the body, then closes;
"stall" reads the request and answers nothing until the client goes.
Every request's bytes go to LOG as one JSON line {"raw": hex}, written as
soon as the request is read. With CERT and KEY it speaks TLS. Prints
"PORT <n>" once it listens.
"""

import json
import socket
import ssl
import sys
import threading
import time
import urllib.parse

LOCK = threading.Lock()
REASONS = {200: "OK", 404: "Not Found"}


def read_request(connection):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = connection.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = connection.recv(65536)
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body


def serve_one(connection, script, log, context=None):
    try:
        request = read_request(connection)
        if request is None:
            return
        with LOCK, open(log, "a") as out:
            out.write(json.dumps({"raw": request.hex()}) + "\n")
        target = request.split(b" ")[1].decode("ascii")
        path = urllib.parse.urlsplit(target).path
        answer = script.get(path, {"status": 404, "body": "unscripted"})
        if answer.get("stall"):
            while connection.recv(1):
                pass
            return
        body = answer.get("body", "").encode("utf-8")
        status = answer.get("status", 200)
        lines = ["HTTP/1.1 %d %s" % (status, REASONS.get(status, "Status")),
                 "Content-Length: %d" % len(body), "Connection: close"]
        lines += ["%s: %s" % item for item in answer.get("headers", {}).items()]
        head = ("\r\n".join(lines) + "\r\n\r\n").encode("utf-8")
        if answer.get("cut"):
            connection.sendall(head + body[:len(body) // 2])
            time.sleep(0.05)
            return
        connection.sendall(head + body)
    except OSError:
        pass
    finally:
        connection.close()


def main():
    with open(sys.argv[1]) as source:
        script = json.load(source)
    log = sys.argv[2]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    context = None
    if len(sys.argv) == 5:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
    print("PORT %d" % listener.getsockname()[1], flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve_tls if context else serve_one, args=(connection, script, log, context),
                         daemon=True).start()


def serve_tls(connection, script, log, context):
    try:
        connection = context.wrap_socket(connection, server_side=True)
    except (OSError, ssl.SSLError):
        # A client that refuses the certificate ends the handshake.
        connection.close()
        return
    serve_one(connection, script, log)


if __name__ == "__main__":
    main()
