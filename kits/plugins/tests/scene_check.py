#!/usr/bin/env python3
"""Builds a plug-in binding scene, runs it in the player headless with a
scenario and checks what its probe logged.

    scene_check.py DATABUILD PLAYER SCENES WORK CHECK

SCENES is the folder scenes/make_scenes.py wrote; WORK a scratch folder.
CHECK:
  gamecenter  sign-in, a second binding's sign-in while signed in, the
              submissions and their answers split at the last "_", a
              sign-out, a failed sign-in; both name sets of the binding
  rest        rest-cases.json against rest_loopback.py: each request's line,
              form body and override header byte for byte as built here
              (URL escaping of the engine: UTF-8, space as "+", lower-case
              hex); results equal to json.loads of the bodies, integers and
              floats apart; errors for 404, a refused connection and a cut
              body; no canary of the debug-logged case in the log; a
              destroyed host object stops a stalled request unanswered; the
              main-thread queue runs a worker's action after 100 idle frames;
              over TLS, the test authority of VELTO_CA_FILE is trusted, and
              without it or with a certificate for another name the request
              fails before the server sees it
  sundry      every answer of the utility plug-in to its manager's events:
              prompts of one, two and three parts, payloads equal to
              json.loads, a destroyed subscriber skipped by a guarded event
              with one error, the escaped device-token registration URL;
              the binding's calls on the phone player answered by the
              native side and by `service sundry` lines; the kit's event
              listener logs the answers
  demo        the demo base: its columns' areas for the screen, a toggle
              button's captions and size, the console toggled by taps less
              than 0.15 s apart only, the log capture; the first utility
              demo's first button logs the language
  reelcast    the video-sharing SDK records frames 5-64 with 15 paused: an
              MP4 that ffprobe reads as 45 MPEG-4 frames of the screen's
              size, 1.5 s long at 30 a second, with the probe's two metadata
              tags; ffmpeg's decoding of each frame shows that frame's
              background within 6/255 outside the test screen's buttons,
              which the still shows in its corner; one stop logged; the sharing screen
              pauses the game until `service reelcast dismiss`; an upload's
              events come in order and its file equals the recording
              the face cam's texture replaces a material's main texture while
              its session runs, after a `facecam-permission` line; the
              pool's still and the face cam's bars drawn and read back; service
              requests reach the loopback server as JSON POSTs with the
              method in the body; the stopped recording's still loads
  reelcast_panel  the settings' test panel over the button atlas: taps start
              and stop a recording and open the SDK's screen, and the
              buttons it shows follow the recording's events; the
              panel's drawing shows each region's atlas colour where the
              layout puts it
  reelcast_off  without the settings resource nothing is created, nothing
              is recorded and no exception is raised
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tagged_values import ordered, same, untag  # noqa: E402


def build(databuild, sources, work):
    data = os.path.join(work, "Data")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    run = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        sys.exit("the data builder refused %s:\n%s%s" % (sources, run.stdout, run.stderr))
    return data


def play(player, data, work, scenario_lines, frames, environment=None, screenshot=None):
    """Runs the player with the scenario; returns its log text. With a
    screenshot path, the last presented frame is written there as PNG."""
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"))
    env.update(environment or {})
    scenario = os.path.join(work, "scenario.txt")
    with open(scenario, "w") as out:
        out.write("0 activate\n" + "".join(line + "\n" for line in scenario_lines) + "%d quit\n" % frames)
    extra = ["-screenshot", screenshot] if screenshot else []
    run = subprocess.run([player, "-headless", "-datafolder", data, "-frames", str(frames + 4),
                          "-scenario", scenario] + extra, capture_output=True, text=True, timeout=600, env=env)
    text = run.stdout + run.stderr
    with open(os.path.join(work, "player.log"), "w") as out:
        out.write(text)
    if run.returncode != 0:
        sys.exit("the player exited %d:\n%s" % (run.returncode, text[-3000:]))
    if "Exception" in text:
        sys.exit("the player's log reports an exception:\n%s" % text[-3000:])
    return text


def probe_lines(text, word):
    lines = []
    for line in text.splitlines():
        at = line.find(word + " ")
        if at >= 0:
            lines.append(line[at + len(word) + 1:].rstrip())
    return lines


def gamecenter(databuild, player, scenes, work):
    data = build(databuild, os.path.join(scenes, "gamecenter"), work)
    store = os.path.join(work, "sandbox", "Library", "GameCenter")
    os.makedirs(store)
    # A display name holding "_" and a blank, as players' names may.
    with open(os.path.join(store, "GameCenter.json"), "w") as out:
        json.dump({"localPlayer": {"playerID": "G:7", "alias": "Kit", "displayName": "Kit_Kat Racer"}}, out)
    # Completions run on the stand-in's own thread: the steps leave them
    # many frames. A frame is two refreshes (30 frames a second).
    text = play(player, data, work, ["360 service gamecenter sign-out", "540 service gamecenter auth-fail 4"], 880)
    got = probe_lines(text, "gc-probe")
    want = [
        "instance True True",
        # Before any sign-in the plug-in knows no receiver: nothing answers.
        "A authenticated Authenticated",
        "A state True Kit|Kit_Kat Racer|G:7",
        # A signed-in binding asks nothing; a second one hears it is signed in.
        "B authenticated Authenticated",
        "B state True Kit|Kit_Kat Racer|G:7",
        # Answers go to the object of the last sign-in request; the three
        # completions may finish in any order.
        ["B achievement ach_speed_1|", "B reset", "B score board_1|"],
        "B score board_2|User Not Authenticated",
        # A failed sign-in still sends the last player's variables.
        "C authenticated The player has declined Game Center.",
        "C state False Kit|Kit_Kat Racer|G:7",
        "done",
    ]
    faults = []
    at = want.index(next(item for item in want if isinstance(item, list)))
    middle = want[at]
    want = want[:at] + middle + want[at + 1:]
    got = got[:at] + sorted(got[at:at + len(middle)]) + got[at + len(middle):]
    if got != want:
        faults.append("the probe logged:\n  " + "\n  ".join(got) + "\nnot:\n  " + "\n  ".join(want))
    for fault in faults:
        print("fault: " + fault)
    print("gamecenter: %d probe lines, %d faults" % (len(got), len(faults)))
    return 1 if faults else 0


HERE = os.path.dirname(os.path.abspath(__file__))
# The bytes the engine's URL escaping writes as %xx besides controls and non-ASCII.
URL_ESCAPED = set(b"@&;:<>=?\"'/\\!#%+")


def escape_url(text):
    out = []
    for byte in text.encode("utf-8"):
        if byte == 32:
            out.append("+")
        elif byte < 32 or byte > 126 or byte in URL_ESCAPED:
            out.append("%%%02x" % byte)
        else:
            out.append(chr(byte))
    return "".join(out)








def expected_request(case, base_path):
    """The request line, and the body of a form post, that the client must send."""
    path = case["path"]
    if path.startswith("ABSOLUTE/"):
        target = "/" + path[len("ABSOLUTE/"):]
    else:
        target = base_path + (path[1:] if path.startswith("/") else path)
    texts = [(key, value) for key, value in case.get("params", {}).items() if isinstance(value, str)]
    if case["verb"] == "Get":
        separator = "&" if "?" in path else "?"
        for key, value in texts:
            target += separator + escape_url(key) + "=" + escape_url(value)
            separator = "&"
        return "GET %s HTTP/1.1" % target, None
    body = "&".join(escape_url(key) + "=" + escape_url(value) for key, value in texts)
    # The engine's web request sends a post without a body as a GET.
    if not body:
        return "GET %s HTTP/1.1" % target, None
    return "POST %s HTTP/1.1" % target, body.encode("ascii")


def rest(databuild, player, scenes, work):
    import socket
    data = build(databuild, os.path.join(scenes, "rest"), work)
    with open(os.path.join(HERE, "rest-cases.json"), encoding="utf-8") as source:
        cases = json.load(source)
    base_path = "/base/"
    tls_cases = [case for case in cases if case.get("tls")]
    cases = [case for case in cases if not case.get("tls")]
    script = {}
    for case in cases:
        if case["path"].startswith("REFUSED/"):
            continue
        path = expected_request(case, base_path)[0].split(" ")[1].split("?")[0]
        script[path] = dict(case.get("response", {}), stall=case.get("stall", False))
    log_path = os.path.join(work, "requests.jsonl")
    server, port = start_loopback(work, "plain", script, log_path)
    try:
        closed = socket.socket()
        closed.bind(("127.0.0.1", 0))
        refused_port = closed.getsockname()[1]
        closed.close()
        endpoints = os.path.join(work, "endpoints.json")
        with open(endpoints, "w") as out:
            json.dump({"rest-loopback": "http://127.0.0.1:%d%s" % (port, base_path),
                       "rest-absolute": "http://127.0.0.1:%d/" % port,
                       "rest-refused": "http://127.0.0.1:%d/" % refused_port}, out)
        text = play(player, data, work, [], 20000, {"VELTO_SERVICE_ENDPOINTS": endpoints,
                                                    "VELTO_REST_CASES": os.path.join(HERE, "rest-cases.json")})
    finally:
        server.kill()
        server.wait()
    faults = []
    answers = {}
    for line in probe_lines(text, "rest-probe"):
        answer = json.loads(line)
        answers[answer["name"]] = answer
    requests = []
    with open(log_path) as source:
        for line in source:
            requests.append(bytes.fromhex(json.loads(line)["raw"]))
    for case in cases:
        name = case["name"]
        line, body = expected_request(case, base_path)
        if not case["path"].startswith("REFUSED/"):
            matching = [r for r in requests if r.split(b"\r\n")[0].decode("latin-1") == line]
            if len(matching) != 1:
                faults.append("%s: %d requests with the line %r; the server saw %r" % (
                    name, len(matching), line, [r.split(b"\r\n")[0] for r in requests]))
            else:
                head, _, sent = matching[0].partition(b"\r\n\r\n")
                if body is not None and sent != body:
                    faults.append("%s: form body %r, not %r" % (name, sent, body))
                override = b"\r\nX-HTTP-Method-Override: PUT" in head
                if override != (case["verb"] == "Put"):
                    faults.append("%s: method-override header %s" % (name, "present" if override else "missing"))
        answer = answers.get(name)
        if case.get("no_handler") or case.get("stall"):
            if answer is not None:
                faults.append("%s: a handler ran: %r" % (name, answer))
            continue
        if answer is None:
            faults.append("%s: no answer" % name)
            continue
        response = case.get("response", {})
        if name in ("status-404", "close-mid-body", "refused"):
            if not answer["error"] or (name == "status-404" and "404" not in answer["error"]):
                faults.append("%s: error %r" % (name, answer["error"]))
            else:
                print("%s: the engine's error %r" % (name, answer["error"]))
            continue
        if answer["error"] is not None:
            faults.append("%s: error %r" % (name, answer["error"]))
            continue
        got = untag(answer["result"])
        body_text = response.get("body", "")
        content = response.get("headers", {}).get("Content-Type", "").lower()
        is_json = (case.get("force_json") or "/json" in content or "/javascript" in content) and \
            body_text[:1] in ("[", "{")
        want = body_text
        if is_json:
            try:
                want = ordered(json.loads(body_text))
            except ValueError:
                want = body_text
        if not same(got, want):
            faults.append("%s: result %r, not %r" % (name, got, want))
    log_lines = [l for l in text.splitlines() if "rest-probe" not in l]
    if any("canary" in l for l in log_lines):
        faults.append("a canary reached the log: %r" % [l for l in log_lines if "canary" in l])
    if not any("URL: " in l and "token=***" in l for l in log_lines):
        faults.append("the debug-logged request's masked URL is not in the log")
    queue = probe_lines(text, "queue-probe")
    if queue not in (["ran 0"], ["ran 1"]):
        faults.append("the main-thread queue ran the worker's action: %r (want within one frame)" % queue)
    if "rest-probe-done" not in text:
        faults.append("the probe did not finish")
    faults += tls(player, data, work, tls_cases[0])
    for fault in faults:
        print("fault: " + fault)
    print("rest: %d cases, %d requests seen, %d faults" % (len(cases), len(requests), len(faults)))
    return 1 if faults else 0


def start_loopback(work, label, script, log_path, certificate=()):
    script_path = os.path.join(work, label + "-script.json")
    with open(script_path, "w") as out:
        json.dump(script, out)
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "rest_loopback.py"), script_path, log_path] +
                              list(certificate), stdout=subprocess.PIPE, text=True)
    return server, int(server.stdout.readline().split()[1])


def tls(player, data, work, case):
    """The client over HTTPS: the test authority through VELTO_CA_FILE is
    trusted; without it, or with a certificate for another name, the request
    fails before the server sees it."""
    from oauth_check import make_authority, make_server_certificate
    folder = os.path.join(work, "tls")
    os.makedirs(folder, exist_ok=True)
    authority = make_authority(folder, "rest-test-ca")
    right = make_server_certificate(folder, authority, "loopback", "IP:127.0.0.1")
    wrong_name = make_server_certificate(folder, authority, "elsewhere", "DNS:elsewhere.invalid")
    faults = []
    for label, certificate, bundle, want_error in [
            ("tls-authority", right, authority[0], None),
            ("tls-no-authority", right, None, "The certificate for this server is invalid."),
            ("tls-other-name", wrong_name, authority[0], "")]:
        log_path = os.path.join(folder, label + ".jsonl")
        server, port = start_loopback(folder, label, {"/secure": case["response"]}, log_path, certificate)
        try:
            endpoints = os.path.join(folder, label + "-endpoints.json")
            with open(endpoints, "w") as out:
                json.dump({"rest-loopback": "http://127.0.0.1:1/", "rest-absolute": "http://127.0.0.1:1/",
                           "rest-refused": "http://127.0.0.1:1/", "rest-tls": "https://127.0.0.1:%d/" % port}, out)
            environment = {"VELTO_SERVICE_ENDPOINTS": endpoints, "VELTO_REST_ONLY": "tls",
                           "VELTO_REST_CASES": os.path.join(HERE, "rest-cases.json")}
            if bundle:
                environment["VELTO_CA_FILE"] = bundle
            run = os.path.join(folder, label)
            os.makedirs(run, exist_ok=True)
            text = play(player, data, run, [], 20000, environment)
        finally:
            server.kill()
            server.wait()
        answers = [json.loads(line) for line in probe_lines(text, "rest-probe")]
        seen = os.path.exists(log_path) and os.path.getsize(log_path) > 0
        if len(answers) != 1:
            faults.append("%s: %d answers" % (label, len(answers)))
            continue
        error = answers[0]["error"]
        if want_error is None:
            if error is not None or not same(untag(answers[0]["result"]), [("secure", True)]):
                faults.append("%s: %r %r" % (label, error, answers[0]["result"]))
        elif not error or (want_error and error != want_error) or seen:
            faults.append("%s: error %r (want %r), the server saw a request: %s" % (label, error, want_error, seen))
        else:
            print("%s: refused with %r" % (label, error))
    return faults


def write_png(path, width, height):
    """A grey RGB PNG of that size, written by hand (zlib only)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + bytes([128, 128, 128]) * width for _ in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def binding_lines(lines):
    """Splits the probe's lines at its "binding" marker: the binding's own
    calls and answers after it, the registration's late answer kept apart."""
    if "binding" not in lines:
        return lines, []
    at = lines.index("binding")
    rest = [line for line in lines[at + 1:] if line.startswith("registered ")]
    return lines[:at] + rest, [line for line in lines[at + 1:] if not line.startswith("registered ")]


