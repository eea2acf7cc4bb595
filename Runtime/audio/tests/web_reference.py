#!/usr/bin/python3
"""The audio-web scene: an MP3 clip streamed from a download while it arrives.

    web_reference.py DATABUILD PLAYER GENERATOR SERVER SCENE WORK

The loopback test server (127.0.0.1, a free port) sends the chirp MP3 in
paced pieces; the scene's script makes a streaming clip of the download,
which must read ready before the download is done (once the first pieces
arrived), plays it once the download is complete, and the WAV must hold
mpg123's float decode of the file from the onset (within 1e-6). A URL
without an audio type gives no clip.
"""

import os
import re
import shutil
import subprocess
import sys

import numpy as np

from mix_reference import read_float_wav


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    databuild, player, generator, server_script, scene, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "scene")
    shutil.copytree(scene, source)
    sounds = os.path.join(work, "sounds")
    subprocess.run([sys.executable, generator, sounds], check=True, capture_output=True)
    built = os.path.join(work, "Data")
    subprocess.run([databuild, source, built], check=True, capture_output=True)
    server = subprocess.Popen([sys.executable, server_script, "--root", sounds, "--log", os.path.join(work, "server.log")],
                              stdout=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline()
        match = re.match(r"PORT (\d+)", line)
        if not match:
            sys.exit("FAIL: the server did not start: " + line)
        url = "http://127.0.0.1:%s/slow/chirp.mp3?chunk=1024&delay=0.02" % match.group(1)
        wav = os.path.join(work, "mix.wav")
        # Readiness before the download's end follows the network's pace:
        # headless runs otherwise pace web requests and hand the download
        # over whole at one refresh.
        env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"), VELTO_TEST_AUDIO_URL=url,
                   VELTO_WEB_PACING="clock")
        result = subprocess.run([player, "-headless", "-datafolder", built, "-frames", "400", "-audiowav", wav],
                                capture_output=True, text=True, env=env, timeout=120)
    finally:
        server.kill()
        server.wait()
    log = result.stdout + result.stderr
    if result.returncode != 0:
        sys.exit("FAIL: the player exited with %d:\n%s" % (result.returncode, log))
    ok = True
    ready = re.search(r"web ready (\d) (\S+)", log)
    early = ready is not None and ready.group(1) == "0" and float(ready.group(2)) < 1.0
    print("%s: the streaming clip read ready before the download was done (%s)"
          % ("PASS" if early else "FAIL", ready.group(0) if ready else "never ready"))
    ok = ok and early
    refused = "web typeless 0" in log and "Unable to determine the audio type from the URL" in log
    print("%s: a URL without an audio type gives no clip, with the error" % ("PASS" if refused else "FAIL"))
    ok = ok and refused and "web play" in log

    reference_path = os.path.join(work, "chirp-mpg123.wav")
    subprocess.run(["mpg123", "-q", "-e", "f32", "-w", reference_path, os.path.join(sounds, "chirp.mp3")], check=True)
    reference = read_float_wav(reference_path).astype(np.float64)
    heard = read_float_wav(wav).astype(np.float64)
    nonzero = np.nonzero(np.any(heard != 0, axis=1))[0]
    first_reference = int(np.nonzero(np.any(reference != 0, axis=1))[0][0])
    onset = int(nonzero[0]) - first_reference if len(nonzero) else -1
    part = heard[onset:onset + len(reference)] if onset >= 0 else np.zeros((0, 2))
    error = float(np.max(np.abs(part - reference))) if len(part) == len(reference) else 1.0
    same = error <= 1e-6 and not np.any(heard[onset + len(reference):])
    print("%s: the WAV holds mpg123's decode of the downloaded MP3 from sample %d (%d frames, max error %.3g)"
          % ("PASS" if same else "FAIL", onset, len(reference), error))
    ok = ok and same
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
