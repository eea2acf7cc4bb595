#!/usr/bin/env python3
"""Checks the REST kit's OAuth signer against RFC 5849, computed here.

    oauth_check.py MONO PROBE CASES WORK

1. Each request of CASES, signed by the probe at its fixed nonce and time,
   gives the Authorization header Python makes with hmac and hashlib over
   its own base string (query decoded and encoded again, sorted by name
   then value, oauth_ query parameters left out).
2. The token exchanges run against a server on 127.0.0.1 that checks every
   signature the same way: over HTTP, and over HTTPS with a test authority
   made here with openssl (VELTO_CA_FILE). Without that setting, with another
   authority, or with a certificate for another name, the exchange fails and
   the server sees no request.
"""

import base64
import hashlib
import hmac
import json
import os
import shutil
import ssl
import subprocess
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FAILURES = []


def check(condition, message, detail=""):
    print(("ok " if condition else "FAIL ") + message + ("" if condition else detail))
    if not condition:
        FAILURES.append(message)


def encode(text):
    return urllib.parse.quote(text.encode("utf-8"), safe="-._~")


def normalized_url(url):
    parts = urllib.parse.urlsplit(url)
    scheme = parts.scheme.lower()
    host = parts.hostname.lower()
    port = parts.port
    default = port is None or (scheme == "http" and port == 80) or (scheme == "https" and port == 443)
    return "%s://%s%s%s" % (scheme, host, "" if default else ":%d" % port, parts.path or "/")


def base_string(method, url, oauth):
    """oauth: wire names (oauth_...) to values, secrets and signature left out."""
    query = urllib.parse.urlsplit(url).query
    pairs = [(name, value) for name, value in urllib.parse.parse_qsl(query, keep_blank_values=True)
             if not name.startswith("oauth_")]
    pairs += [(name, value) for name, value in oauth.items() if value]
    encoded = sorted((encode(name), encode(value)) for name, value in pairs)
    joined = "&".join("%s=%s" % pair for pair in encoded)
    return "&".join([method, encode(normalized_url(url)), encode(joined)])


def signature(base, consumer_secret, token_secret):
    key = (encode(consumer_secret) + "&" + encode(token_secret)).encode("ascii")
    return base64.b64encode(hmac.new(key, base.encode("ascii"), hashlib.sha1).digest()).decode("ascii")


def expected_header(case):
    oauth = {"oauth_consumer_key": case["consumer_key"], "oauth_nonce": case["nonce"],
             "oauth_signature_method": "HMAC-SHA1", "oauth_timestamp": case["timestamp"],
             "oauth_token": case["token"], "oauth_version": "1.0"}
    base = base_string(case["method"], case["url"], oauth)
    oauth["oauth_signature"] = signature(base, case["consumer_secret"], case["token_secret"])
    items = ", ".join('%s="%s"' % (name, encode(value)) for name, value in sorted(oauth.items()) if value)
    realm = case.get("realm")
    return ("OAuth realm=\"%s\", %s" % (realm, items) if realm else "OAuth " + items), base


def parse_header(header):
    assert header.startswith("OAuth ")
    fields = {}
    for item in header[len("OAuth "):].split(", "):
        name, _, quoted = item.partition("=")
        fields[name] = urllib.parse.unquote(quoted.strip('"'))
    return fields


def verify(method, url, header, consumer_secret, token_secret):
    fields = parse_header(header)
    given = fields.pop("oauth_signature", None)
    fields.pop("realm", None)
    want = signature(base_string(method, url, fields), consumer_secret, token_secret)
    return given == want, fields


def signing_cases(mono, probe, cases_path):
    with open(cases_path, encoding="utf-8") as source:
        cases = json.load(source)
    result = subprocess.run([mono, probe, "oauth", cases_path], stdout=subprocess.PIPE, timeout=120)
    lines = [json.loads(line) for line in result.stdout.decode("ascii").splitlines()]
    check(len(lines) == len(cases), "one header per case (%d of %d)" % (len(lines), len(cases)))
    for case, line in zip(cases, lines):
        header, base = expected_header(case)
        check(line["base"] == base, "%s: base string" % case["name"], "\n   got  %s\n   want %s" % (line["base"], base))
        check(line["header"] == header, "%s: header" % case["name"], "\n   got  %s\n   want %s" % (line["header"], header))
        check(case["consumer_secret"] not in line["header"], "%s: no secret in the header" % case["name"])
    reference = next(c for c in cases if c["name"] == "reference photos request")
    # The reference request's signature as published with the protocol.
    check('oauth_signature="tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D"' in lines[cases.index(reference)]["header"],
          "the reference request has the published signature")