def check_binding(bound, text, work):
    """The binding on the phone player against its native side and the
    scenario's answers."""
    documents = os.path.join(work, "sandbox", "Documents")
    want = ["language pt-BR", "orientation LandscapeRight", "contacts 0", "mail-available True",
            "size-missing (0.0, 0.0)", "badge 3", "click OK", "enter2 [ann] [pass word]", "mail Saved",
            "dismissing", "image-saved " + os.path.join(documents, "picked-1.png"), "picked-size 96 40"]
    faults = []
    if bound != want:
        faults.append("the binding's lines\n  %s\nnot\n  %s" % ("\n  ".join(bound), "\n  ".join(want)))
    if text.count("The attachment path must be absolute: relative.png (mail not shown)") != 1:
        faults.append("a relative attachment path was not refused with one line")
    outbox = os.path.join(work, "sandbox", "Library", "Outbox")
    try:
        with open(os.path.join(outbox, "mail-1.json"), encoding="utf-8") as source:
            mail = json.load(source)
        if (mail.get("subject"), mail.get("body"), mail.get("isHTML")) != ("Times", "Body \u00e9", True):
            faults.append("the filed mail is %r" % mail)
    except (OSError, ValueError) as error:
        faults.append("no mail filed in the outbox: %s" % error)
    return faults


