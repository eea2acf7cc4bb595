#!/usr/bin/env python3
"""The kit's sealed packets against Python's own cryptography.

    seal_oracle.py --tool KIT_SEAL_CASES

The public keys and shared secrets must be X25519's (RFC 7748, by the
cryptography package); each direction's key SHA-256 over its label, the
shared secret and the client's and server's public keys. The kit's sealed
packets must open with ChaCha20-Poly1305 under the server-to-client key,
the 12-byte nonce being four zero bytes and the packet's leading 8-byte
big-endian number, numbered from 0. Packets Python seals under the
client-to-server key must open in the kit, but for a repeated nonce, a
flipped byte, one older than 64 behind the highest, and one too short to
hold nonce and tag. A nonce's top byte names its stream (a channel): the
kit seals stream 2 from 2 << 56 on, opens Python's packet of stream 3 with
an opener of stream 3, and refuses it with one of stream 0. An all-zero public key is refused, and fresh key pairs
differ.
"""

import argparse
import hashlib
import json
import os
import subprocess
import sys

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey, X25519PublicKey
from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305

RAW = serialization.Encoding.Raw


def public_of(secret):
    key = X25519PrivateKey.from_private_bytes(secret)
    return key, key.public_key().public_bytes(RAW, serialization.PublicFormat.Raw)


def nonce12(number):
    return bytes(4) + number.to_bytes(8, "big")


def seal(key, number, plain):
    return number.to_bytes(8, "big") + ChaCha20Poly1305(key).encrypt(nonce12(number), plain, None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    args = parser.parse_args()
    client_secret, server_secret = os.urandom(32), os.urandom(32)
    client_key, client_public = public_of(client_secret)
    server_key, server_public = public_of(server_secret)
    shared = server_key.exchange(X25519PublicKey.from_public_bytes(client_public))
    c2s = hashlib.sha256(b"velto seal client to server" + shared + client_public + server_public).digest()
    s2c = hashlib.sha256(b"velto seal server to client" + shared + client_public + server_public).digest()

    plaintexts = [b"", b"velto marker", bytes(range(256)) * 4]
    tampered = bytearray(seal(c2s, 2, b"flipped"))
    tampered[12] ^= 0x01
    # (nonce, text, opens): the kit keeps a 64-nonce window below the highest.
    cases = [(0, b"first", True), (1, b"second", True), (1, b"second", False), (None, bytes(tampered), False),
             (2, b"third", True), (70, b"far ahead", True), (3, b"too old", False), (10, b"within the window", True),
             (10, b"within the window", False), (None, bytes(23), False), (3 << 56, b"another stream", False)]
    packets = [seal(c2s, n, text) if n is not None else text for n, text, _ in cases]
    request = {"clientSecret": client_secret.hex(), "serverSecret": server_secret.hex(),
               "plaintexts": [p.hex() for p in plaintexts], "pythonSealed": [p.hex() for p in packets],
               "streamPlain": b"stream two".hex(), "streamPacket": seal(c2s, 3 << 56, b"another stream").hex()}
    out = json.loads(subprocess.run([args.tool], input=json.dumps(request), capture_output=True, text=True,
                                    check=True).stdout)
    failures = []
    for name, want in (("clientPublic", client_public), ("serverPublic", server_public), ("clientShared", shared),
                       ("serverShared", shared), ("clientToServer", c2s), ("serverToClient", s2c)):
        if out[name] != want.hex():
            failures.append(f"{name}: {out[name]}, X25519 and SHA-256 give {want.hex()}")
    for number, (plain, packet) in enumerate(zip(plaintexts, out["sealed"])):
        packet = bytes.fromhex(packet)
        if packet[:8] != number.to_bytes(8, "big"):
            failures.append(f"sealed packet {number} carries nonce {packet[:8].hex()}")
        try:
            opened = ChaCha20Poly1305(s2c).decrypt(nonce12(number), packet[8:], None)
            if opened != plain:
                failures.append(f"sealed packet {number} opens to other bytes")
        except Exception as error:  # noqa: BLE001 - any failure to open is the finding
            failures.append(f"sealed packet {number} does not open: {error!r}")
    for (n, text, opens), got in zip(cases, out["opened"]):
        if opens != (got is not None) or (opens and bytes.fromhex(got) != text):
            failures.append(f"packet with nonce {n} ({text[:12]!r}): the kit gave {got}, expected opens={opens}")
    stream = bytes.fromhex(out["streamSealed"])
    try:
        opened = ChaCha20Poly1305(s2c).decrypt(nonce12(2 << 56), stream[8:], None)
    except Exception as error:  # noqa: BLE001 - any failure to open is the finding
        opened = repr(error)
    if stream[:8] != (2 << 56).to_bytes(8, "big") or opened != b"stream two":
        failures.append(f"stream 2's first packet carries nonce {stream[:8].hex()} and opens to {opened!r}")
    if out["streamOpened"] != b"another stream".hex():
        failures.append(f"stream 3's opener gave {out['streamOpened']} for Python's packet of stream 3")
    if not out["lowOrderRefused"] or not out["freshPairsDiffer"]:
        failures.append(f"low-order refused {out['lowOrderRefused']}, fresh pairs differ {out['freshPairsDiffer']}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(plaintexts)} sealed and {len(cases)} opened packets checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