class Exchanges(BaseHTTPRequestHandler):
    CONSUMER_SECRET = "probe-secret-\u00e9"
    seen = []

    def log_message(self, *args):
        pass

    def do_POST(self):
        self.handle_request("POST")

    def do_GET(self):
        self.handle_request("GET")

    def handle_request(self, method):
        scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
        url = "%s://127.0.0.1:%d%s" % (scheme, self.server.server_port, self.path)
        header = self.headers.get("Authorization", "")
        path = urllib.parse.urlsplit(self.path).path
        token_secret = "request-secret" if path == "/access_token" else ""
        good, fields = verify(method, url, header, self.CONSUMER_SECRET, token_secret)
        self.seen.append((path, good, fields))
        if not good:
            body = b"bad signature"
            self.send_response(401)
        elif path == "/request_token" and not fields.get("oauth_token"):
            body = b"oauth_token=request-token&oauth_token_secret=request-secret&oauth_callback_confirmed=true"
            self.send_response(200)
        elif (path == "/access_token" and fields.get("oauth_token") == "request-token" and
              fields.get("oauth_verifier") == "probe-verifier"):
            body = b"oauth_token=access-token&oauth_token_secret=access-secret"
            self.send_response(200)
        else:
            body = b"unexpected"
            self.send_response(400)
        self.send_header("Content-Type", "application/x-www-form-urlencoded")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def serve(cert=None, key=None):
    server = ThreadingHTTPServer(("127.0.0.1", 0), Exchanges)
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    # shutdown() waits for the loop's next look at its flag: a short look keeps that wait short.
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.02}, daemon=True).start()
    return server


def openssl(*args):
    subprocess.run(["openssl"] + list(args), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_authority(folder, name):
    key, cert = os.path.join(folder, name + ".key"), os.path.join(folder, name + ".pem")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
            "-subj", "/CN=" + name, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return cert, key


def make_server_certificate(folder, authority, label, alt_name):
    ca_cert, ca_key = authority
    key, request, cert = (os.path.join(folder, label + suffix) for suffix in (".key", ".csr", ".pem"))
    extensions = os.path.join(folder, label + ".ext")
    with open(extensions, "w") as out:
        out.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" % alt_name)
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request, "-subj", "/CN=" + label)
    openssl("x509", "-req", "-in", request, "-CA", ca_cert, "-CAkey", ca_key, "-CAcreateserial", "-out", cert,
            "-days", "2", "-extfile", extensions)
    return cert, key


def exchange(mono, probe, base_url, ca_file=None):
    environment = dict(os.environ)
    environment.pop("VELTO_CA_FILE", None)
    if ca_file:
        environment["VELTO_CA_FILE"] = ca_file
    result = subprocess.run([mono, probe, "oauth", "exchange", base_url], stdout=subprocess.PIPE,
                            env=environment, timeout=120)
    return result.stdout.decode("utf-8").splitlines()


def exchanges(mono, probe, work):
    Exchanges.seen = []
    server = serve()
    lines = exchange(mono, probe, "http://127.0.0.1:%d" % server.server_port)
    server.shutdown()
    check(lines[:2] == ["request request-token true", "access access-token"], "plain exchanges: %r" % lines[:2])
    check([good for _, good, _ in Exchanges.seen] == [True, True], "the server verified both signatures")
    header = lines[2][len("header "):] if len(lines) > 2 else ""
    good, fields = verify("GET", "http://127.0.0.1:%d/resource?a=1" % server.server_port, header,
                          Exchanges.CONSUMER_SECRET, "access-secret")
    check(good and fields.get("oauth_token") == "access-token" and fields.get("oauth_verifier") == "probe-verifier",
          "a later request is signed with the access token")

    folder = os.path.join(work, "tls")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    authority = make_authority(folder, "restkit-test-ca")
    other = make_authority(folder, "restkit-other-ca")
    right = make_server_certificate(folder, authority, "loopback", "IP:127.0.0.1")
    wrong_name = make_server_certificate(folder, authority, "elsewhere", "DNS:elsewhere.invalid")
    for label, certificate, bundle, succeeds in [("test authority", right, authority[0], True),
                                                 ("no authority file", right, None, False),
                                                 ("another authority", right, other[0], False),
                                                 ("another name", wrong_name, authority[0], False)]:
        Exchanges.seen = []
        server = serve(*certificate)
        lines = exchange(mono, probe, "https://127.0.0.1:%d" % server.server_port, bundle)
        server.shutdown()
        if succeeds:
            check(lines[:2] == ["request request-token true", "access access-token"],
                  "TLS with the %s: %r" % (label, lines[:2]))
        else:
            check(len(lines) == 1 and lines[0].startswith("error ") and not Exchanges.seen,
                  "TLS with %s is refused before any request: %r" % (label, lines))


def main():
    mono, probe, cases, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    signing_cases(mono, probe, cases)
    exchanges(mono, probe, work)
    print("%d failures" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