def sundry(databuild, player, scenes, work):
    data = build(databuild, os.path.join(scenes, "sundry"), work)
    log_path = os.path.join(work, "requests.jsonl")
    server, port = start_loopback(work, "push", {"/push/0a1b2c3d": {"body": "registered"}}, log_path)
    try:
        endpoints = os.path.join(work, "endpoints.json")
        with open(endpoints, "w") as out:
            json.dump({"push-device-token": "http://127.0.0.1:%d/push/{2}?key={0}&device={1}" % port}, out)
        photo = os.path.join(work, "photo.png")
        write_png(photo, 96, 40)
        answers = ["20 service sundry click OK", '20 service sundry enter2 ann "pass word"',
                   "20 service sundry mail Saved", "20 service sundry photo " + photo]
        text = play(player, data, work, answers, 400,
                    {"VELTO_SERVICE_ENDPOINTS": endpoints, "LANGUAGE": "pt_BR"})
    finally:
        server.kill()
        server.wait()
    got, bound = binding_lines(probe_lines(text, "sundry-probe"))
    faults = check_binding(bound, text, work)
    device = got[0][len("device "):] if got and got[0].startswith("device ") else ""
    remote = {"aps": {"alert": "hi", "badge": 2}, "k": 1.5}
    local = {"alertBody": "Race!", "applicationIconBadgeNumber": 3}
    want = [
        "device " + device, "manager True True", "dismissing", "picker-cancel",
        "image-saved /sandbox/Documents/picked.jpg", "album-ok", "album-fail The album is full.", "click Later",
        "prompt-cancel", "enter [Kit]", "enter []", "enter2 [user] [pass word]",
        # Three texts raise nothing.
        "token-fail No network.", "push-ok", "push-fail Refused.",
        ("remote", remote),
        # A direct raise still calls a destroyed object's subscriber.
        "dead-remote called",
        "remote-launch null", ("local", local), "local-launch null", "mail Sent", "sms Cancelled",
        "token 0a1b2c3d", "registered ok"]
    if len(got) != len(want):
        faults.append("%d lines, not %d:\n  %s" % (len(got), len(want), "\n  ".join(got)))
    for line, expected in zip(got, want):
        if isinstance(expected, tuple):
            word, payload = expected
            if not line.startswith(word + " ") or not same(untag(json.loads(line[len(word) + 1:])), ordered(payload)):
                faults.append("%r, not %s %r" % (line, word, payload))
        elif line != expected:
            faults.append("%r, not %r" % (line, expected))
    for heard in ["SundryEventListener: alertViewClickedButtonEvent Later",
                  "SundryEventListener: alertPromptEnteredTwoTextsEvent user pass word",
                  "SundryEventListener: alertPromptCancelledEvent", "SundryEventListener: push registration succeeded",
                  "SundryEventListener: urbanAirshipRegistrationDidFailEvent Refused.",
                  "SundryEventListener: remoteNotificationWasReceivedEvent"]:
        if heard not in text:
            faults.append("the kit's event listener did not log %r" % heard)
    skipped = text.count("method \"HearLocal\" is skipped")
    if skipped != 1:
        faults.append("the destroyed subscriber of a guarded event was skipped with %d errors, not 1" % skipped)
    with open(log_path) as source:
        requests = [bytes.fromhex(json.loads(line)["raw"]).split(b"\r\n")[0].decode("latin-1") for line in source]
    want_request = "GET /push/0a1b2c3d?key=%s&device=%s&tags=%s HTTP/1.1" % (
        escape_url("key \u00e9/1"), escape_url(device), escape_url("a b") + "," + escape_url("c,d"))
    if requests != [want_request]:
        faults.append("the registration requests %r, not %r" % (requests, [want_request]))
    for fault in faults:
        print("fault: " + fault)
    print("sundry: %d probe lines, %d faults" % (len(got), len(faults)))
    return 1 if faults else 0


def demo(databuild, player, scenes, work):
    data = build(databuild, os.path.join(scenes, "demo"), work)
    # Screen pixels are twice the key window's points; the toggle and the
    # utility demo's first button sit at the top of the left column.
    text = play(player, data, work, ["10 tap 1 41.25 17.5", "40 tap 1 150 100", "46 tap 1 150 100",
                                     "80 tap 1 150 100", "86 tap 1 150 100", "110 tap 1 150 100",
                                     "122 tap 1 150 100", "180 tap 1 41.25 17.5"], 240, {"LANGUAGE": "pt_BR"})
    got = probe_lines(text, "demo-probe")
    faults = []
    screen = next((line.split() for line in got if line.startswith("screen ")), None)
    if screen is None:
        print("fault: the probe did not start")
        return 1
    width, height, platform = int(screen[1]), int(screen[2]), screen[3]
    button_width = width // 2 - 15
    # The platform marker counts once the console check has run.
    high = width >= 960 or height >= 960
    marked_high = high or "iphone" in platform.lower()
    want = "columns 10,10,%d,%d %d,10,%d,%d %d %d" % (button_width, height, width - button_width - 10, button_width,
                                                       height, button_width, 70 if high else 30)
    if want not in got:
        faults.append("the columns are %r, not %r" % ([l for l in got if l.startswith("columns")], want))
    if "state True" not in got:
        faults.append("a new toggle's state is not on")
    buttons = [line.split() for line in got if line.startswith("button ")]
    captions = [" ".join(b[2:4]) for b in buttons]
    if not captions or captions[0] != "Sound on" or "Sound off" not in captions:
        faults.append("the toggle showed %r, not its caption and then, after the tap, the other one" % captions)
    # While the console is shown the column's area is empty.
    console = {}
    for line in got:
        if line.startswith("console "):
            console[int(line.split()[1])] = line.split()[2] == "True"
    for b in buttons:
        x, y, w, h = (float(v) for v in b[4].split(","))
        shown = [on for frame, on in sorted(console.items()) if frame <= int(b[1])]
        if shown and shown[-1] and w == 0:
            continue
        if (w, h) != (button_width, 70 if marked_high else 30):
            faults.append("the toggle's rectangle is %s, not %d x %d" % (b[4], button_width, 70 if marked_high else 30))
            break
    # Two taps closer than 0.15 s toggle the console; the second tap's time
    # is not stored.
    stored, predicted = 0.0, []
    for line in got:
        if line.startswith("tap "):
            frame, at = int(line.split()[1]), float(line.split()[2])
            if at - stored < 0.15:
                predicted.append(frame)
            else:
                stored = at
    toggles = [int(line.split()[1]) for line in got if line.startswith("console ")]
    shown = [line.split()[2] for line in got if line.startswith("console ")]
    if toggles != predicted or len(toggles) != 2 or shown != ["True", "False"]:
        faults.append("the console toggled at %r (%r), the taps' times say %r" % (toggles, shown, predicted))
    if "captured True" not in got:
        faults.append("the captured log misses the probe's lines")
    tail = text[text.find("demo-probe captured"):]
    if "Current language: pt-BR" not in tail:
        faults.append("the utility demo's first button did not log the language")
    if "done" not in got:
        faults.append("the probe did not finish")
    for fault in faults:
        print("fault: " + fault)
    print("demo: %d probe lines, %d faults" % (len(got), len(faults)))
    return 1 if faults else 0


def frame_colour(frame):
    """ReelcastProbe.FrameColour, as bytes."""
    return (frame * 4 % 256, 255 - frame * 3 % 256, 96)


def reelcast(databuild, player, scenes, work):
    data = build(databuild, os.path.join(scenes, "reelcast"), work)
    log_path = os.path.join(work, "requests.jsonl")
    server, port = start_loopback(work, "service", {"/api/videos/3": {"body": "{\"id\":3}",
                                                                      "headers": {"Content-Type": "application/json"}},
                                                    "/api/missing": {"status": 404, "body": "no"}}, log_path)
    try:
        endpoints = os.path.join(work, "endpoints.json")
        with open(endpoints, "w") as out:
            json.dump({"video-sharing-api": "http://127.0.0.1:%d/api" % port}, out)
        # Frames are two refreshes; the sharing screen opens at frame 70.
        text = play(player, data, work, ["20 service reelcast facecam-permission granted",
                                         "200 service reelcast dismiss", "230 service reelcast upload"], 480,
                    {"VELTO_SERVICE_ENDPOINTS": endpoints})
    finally:
        server.kill()
        server.wait()
    got = probe_lines(text, "reelcast-probe")
    screen = next((line for line in got if line.startswith("screen ")), "screen 0 0")
    got = [line for line in got if line != screen]
    screen_size = tuple(int(side) for side in screen.split()[1:])
    thumbnail = os.path.join(work, "sandbox", "Library", "Reelcast", "Recordings", "recording-1.png")
    # The pool's still comes at the first recorded frame; the ring of four
    # moves on. The still's height keeps the screen's
    # aspect (128 wide on a portrait screen).
    pool_height = int(128 * (min(screen_size) / max(screen_size))) if screen_size else 0
    # A second still, asked for by the probe; the material slideshow shows
    # the first, then fades to the second at a frame count divisible by 50.
    want = ["instance True True", "ready True", "recording True", "started", "thumb-texture slot0 True",
            "permission True", "thumb-texture slot1 True", "slides slot0 slot0", "paused True", "slides slot1 slot1",
            "pool True 4 128x%d ready 2 next 2" % pool_height, "recording False",
            "stopped", "thumb-path " + thumbnail, "hidden", "upload-start 1", "upload-progress 1 0.25", "upload-progress 1 0.50",
            "upload-progress 1 0.75", "upload-progress 1 1.00", "upload-complete 1",
            "status Reelcast upload 1 complete",
            "facecam-started", "facecam-shown True True", "facecam-stopped", "facecam-original True",
            ["request-ok {\"id\":3}", "request-error Reelcast error: 404: not found", "thumb-error True",
             "thumb-loaded %d %d" % (min(256, screen_size[0]), screen_size[1] * min(256, screen_size[0]) //
                                     max(1, screen_size[0]))],
            "ready False", "thumb-texture 7 True", "thumb-path /a b.png", "permission True",
            "address http://127.0.0.1:%d/api/videos?client_id=checks-client" % port,
            "address http://127.0.0.1:%d/api/videos?page=2&client_id=checks-client" % port,
            "address https://video.invalid/a?client_id=9", "address http://127.0.0.1:%d/api/videos" % port,
            "object True", "permission False", "permission False", "refused 1 False True", "permission True",
            "granted True", "status Reelcast: idle", "after-quit True False", "done"]
    faults = []
    # The answers of requests (frame 112's three and the still's load)
    # come whenever the requests finish: they are checked apart from the
    # ordered lines.
    at = next(i for i, item in enumerate(want) if isinstance(item, list))
    answers = sorted(want[at])
    want = want[:at] + want[at + 1:]
    faults += check_readbacks([line for line in got if line.startswith("readback ")])
    got = [line for line in got if not line.startswith("readback ")]
    late = sorted(line for line in got if line.startswith(("request-", "thumb-error", "thumb-loaded")))
    got = [line for line in got if not line.startswith(("request-", "thumb-error", "thumb-loaded"))]
    if late != answers:
        faults.append("the requests answered %r, not %r" % (late, answers))
    if got != want:
        faults.append("the probe logged:\n  " + "\n  ".join(got) + "\nnot:\n  " + "\n  ".join(want))
    faults += check_service_requests(log_path, port)
    if text.count("Reelcast: recording stopped, 45 frames in ") != 1:
        faults.append("the stand-in did not log one stop of 45 frames")
    if "checks-secret-canary" in text:
        faults.append("the client secret reached the log")
    if text.count("Reelcast: an answer that does not decode is dropped: ") != 1 or "FormatException" in text:
        faults.append("the answer with a bad escape was not dropped with one log line")
    recording = os.path.join(work, "sandbox", "Library", "Reelcast", "Recordings", "recording-1.mp4")
    faults += check_thumbnail(thumbnail, screen_size, frame_colour(64))
    if not os.path.exists(recording):
        faults.append("no recording at " + recording)
    else:
        faults += check_recording(recording, screen_size, list(range(5, 25)) + list(range(40, 65)))
        upload = os.path.join(work, "sandbox", "Library", "Reelcast", "Uploads", "video-1.mp4")
        if not os.path.exists(upload) or open(upload, "rb").read() != open(recording, "rb").read():
            faults.append("the upload is not a copy of the recording")
    for fault in faults:
        print("fault: " + fault)
    print("reelcast: %d probe lines, %d faults" % (len(got), len(faults)))
    return 1 if faults else 0


def check_readbacks(lines):
    """The pool's first still and the face cam's texture, drawn on the
    screen and read back: the still is the frame the pool asked for as
    recording began (flat, one of the first few recorded frames' colours,
    within 8/255); the face cam shows the front camera's eight bars."""
    faults = []
    seen = {line.split()[1]: line.split()[2:] for line in lines}
    if sorted(seen) != ["facecam", "still"]:
        return ["read back %r, not the still and the face cam" % sorted(seen)]
    mean = tuple(int(v) for v in seen["still"][1].split(","))
    if not any(max(abs(a - b) for a, b in zip(mean, frame_colour(frame))) <= 8 for frame in range(5, 11)):
        faults.append("the still reads back %r, no colour of frames 5-10" % (mean,))
    bars = [tuple(int(v) for v in cell.split(",")) for cell in seen["facecam"][3:]]
    want = [(255 if bar & 4 else 0, 255 if bar & 2 else 0, 255 if bar & 1 else 0) for bar in range(8)]
    if len(bars) != 8 or any(max(abs(a - b) for a, b in zip(got, expected)) > 8 for got, expected in zip(bars, want)):
        faults.append("the face cam's bars read back %r, not %r" % (bars, want))
    return faults


def check_service_requests(log_path, port):
    """The two service requests as the server read them: both POSTs to the
    base address with the client id in the query, the method in the JSON
    body, and the kit's four headers."""
    faults = []
    requests = []
    with open(log_path) as source:
        for line in source:
            raw = bytes.fromhex(json.loads(line)["raw"])
            head, _, body = raw.partition(b"\r\n\r\n")
            lines = head.decode("latin-1").split("\r\n")
            headers = {name.lower(): value.strip() for name, _, value in (h.partition(":") for h in lines[1:])}
            requests.append((lines[0], headers, json.loads(body.decode("utf-8")), len(body)))
    requests.sort()
    want = [("POST /api/missing?client_id=checks-client HTTP/1.1", {"_method": "get"}),
            ("POST /api/videos/3?client_id=checks-client HTTP/1.1",
             {"title": "Run \u00e9", "seconds": 62, "_method": "put"})]
    if [(line, body) for line, _, body, _ in requests] != want:
        faults.append("the service requests %r, not %r" % ([(line, body) for line, _, body, _ in requests], want))
    for line, headers, body, length in requests:
        wanted = {"accept": "application/json", "content-type": "application/json", "x-requested-with": "Reelcast",
                  "content-length": str(length)}
        seen = {name: headers.get(name) for name in wanted}
        if seen != wanted:
            faults.append("%s: headers %r, not %r" % (line, seen, wanted))
        if "authorization" in headers:
            faults.append("%s: an authorisation header without a token" % line)
    return faults


def check_thumbnail(path, screen_size, colour):
    """The still beside the recording: 256 wide, the screen's aspect, the
    last recorded frame's colour (ffmpeg's reading of the PNG) but for the
    test screen's buttons in its corner."""
    if not os.path.exists(path):
        return ["no thumbnail at " + path]
    width = min(256, screen_size[0])
    height = screen_size[1] * width // screen_size[0]
    pixels = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                            capture_output=True, check=True).stdout
    if len(pixels) != width * height * 3:
        return ["the thumbnail holds %d bytes, not %dx%d" % (len(pixels), width, height)]
    # The test screen's immediate-mode buttons (138 x 48 from (10, 10), in
    # rows 54 apart, the pause button at x = 160) sit in the screen's
    # top-left 300 x 230 pixels: they must show there, and only there.
    box_w, box_h = 300 * width // screen_size[0] + 1, 230 * width // screen_size[0] + 1
    error = buttons = 0
    for i in range(0, len(pixels), 11):
        x, y = (i // 3) % width, (i // 3) // width
        off = abs(pixels[i] - colour[i % 3])
        if x < box_w and y < box_h:
            buttons = max(buttons, off)
        else:
            error = max(error, off)
    faults = ["the thumbnail is off by %d/255 from %r" % (error, colour)] if error > 2 else []
    if buttons < 40:
        faults.append("the thumbnail shows no test screen buttons")
    return faults


def check_recording(path, screen_size, frames):
    """ffprobe's and ffmpeg's reading of the recording against the frames
    the probe coloured."""
    faults = []
    probe = json.loads(subprocess.run(
        ["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,width,height,nb_read_frames:format=duration:format_tags", "-of", "json", path],
        capture_output=True, text=True, check=True).stdout)
    stream, container = probe["streams"][0], probe["format"]
    width, height = stream["width"], stream["height"]
    seen = (stream["codec_name"], width, height, int(stream["nb_read_frames"]))
    if seen != ("mpeg4",) + screen_size + (len(frames),):
        faults.append("ffprobe reads %r, not %r" % (seen, ("mpeg4",) + screen_size + (len(frames),)))
    if abs(float(container["duration"]) - len(frames) / 30.0) > 1 / 30.0:
        faults.append("the recording lasts %s s, not %.3f" % (container["duration"], len(frames) / 30.0))
    tags = container.get("tags", {})
    if (tags.get("mountain"), tags.get("time")) != ("Grey Peak", "01:02.50"):
        faults.append("the recording's tags are %r" % tags)
    pixels = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                            capture_output=True, check=True).stdout
    size = width * height * 3
    if len(pixels) != size * len(frames):
        return faults + ["ffmpeg decoded %d bytes, not %d frames" % (len(pixels), len(frames))]
    # The test screen's buttons in the top-left 300 x 230 pixels are left out.
    sampled = [i for i in range(0, size, 7) if not ((i // 3) % width < 300 and (i // 3) // width < 230)]
    for index, frame in enumerate(frames):
        colour = frame_colour(frame)
        chunk = pixels[index * size:(index + 1) * size]
        error = sum(abs(chunk[i] - colour[i % 3]) for i in sampled) / len(sampled)
        if error > 6:
            faults.append("frame %d (the probe's frame %d) is off by %.1f/255" % (index, frame, error))
    return faults


def reelcast_panel(databuild, player, scenes, work):
    data = build(databuild, os.path.join(scenes, "reelcast_panel"), work)
    # Taps at key-window points (half the screen's pixels): the start button,
    # the stop button that took its place, then the open button below it.
    shot = os.path.join(work, "panel.png")
    text = play(player, data, work, ["40 tap 1 60 40", "100 tap 1 60 40", "160 tap 1 60 68",
                                     "220 service reelcast dismiss"], 300, screenshot=shot)
    got = probe_lines(text, "panel-probe")
    want = ["panel True True scale 1", "shown start@34,32 open@34,104 facecam@34,176",
            "started stop@34,32 open@34,104",
            "stopped start@34,32 open@34,104 share@34,176 replay@34,248 facecam@34,320",
            "hidden start@34,32 open@34,104 share@34,176 replay@34,248 facecam@34,320"]
    faults = []
    if got != want:
        faults.append("the probe logged:\n  " + "\n  ".join(got) + "\nnot:\n  " + "\n  ".join(want))
    if text.count("Reelcast: the video browser shown") != 1:
        faults.append("the open button did not show the SDK's screen once")
    if got == want:
        faults += check_panel_pixels(shot, want[-1])
    for fault in faults:
        print("fault: " + fault)
    print("reelcast_panel: %d probe lines, %d faults" % (len(got), len(faults)))
    return 1 if faults else 0


def check_panel_pixels(shot, layout):
    """The panel as its immediate-mode drawing leaves it on the last frame:
    at scale 1 in the top-left corner (16, 16), its body strip beside the
    buttons, and for each ordinary button (at its logged screen point) its
    background and its label at (16, 20) inside it, each the flat colour of
    its atlas rectangle; the face-cam toggle shows its off mark
    right-aligned. Points sit 4 pixels inside each region."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_button_atlas  # noqa: E402
    run = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", shot],
                         capture_output=True, text=True)
    if run.returncode != 0:
        return ["no screenshot of the panel: " + run.stderr.strip()]
    width, height = (int(v) for v in run.stdout.strip().split(","))
    pixels = subprocess.run(["ffmpeg", "-v", "error", "-i", shot, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                            capture_output=True, check=True).stdout
    region = {name: index for index, name in enumerate(
        ["replay", "facecam", "open", "share", "start", "stop", "on", "off", "edge", "body", "background"])}
    points = [("body", 16 + 4, 16 + 9 + 4), ("body", 16 + 4, 16 + 300)]
    for entry in layout.split()[1:]:
        name, at = entry.split("@")
        bx, by = (int(v) for v in at.split(","))
        if name == "facecam":
            # The off mark (101 x 42) right-aligned in the 220 x 64 button, centred.
            points.append(("off", bx + 220 - 101 + 4, by + (64 - 42) // 2 + 4))
            continue
        points.append(("background", bx + 4, by + 4))
        points.append((name, bx + 16 + 4, by + 20 + 4))
    faults = []
    for name, x, y in points:
        got = tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])
        want = make_button_atlas.colour(region[name])[:3]
        if max(abs(a - b) for a, b in zip(got, want)) > 2:
            faults.append("the panel's %s at (%d, %d) shows %r, not its atlas colour %r" % (name, x, y, got, want))
    return faults


def reelcast_off(databuild, player, scenes, work):
    data = build(databuild, os.path.join(scenes, "reelcast_off"), work)
    text = play(player, data, work, [], 400)
    got = [line for line in probe_lines(text, "reelcast-probe") if not line.startswith("screen ")]
    want = ["instance False False", "recording False", "paused False", "recording False", "status Reelcast: idle",
            "facecam-shown False False", "facecam-original True", "object False", "status Reelcast: idle",
            "after-quit True False", "done"]
    faults = []
    if got != want:
        faults.append("the probe logged:\n  " + "\n  ".join(got) + "\nnot:\n  " + "\n  ".join(want))
    if os.path.exists(os.path.join(work, "sandbox", "Library", "Reelcast")):
        faults.append("the SDK wrote into the sandbox")
    for fault in faults:
        print("fault: " + fault)
    print("reelcast_off: %d probe lines, %d faults" % (len(got), len(faults)))
    return 1 if faults else 0


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, scenes, work, check = sys.argv[1:]
    checks = {"gamecenter": gamecenter, "rest": rest, "sundry": sundry, "demo": demo, "reelcast": reelcast,
              "reelcast_off": reelcast_off, "reelcast_panel": reelcast_panel}
    if check not in checks:
        sys.exit("unknown check " + check)
    sys.exit(checks[check](databuild, player, scenes, work))


if __name__ == "__main__":
    main()
