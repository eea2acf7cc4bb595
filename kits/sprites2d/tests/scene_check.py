#!/usr/bin/env python3
"""Builds a sprite toolkit scene, runs it in the player headless and checks it.

    scene_check.py DATABUILD PLAYER SCENES WORK CHECK

SCENES is the folder make_fixtures.py wrote; WORK a scratch folder. CHECK:
  gallery   the screenshot of the gallery against gallery_oracle.py, and the
            meshes the probe prints against mesh_oracle.py
  animator  the animator probe's log against animator_oracle.py
  batching-N, materials-N
            the device's draw count (-stats) on ES 3 and -gles2: one or two
            draws for N sprites of one collection, N for N collections
  cameras   under four screens, the camera's projection, viewport and
            extents against camera_oracle.py, at zoom 1 and 2
  anchors   objects pinned to the native and the screen upper-left corner
            under 480x320@2 and 568x320@2, and marker children that follow
            a sprite switch
  runtime-atlas
            a collection made from an atlas description and a sprite made
            from a texture region against runtime_oracle.py
  variants  a collection stub drawn with its "1x" and "2x" variants (the
            platform set in the probe's Awake), and an unknown platform
            falling back to the first, against the gallery oracle
  garbage   the gallery with 50 playing animators allocates no managed
            byte over 120 steady refreshes
  builder-errors
            gallery sources with one fault each are refused, naming it,
            so are text sources with a faulty glyph table, tile maps with
            a faulty "tileMap" entry,
            and so are variants sources whose stub loads no collection
  text      the text meshes' layout, the deferred commit, the cases of the
            text probe, no garbage and the picture against text_oracle.py
  tilemap, tilemap2d, tilemap-built
            a 100 x 70 map of two layers built at run time: its chunk
            meshes, colliders, queries and picture against tilemap_oracle.py;
            tilemap-built: the same map written by the builder's "tileMap"
            entry, its chunks first compared with those the toolkit makes
  batcher   a static batcher of sprites of every kind, text and a parent
            chain against batcher-twin (the same items as objects): the
            pictures, the material runs (submeshes and draws), the matrices
  batcher-built
            the same batch written by the builder's "spriteBatch" entry:
            as batcher, and its matrices as the batcher composes them
  uibehaviours  the sample jumper, pickups, follow camera and switch under taps
  uiscroll  the scroll area under swipes, then the pointer's hover, click and wheel
  ui, ui3d  the UI scene under scripted taps (2D point tests, then 3D rays):
            every notification against ui_oracle.py's replay of the touches
  faults    every case of the faults probe passes, and the kit logs exactly
            the errors the cases expect, no more
"""

import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
SCREEN = "480x320@2"
UI_TESTS = os.path.join(HERE, "..", "UI", "tests")


def build(databuild, sources, work):
    data = os.path.join(work, "Data")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    run = subprocess.run([databuild, sources, data], capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        sys.exit("the data builder refused %s:\n%s%s" % (sources, run.stdout, run.stderr))
    return data


def play(player, data, work, frames, extra=(), environment=None, kit_errors_allowed=False, scenario=None):
    env = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(work, "sandbox"), VELTO_SCREEN=SCREEN)
    env.update(environment or {})
    if scenario is None:
        scenario = os.path.join(work, "scenario.txt")
        with open(scenario, "w") as out:
            # With -stats the frame count ends the run, so the stats are printed.
            out.write("0 activate\n%d quit\n" % (frames + 2 if "-stats" in extra else frames - 2))
    # The oracles read the log and the screenshots: no other frame is drawn.
    run = subprocess.run([player, "-headless", "-skipunread", "-datafolder", data, "-frames", str(frames),
                          "-scenario", scenario] + list(extra), capture_output=True, text=True, timeout=600, env=env)
    log = os.path.join(work, "player.log")
    with open(log, "w") as out:
        out.write(run.stdout + run.stderr)
    if run.returncode != 0:
        sys.exit("the player exited %d; its log is %s:\n%s" % (run.returncode, log, (run.stdout + run.stderr)[-3000:]))
    for fault in ("Exception", "exception:") + (() if kit_errors_allowed else ("Pix2d:",)):
        if fault in run.stdout + run.stderr:
            sys.exit("the player's log reports '%s'; see %s" % (fault, log))
    return log


def oracle(script, *arguments):
    run = subprocess.run([sys.executable, os.path.join(HERE, script)] + list(arguments))
    return run.returncode == 0


def draws_check(log, check, device):
    """One collection's sprites batch into one draw (two allowed); sprites of
    as many collections as materials take a draw each."""
    import re
    with open(log, errors="replace") as f:
        stats = re.findall(r"Frame stats: draws (\d+)", f.read())
    if not stats:
        print("%s: the player printed no frame stats" % check)
        return False
    draws = int(stats[-1])
    count = int(check.split("-")[1])
    ok = draws == count if check.startswith("materials-") else 1 <= draws <= 2
    print("%s%s: %d draws (%s)" % (check, " " + device[0] if device else "", draws, "ok" if ok else "wrong"))
    return ok


def anchors_check(log, screen, want):
    """Pins against the camera's corners; markers in sprite space from the
    atlas entry (texels around the sprite's centre, 0.01 a texel), turned
    by their angles, following the sprite and switched off when unmatched."""
    with open(log, errors="replace") as f:
        lines = [line.split()[1:] for line in f if line.startswith("pix2d ")]
    ok = True
    seen = {parts[1]: (float(parts[2]), float(parts[3])) for parts in lines if parts[0] == "anchor"}
    for name, (x, y) in want.items():
        got = seen.get(name)
        good = got is not None and abs(got[0] - x) < 1e-4 and abs(got[1] - y) < 1e-4
        print("%s %s: %s, predicted (%g, %g)%s" % (screen, name, got, x, y, "" if good else "  WRONG"))
        ok = ok and good
    expected_markers = [
        ["quad", "hand", 0.16, 0.16, 30.0, 1],
        ["glass", "hand", -0.24, 0.24, 315.0, 1], ["glass", "foot", 0.0, -0.32, 0.0, 1],
        ["back", "hand", 0.16, 0.16, 30.0, 1], ["back", "foot", 0.0, -0.32, 0.0, 0]]
    markers = [[p[1], p[2], float(p[3]), float(p[4]), float(p[5]), int(p[6])] for p in lines if p[0] == "marker"]
    good = len(markers) == len(expected_markers) and all(
        g[:2] == e[:2] and all(abs(a - b) < 1e-3 for a, b in zip(g[2:5], e[2:5])) and g[5] == e[5]
        for g, e in zip(markers, expected_markers))
    if not good:
        print("%s markers: %s, predicted %s" % (screen, markers, expected_markers))
    return ok and good


def garbage_check(log):
    import re
    with open(log, errors="replace") as f:
        found = re.findall(r"pix2d garbage (\d+) bytes over 120 refreshes, (\d+) animators playing, control (\d+)", f.read())
    if not found:
        print("garbage: the probe printed no count")
        return False
    bytes_, playing, control = int(found[0][0]), int(found[0][1]), int(found[0][2])
    print("garbage: %d bytes over 120 refreshes with %d animators playing (new int[1000]: %d bytes)" % (
        bytes_, playing, control))
    return bytes_ == 0 and playing >= 50 and control >= 4000


def ui_garbage_check(log):
    """Five touches held and moving over two UI cameras allocate nothing."""
    import re
    with open(log, errors="replace") as f:
        found = re.findall(r"uigarbage (\d+) bytes over 20 frames", f.read())
    print("ui garbage: %s" % ("%s bytes over 20 frames" % found[0] if found else "no count printed"))
    return bool(found) and int(found[0]) == 0


def dropdown_check(log):
    """Taps on the drop-down: the button opens the list, entry 2 selects
    "two" and closes it, a tap where the closed list was does nothing, and
    choosing entry 2 again reports the selection again."""
    import re
    with open(log, errors="replace") as f:
        states = [(int(o), int(i), t, int(n)) for o, i, t, n in
                  re.findall(r"^uidrop \d+ ([01]) (\d+) '([^']*)' (\d+)$", f.read(), re.M)]
    want = [(0, 0, "zero", 1), (1, 0, "zero", 1), (0, 2, "two", 2), (1, 2, "two", 2), (0, 2, "two", 3)]
    print("drop-down: %s%s" % (states, "" if states == want else ", wanted %s" % want))
    return states == want


def stepping_check(log):
    """A held step button steps at once, then when more than 0.55 s of real
    time have passed, then each further 0.45 s (the delay is consumed, at
    most one step a frame); letting go stops it. The model runs on the
    logged real times."""
    import re
    with open(log, errors="replace") as f:
        rows = [(int(a), float(b), float(c), int(d)) for a, b, c, d in
                re.findall(r"^uistep (\d+) (\S+) (\S+) (-?\d)$", f.read(), re.M)]
    value, held, start, count, bad, steps = 0.0, 0, 0.0, 0, [], 0
    for frame, now, got, holding in rows:
        if holding != 0 and held == 0:
            start, count = now, 0
            value = min(1.0, max(0.0, value + 0.1 * holding))
            steps += 1
        elif holding != 0:
            delay = 0.55 if count == 0 else 0.45
            if now - start > delay:
                count, start = count + 1, start + delay
                value = min(1.0, max(0.0, value + 0.1 * holding))
                steps += 1
        held = holding
        if abs(got - value) > 1e-5:
            bad.append("frame %d at %.4f s: value %r, predicted %r" % (frame, now, got, value))
    ok = not bad and steps == 5 and abs(value - 0.3) < 1e-5
    for line in bad[:5]:
        print(line)
    print("stepping: %d frames logged, %d steps, the value ends at %r%s" % (len(rows), steps, value,
                                                                           "" if ok else " (wanted 5 steps to 0.3)"))
    return ok


def typing_check(log):
    """What the scenario typed: "abc", a backspace and return in the name
    field, "ab" and return in the password field, which shows it masked;
    return ends each field's focus."""
    import re
    with open(log, errors="replace") as f:
        changes = re.findall(r"^uitext (\d+) (\w+) ([01]) '([^']*)' '([^']*)'$", f.read(), re.M)
    final = {}
    focused = {}
    for frame, field, focus, text, shown in changes:
        final[field] = (focus, text, shown)
        if focus == "1":
            focused[field] = True
    want = {"NameField": ("0", "ab", "ab"), "SecretField": ("0", "ab", "**")}
    typed_abc = any(f == "NameField" and t == "abc" for _, f, _, t, _ in changes)
    ok = final == want and typed_abc and focused == {"NameField": True, "SecretField": True}
    print("typing: %s%s" % (final, "" if ok else " (wanted %s, with 'abc' typed and each field focused once)" % want))
    return ok


def legacy_check(log):
    """Legacy buttons at time scale 0: the press shows the pressed sprite
    after the scale tween; a click shows the click sprite, sends the
    message, raises Released then Clicked, and shows the up sprite 0.3 s of
    real time later; sliding off and back raises Released and Pressed; a
    button with scale 1 never scales; a click sprite the atlas lacks is
    reported once and leaves the sprite as it is; a box in front blocks."""
    import re
    with open(log, errors="replace") as f:
        text = f.read()
    rows = [(int(a), float(b), c, d, e, float(g)) for a, b, c, d, e, g in
            re.findall(r"^uilegacy (\d+) (\S+) (\w+) (\w+) (\w+) (\S+)$", text, re.M)]
    events = lambda name: [(what, sprite, scale) for _, _, what, who, sprite, scale in rows
                           if who == name and what not in ("Sprite", "Sound")]
    bad = []
    want = [("Pressed", "walk_1", 1.1), ("Message", "walk_2", 1.0), ("Released", "walk_2", 1.0),
            ("Clicked", "walk_2", 1.0), ("Pressed", "walk_1", 1.1), ("Released", "walk_0", 1.0),
            ("Pressed", "walk_1", 1.1), ("Message", "walk_2", 1.0), ("Released", "walk_2", 1.0),
            ("Clicked", "walk_2", 1.0)]
    got = [(w, s, round(x, 4)) for w, s, x in events("Button")]
    if got != want:
        bad.append("Button: %s, wanted %s" % (got, want))
    clicks = [t for _, t, what, who, _, _ in rows if who == "Button" and what == "Clicked"]
    ups = [t for _, t, what, who, sprite, _ in rows if who == "Button" and what == "Sprite" and sprite == "walk_0"]
    for click in clicks:
        up = next((t for t in ups if t > click), None)
        if up is None or not 0.3 <= up - click < 0.4:
            bad.append("Button: the up sprite %s after the click at %s, wanted 0.3 s later" % (up, click))
    silent = events("Silent")
    if [(w, s, x) for w, s, x in silent] != [("Pressed", "walk_1", 1.0), ("Released", "walk_1", 1.0),
                                             ("Clicked", "walk_1", 1.0)]:
        bad.append("Silent: %s" % silent)
    if events("Blocked"):
        bad.append("Blocked took a press: %s" % events("Blocked"))
    errors = [l for l in text.splitlines() if l.startswith("Pix2d:")]
    if errors != ["Pix2d: button Silent finds no sprite named no_such_sprite"]:
        bad.append("errors %s" % errors)
    bad += paused_clock_faults(text)
    for line in bad:
        print(line)
    print("legacy buttons: %d events, %d clicks: %s" % (len(rows), len(clicks), "match" if not bad else "mismatch"))
    return not bad


def float_wav_samples(path):
    """The first channel of a float32 WAV (format 3) and its rate."""
    import struct
    with open(path, "rb") as f:
        data = f.read()
    pos, channels, rate, samples = 12, 1, 44100, b""
    while pos + 8 <= len(data):
        kind, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if kind == b"fmt ":
            channels, rate = struct.unpack("<HI", body[2:8])
        elif kind == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    values = struct.unpack("<%df" % (len(samples) // 4), samples[:len(samples) // 4 * 4])
    return values[::channels], rate


def tone_onsets_check(log, wav):
    """The tone of each press of the sound item and each click of the
    button starts in the mix when its frame ran: the onsets' spacing in the
    WAV matches the spacing of the frames' real times within one mixing
    block (1024 samples), as the mix quantises each start to a block."""
    import re
    with open(log, errors="replace") as f:
        times = [float(t) for t in re.findall(r"^uilegacy \d+ (\S+) Sound ", f.read(), re.M)]
    samples, rate = float_wav_samples(wav)
    onsets, quiet = [], 0
    for i, v in enumerate(samples):
        if abs(v) > 1e-3:
            if quiet > rate * 0.05 or not onsets and quiet == i:
                onsets.append(i)
            quiet = 0
        else:
            quiet += 1
    ok = len(times) == 4 and len(onsets) == len(times)
    if ok:
        for k in range(1, len(times)):
            heard = (onsets[k] - onsets[0]) / rate
            played = times[k] - times[0]
            if abs(heard - played) > 1024.0 / rate:
                ok = False
    print("tone onsets: heard at %s s after the first, played at %s s after the first (%d sounds)" % (
        [round((o - onsets[0]) / rate, 4) for o in onsets] if onsets else [],
        [round(t - times[0], 4) for t in times], len(times)))
    return ok


def paused_clock_faults(text):
    """At time scale 0 the UI clock steps by the real time between frames
    (at most 1/15 s), the clock animator's clip time advances by those
    steps, and the press scaler shrinks to 0.9 and back over 0.1 s of UI
    time, frame by frame as a model over the logged real times says."""
    import re
    rows = [(int(a), float(b), float(c), float(d), int(e), float(f), float(g)) for a, b, c, d, e, f, g in
            re.findall(r"^uiclock (\d+) (\S+) (\S+) (\S+) (\d+) (\S+) (\S+)$", text, re.M)]
    bad = []
    if len(rows) < 100 or any(r[6] != 0.0 for r in rows):
        return ["clock: %d frames, time scales %s" % (len(rows), sorted(set(r[6] for r in rows)))]
    # The animator's Update may run before the manager's, which takes the
    # UI clock's step, so a frame advances the clip by its step or the previous one.
    for prev, row in zip(rows[4:], rows[5:]):
        want = min(1.0 / 15.0, row[1] - prev[1])
        if not want > 0.0 or abs(row[2] - want) > 1e-5:
            bad.append("clock: frame %d steps %r, predicted %r" % (row[0], row[2], want))
        advanced = row[3] - prev[3]
        if min(abs(advanced - row[2]), abs(advanced - prev[2])) > 1e-4:
            bad.append("clock: frame %d clip time %r after %r, steps %r and %r" % (
                row[0], row[3], prev[3], prev[2], row[2]))
        if row[4] not in (int(row[3] * 10 + 1e-4) % 4, int(row[3] * 10 - 1e-4) % 4):
            bad.append("clock: frame %d shows clip frame %d at %r s" % (row[0], row[4], row[3]))
    if len(set(r[4] for r in rows)) != 4:
        bad.append("clock: the clip showed frames %s" % sorted(set(r[4] for r in rows)))
    scales = [r[5] for r in rows]
    for first, last in ((1.0, 0.9), (0.9, 1.0)):
        i = next((k for k in range(1, len(rows)) if scales[k] != first and scales[k - 1] == first), None)
        if i is None:
            bad.append("scaler: never left %r" % first)
            continue
        elapsed = 0.0
        for k in range(i, len(rows)):
            elapsed += rows[k][2]
            want = last if elapsed >= 0.1 else first + (last - first) * elapsed / 0.1
            if abs(scales[k] - want) > 1e-4:
                bad.append("scaler: frame %d scale %r, predicted %r" % (rows[k][0], scales[k], want))
                break
            if want == last:
                break
    return bad[:6]


def ui_cases_check(log):
    """The UI cases probe's direct cases all pass."""
    with open(log, errors="replace") as f:
        cases = [line.split(None, 1)[1].strip() for line in f if line.startswith("uicase ")]
    failed = [case for case in cases if not case.endswith(" ok")]
    for case in failed:
        print("uicase " + case)
    print("ui cases: %d of %d pass" % (len(cases) - len(failed), len(cases)))
    return len(cases) >= 10 and not failed


def faults_check(log):
    with open(log, errors="replace") as f:
        lines = f.read().splitlines()
    cases = [line for line in lines if line.startswith("pix2d case ")]
    failed = [line for line in cases if not line.endswith(" ok")]
    errors = [line for line in lines if line.startswith("Pix2d:")]
    expect = [line.split() for line in lines if line.startswith("pix2d expect-errors ")]
    for line in failed:
        print(line)
    if not expect or int(expect[0][2]) != len(errors) or int(expect[0][4]) != len(cases):
        print("the kit logged %d errors in %d cases; the probe expects %s" % (len(errors), len(cases),
              " ".join(expect[0][1:]) if expect else "(no count)"))
        for line in errors:
            print("  " + line)
        return False
    print("faults: %d cases pass, %d errors as expected" % (len(cases), len(errors)))
    return not failed and len(cases) > 0


def faulty_copy(databuild, scene, work, name):
    """WORK/NAME, a fresh copy of the scene's sources without its scripts,
    and WORK/Data holding the Managed folder the builder made of the
    pristine scene: a fault case is built over scripts compiled before, as
    the game's fixtures are, instead of compiling the same scripts again
    (half a build's time). The pristine scene is built once a run into
    WORK/scripts/SCENE."""
    prebuilt = os.path.join(work, "scripts", os.path.basename(scene), "Data")
    if not os.path.isdir(prebuilt):
        run = subprocess.run([databuild, scene, prebuilt], capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            raise RuntimeError("the pristine %s did not build:\n%s%s" % (scene, run.stdout, run.stderr))
    folder, data = os.path.join(work, name), os.path.join(work, "Data")
    for path in (folder, data):
        shutil.rmtree(path, ignore_errors=True)
    shutil.copytree(scene, folder, ignore=shutil.ignore_patterns("*.cs"))
    shutil.copytree(os.path.join(prebuilt, "Managed"), os.path.join(data, "Managed"))
    return folder


def builder_errors(databuild, scenes, work):
    """The gallery's sources with one fault each: the builder refuses them,
    naming the fault."""
    import json
    faults = [
        ("duplicate name", lambda atlas: atlas["sprites"].append({"name": "quad", "rect": [0, 0, 8, 8]}),
         "is used by an earlier sprite"),
        ("empty name", lambda atlas: atlas["sprites"].append({"name": "", "rect": [0, 0, 8, 8]}), "not empty"),
        ("outside the texture", lambda atlas: atlas["sprites"].append({"name": "far", "rect": [250, 0, 8, 8]}),
         "lies outside the texture"),
        ("outside its untrimmed", lambda atlas: atlas["sprites"].append(
            {"name": "big", "rect": [0, 0, 32, 32], "untrimmed": [4, 0, 32, 32]}), "outside its untrimmed"),
        ("material of another texture", lambda atlas: atlas.update({"material": {"id": 32}, "texture": {"id": 33}}),
         "main texture is not the atlas texture"),
        ("bad collider", lambda atlas: atlas["sprites"].append({"name": "c", "rect": [0, 0, 8, 8], "collider": "ball"}),
         "\"collider\" must be"),
    ]
    ok = True
    with open(os.path.join(scenes, "gallery", "mainData.json")) as f:
        pristine = f.read()
    for label, change, message in faults + [("unknown sprite name", None, "has no sprite \"nope\"")]:
        folder = faulty_copy(databuild, os.path.join(scenes, "gallery"), work, "sources")
        data = json.loads(pristine)
        atlases = [o for o in data["objects"] if "spriteAtlas" in o]
        # a second texture over the same PNG, which no material shows
        data["objects"].append({"id": 33, "class": "Texture2D", "fields": {"m_Name": "other"},
                                "image": {"png": "atlas.png", "format": "RGBA32", "mipmaps": False}})
        if change:
            change(atlases[0]["spriteAtlas"])
        else:
            named = next(o for o in data["objects"] if isinstance(o.get("fields", {}).get("_spriteId"), dict))
            named["fields"]["_spriteId"]["sprite"] = "nope"
        with open(os.path.join(folder, "mainData.json"), "w") as f:
            json.dump(data, f)
        run = subprocess.run([databuild, folder, os.path.join(work, "Data")], capture_output=True, text=True, timeout=300)
        refused = run.returncode != 0 and message in run.stdout + run.stderr
        print("%s: %s" % (label, "refused" if refused else "NOT refused as expected:\n" + run.stdout + run.stderr))
        ok = ok and refused
    return (font_errors(databuild, scenes, work) and batch_errors(databuild, scenes, work) and
            map_errors(databuild, scenes, work) and stub_errors(databuild, scenes, work) and ok)


def font_errors(databuild, scenes, work):
    """The text scene's font sources with one fault each: the builder
    refuses them, naming the fault."""

    def glyphs(table, change):
        change(table)
        return table

    def drop(code):
        return lambda t: t.update({"glyphs": [g for g in t["glyphs"] if g["code"] != code]})

    def first(**values):
        return lambda t: t["glyphs"][2].update(values)

    faults = [
        ("no glyph 0", drop(0), "needs a glyph of code 0"),
        ("no space", drop(32), "needs a glyph for the space"),
        ("glyph outside the texture", first(x=125, w=6), "lies outside the texture"),
        ("repeated code", lambda t: t["glyphs"].append(dict(t["glyphs"][3])), "is used by an earlier glyph"),
        ("code beyond 16 bits", first(code=70000), "needs whole \"code\" (0-65535)"),
        ("texture size not the PNG's", lambda t: t.update({"width": 256}), "texture size is not the PNG's"),
        ("bad kerning pair", lambda t: t["kerning"].append({"first": 65}), "a kerning pair is"),
        ("not an object", lambda t: t.clear() or t.update({"glyphs": 3}), "needs whole \"lineHeight\""),
    ]
    return refused_each("font", faults, databuild, os.path.join(scenes, "text"), work, "latin.glyphs",
                        lambda table, change: glyphs(table, change))


def refused_each(kind, faults, databuild, scene, work, file_name, edit):
    """Builds a copy of the scene once a fault, its JSON file file_name
    changed by edit(content, change): each must be refused, naming it."""
    import json
    ok = True
    for label, change, message in faults:
        folder = faulty_copy(databuild, scene, work, kind + "-sources")
        path = os.path.join(folder, file_name)
        with open(path) as f:
            content = json.load(f)
        content = edit(content, change)
        with open(path, "w") as f:
            json.dump(content, f)
        run = subprocess.run([databuild, folder, os.path.join(work, "Data")], capture_output=True, text=True, timeout=300)
        refused = run.returncode != 0 and message in run.stdout + run.stderr
        print("%s %s: %s" % (kind, label, "refused" if refused else "NOT refused as expected:\n" + run.stdout + run.stderr))
        ok = ok and refused
    return ok


def batch_errors(databuild, scenes, work):
    """The batcher-built scene's "spriteBatch" entry with one fault each:
    the builder refuses it, naming the fault."""

    def record(index, **values):
        return lambda b: b["records"][index].update(values)

    faults = [
        ("parent not before its child", record(7, parent=9), "\"parent\" must be a whole number from -1 to 6"),
        ("unknown type", record(0, type="ghost"), "\"type\" must be one of"),
        ("text without its data", lambda b: b["records"][6].pop("textData"), "names its \"textData\""),
        ("sprite without a name", lambda b: b["records"][0].pop("sprite"), "names its \"sprite\""),
        ("unknown sprite name", record(0, sprite="nope"), "has no sprite \"nope\""),
        ("clip on a sliced sprite", record(3, clip=[0, 0, 1, 1]), "share their fields"),
        ("bad position", record(0, position=[0, 1]), "\"position\" must be 3 numbers"),
        ("unknown key", record(0, colour=[1, 1, 1, 1]), "unknown key \"colour\""),
    ]

    def edit(data, change):
        change(next(o for o in data["objects"] if "spriteBatch" in o)["spriteBatch"])
        return data
    return refused_each("batch", faults, databuild, os.path.join(scenes, "batcher-built"), work, "mainData.json", edit)


def map_errors(databuild, scenes, work):
    """The tilemap-built scene's "tileMap" entry with one fault each: the
    builder refuses it, naming the fault."""

    def layer(index, **values):
        return lambda m: m["layers"][index].update(values)

    def row(index, text):
        return lambda m: m["layers"][0]["rows"].__setitem__(index, text)

    faults = [
        ("unknown sprite name", row(0, "nope"), "has no sprite \"nope\""),
        ("unknown flag", row(0, "block:q"), "flags are each of"),
        ("a flag twice", row(0, "block:xx"), "flags are each of"),
        ("a row too long", row(0, " ".join(["."] * 101)), "has more than 100 tiles"),
        ("two layers of one hash", layer(1, hash=0x70D32B98), "is another layer's"),
        ("a corner off the map", lambda m: m["colors"].append([101, 0, 1, 2, 3, 4]), "0 <= x <= 100"),
        ("no data", lambda m: m.pop("data"), "\"data\" is required"),
        ("unknown key", lambda m: m.update(chunks=[32, 32]), "unknown key \"chunks\""),
        ("a size of 0", lambda m: m.update(size=[0, 70]), "\"size\" must be two whole numbers from 1"),
        ("too many chunks", lambda m: m.update(size=[4096, 512], chunk=[1, 1]), "a map holds at most"),
    ]

    def edit(data, change):
        change(next(o for o in data["objects"] if "tileMap" in o)["tileMap"])
        return data
    return refused_each("map", faults, databuild, os.path.join(scenes, "tilemap-built"), work, "mainData.json", edit)


def font_variant_check(log, platform, variant, line_height):
    """The font stub resolves to the platform's variant; a stub naming an
    absent variant resolves to nothing and says so once, and nothing else
    in the toolkit complains; a text changed while a flush runs is kept
    for the next flush."""
    with open(log, errors="replace") as f:
        lines = f.read().splitlines()
    resolved = [l.split("font variant ", 1)[1].split() for l in lines if "font variant " in l]
    missing = [l for l in lines if "font missing-variant " in l]
    # A text changed during a flush (from the error's log callback) is
    # kept for the next flush, which applies it.
    appended = [l.split("font flush-append ", 1)[1].split() for l in lines if "font flush-append " in l]
    errors = [l for l in lines if "Pix2d:" in l]
    want_error = "cannot load its variant 'font-absent'"
    good = (len(resolved) == 1 and resolved[0][0] == variant and abs(float(resolved[0][1]) - line_height) < 1e-6 and
            len(missing) == 1 and missing[0].endswith("null") and appended == [["True", "True", "True"]] and
            len(errors) == 1 and want_error in errors[0])
    print("font variants %s: %s" % (platform, "resolved to %s, one error for the absent one" % variant if good else
                                    "NOT as expected: %s %s %s %s" % (resolved, missing, errors, appended)))
    return good


def stub_errors(databuild, scenes, work):
    """The variants scene with one broken link from its collection stub to
    a variant each: the builder refuses it, naming the stub's fault; the
    pristine scene builds."""
    import json

    def stub(main, res):
        return next(o for o in main["objects"] if o.get("fields", {}).get("usesPlatformAssets") and
                    o["fields"].get("platformAssetIds", ["atlas"])[0].startswith("atlas"))["fields"]

    def system(main, res):
        return next(o for o in res["objects"] if "allResourceEntries" in o.get("fields", {}))["fields"]

    def resource(main, res, name):
        return next(o for o in res["objects"] if "objectReference" in o.get("fields", {}) and
                    o["fields"]["m_Name"] == name)["fields"]

    def font_stub(main, res):
        return next(o for o in main["objects"] if o.get("fields", {}).get("usesPlatformAssets") and
                    "platformAssetIds" in o["fields"] and o["fields"]["platformAssetIds"][0].startswith("font"))["fields"]

    def container(main, res):
        return next(o for o in main["objects"] if o["class"] == "ResourceManager")["fields"]["m_Container"]

    no_entry = 'the platform asset "atlas-2x" has no entry in "pix2d/system" that loads a collection'
    faults = [
        ("pristine", lambda main, res: None, None),
        ("stub without identifiers", lambda main, res: stub(main, res).update({"platformAssetIds": []}),
         "the collection stub has no platform asset identifier"),
        ("stub with an empty identifier", lambda main, res: stub(main, res).update({"platformAssetIds": ["atlas-1x", ""]}),
         "the collection stub has no platform asset identifier"),
        ("stub without the identifiers field", lambda main, res: stub(main, res).pop("platformAssetIds"),
         "the collection stub has no platform asset identifier"),
        ("identifier the system does not list",
         lambda main, res: system(main, res).update({"allResourceEntries": system(main, res)["allResourceEntries"][:1]}),
         no_entry),
        ("entry whose resource is not in the container",
         lambda main, res: container(main, res).remove(
             next(c for c in container(main, res) if c["first"] == "pix2d/res/atlas-2x")), no_entry),
        ("resource referencing a texture", lambda main, res: resource(main, res, "atlas-2x").update(
            {"objectReference": {"id": 200}}), no_entry),
        ("resource referencing another script's object", lambda main, res: resource(main, res, "atlas-2x").update(
            {"objectReference": {"id": 105}}), no_entry),
        ("font stub without identifiers", lambda main, res: font_stub(main, res).update({"platformAssetIds": []}),
         "the font stub has no platform asset identifier"),
        ("font stub naming a collection's variant",
         lambda main, res: font_stub(main, res).update({"platformAssetIds": ["font-1x", "atlas-2x"]}),
         'the platform asset "atlas-2x" has no entry in "pix2d/system" that loads a font'),
        ("no system", lambda main, res: container(main, res).remove(
            next(c for c in container(main, res) if c["first"] == "pix2d/system")),
         'the platform asset "atlas-1x" has no entry in "pix2d/system" that loads a collection'),
    ]
    ok = True
    sources = os.path.join(scenes, "variants")
    for label, change, message in faults:
        folder = faulty_copy(databuild, sources, work, "sources")
        with open(os.path.join(sources, "mainData.json")) as f:
            main = json.load(f)
        with open(os.path.join(sources, "resources.json")) as f:
            res = json.load(f)
        change(main, res)
        for name, data in (("mainData.json", main), ("resources.json", res)):
            with open(os.path.join(folder, name), "w") as f:
                json.dump(data, f)
        run = subprocess.run([databuild, folder, os.path.join(work, "Data")], capture_output=True, text=True, timeout=300)
        if message is None:
            good = run.returncode == 0
        else:
            good = run.returncode != 0 and message in run.stdout + run.stderr
        print("%s: %s" % (label, ("built" if message is None else "refused") if good else
                          "NOT as expected:\n" + run.stdout + run.stderr))
        ok = ok and good
    return ok


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    databuild, player, scenes, work, check = sys.argv[1:]
    if check == "builder-errors":
        # Nothing of an earlier run's, its pristine builds above all, is built over.
        shutil.rmtree(work, ignore_errors=True)
        sys.exit(0 if builder_errors(databuild, scenes, work) else 1)
    sources = os.path.join(scenes, check)
    layout = os.path.join(scenes, check + "-layout.json")
    data = build(databuild, sources, work)
    if check == "gallery":
        shot = os.path.join(work, "gallery.png")
        log = play(player, data, work, 7, ["-screenshot", shot])
        ok = oracle("gallery_oracle.py", sources, layout, shot)
        ok = oracle("mesh_oracle.py", sources, layout, log) and ok
    elif check == "animator":
        log = play(player, data, work, 100)
        ok = oracle("animator_oracle.py", layout, log)
    elif check.startswith("batching-") or check.startswith("materials-"):
        ok = True
        for device in ([], ["-gles2"]):
            log = play(player, data, work, 5, ["-stats"] + device)
            ok = draws_check(log, check, device) and ok
    elif check == "cameras":
        ok = True
        for screen in ("480x320@2", "568x320@2", "512x384@2", "375x667@2"):
            log = play(player, data, work, 10, environment={"VELTO_SCREEN": screen})
            ok = oracle("camera_oracle.py", layout, log) and ok
    elif check == "anchors":
        ok = True
        for screen, want in (("480x320@2", {"pin-native": (-4.8, 3.2), "pin-screen": (-4.8, 3.2)}),
                             ("568x320@2", {"pin-native": (-4.8, 3.2), "pin-screen": (-5.68, 3.2)})):
            log = play(player, data, work, 8, environment={"VELTO_SCREEN": screen})
            ok = anchors_check(log, screen, want) and ok
    elif check == "runtime-atlas":
        shot = os.path.join(work, "runtime.png")
        log = play(player, data, work, 7, ["-screenshot", shot])
        ok = oracle("runtime_oracle.py", sources, layout, log, shot)
    elif check == "variants":
        import json
        from gallery_oracle import check_objects
        with open(layout) as f:
            model = json.load(f)
        ok = True
        # an unknown platform falls back to the first variant
        for platform, variant in (("1x", "1x"), ("2x", "2x"), ("bogus", "1x")):
            shot = os.path.join(work, platform + ".png")
            log = play(player, data, work, 7, ["-screenshot", shot], environment={"PIX2D_PLATFORM": platform},
                       kit_errors_allowed=True)
            ok = font_variant_check(log, platform, "font-" + variant, model["font_line_height_" + variant]) and ok
            objects = [{"id": None, "spriteAtlas": model["variant_" + variant]}]
            judged, failures = check_objects(objects, model, os.path.join(sources, "atlas-%s.png" % variant), shot)
            for failure in failures[:10]:
                print(failure)
            print("variants %s: the %s atlas, %d pixels judged, %d differ" % (platform, variant, judged, len(failures)))
            ok = ok and not failures and judged > 100000
    elif check == "text":
        shot = os.path.join(work, "text.png")
        log = play(player, data, work, 340, ["-screenshot", shot])
        ok = oracle("text_oracle.py", sources, layout, log, shot)
    elif check in ("tilemap", "tilemap2d", "tilemap-built"):
        shot = os.path.join(work, check + ".png")
        # Two reads outside the map are refused with an error each.
        log = play(player, data, work, 340, ["-screenshot", shot], kit_errors_allowed=True)
        ok = oracle("tilemap_oracle.py", sources, layout, log, shot, *(["2d"] if check == "tilemap2d" else []))
        if check == "tilemap-built":
            # The builder's chunks are those the toolkit's calls make.
            with open(log, errors="replace") as f:
                compared = [line.strip() for line in f if "tm built-chunks" in line]
            print(compared[0] if compared else "the probe compared no chunks")
            ok = ok and len(compared) == 1 and " equal " in compared[0]
    elif check in ("batcher", "batcher-built"):
        shot = os.path.join(work, "batch.png")
        log = play(player, data, work, 7, ["-screenshot", shot])
        shutil.copy(log, os.path.join(work, "batch.log"))
        stats = play(player, data, work, 5, ["-stats"])
        shutil.copy(stats, os.path.join(work, "stats.log"))
        twin_work = work + "-twin"
        twin_data = build(databuild, os.path.join(scenes, "batcher-twin"), twin_work)
        twin_shot = os.path.join(twin_work, "twin.png")
        play(player, twin_data, twin_work, 7, ["-screenshot", twin_shot])
        ok = oracle("batcher_oracle.py", os.path.join(work, "batch.log"), shot, twin_shot, os.path.join(work, "stats.log"),
                    *(["built"] if check == "batcher-built" else []))
    elif check == "garbage":
        log = play(player, data, work, 320)
        ok = garbage_check(log)
    elif check in ("ui", "ui3d"):
        ok = True
        for name, multi in (("taps", False), ("multitouch", True)):
            scenario = os.path.join(UI_TESTS, "scenarios", name + ".txt")
            log = play(player, data, work, 140, scenario=scenario,
                       environment={"PIX2D_UI_MULTITOUCH": "1" if multi else "0"})
            shutil.copy(log, os.path.join(work, name + ".log"))
            ok = oracle(os.path.join(UI_TESTS, "ui_oracle.py"), layout, scenario, log,
                        *(["multi"] if multi else [])) and ok
            ok = ui_cases_check(log) and ok
        scenario = os.path.join(UI_TESTS, "scenarios", "garbage.txt")
        log = play(player, data, work, 140, scenario=scenario,
                   environment={"PIX2D_UI_MULTITOUCH": "1", "PIX2D_UI_GARBAGE": "1"})
        ok = ui_garbage_check(log) and ok
    elif check == "uiscroll":
        ok = True
        for name in ("swipe", "pointer"):
            scenario = os.path.join(UI_TESTS, "scenarios", name + ".txt")
            log = play(player, data, work, 280, scenario=scenario)
            shutil.copy(log, os.path.join(work, name + ".log"))
            ok = oracle(os.path.join(UI_TESTS, "ui_scroll_oracle.py"), layout, log, name) and ok
        log = play(player, data, work, 100, scenario=os.path.join(UI_TESTS, "scenarios", "typing.txt"))
        shutil.copy(log, os.path.join(work, "typing.log"))
        ok = typing_check(log) and ok
        log = play(player, data, work, 180, scenario=os.path.join(UI_TESTS, "scenarios", "stepping.txt"))
        shutil.copy(log, os.path.join(work, "stepping.log"))
        ok = stepping_check(log) and ok
        log = play(player, data, work, 90, scenario=os.path.join(UI_TESTS, "scenarios", "dropdown.txt"))
        shutil.copy(log, os.path.join(work, "dropdown.log"))
        ok = dropdown_check(log) and ok
    elif check == "uibehaviours":
        scenario = os.path.join(UI_TESTS, "scenarios", "behaviours.txt")
        log = play(player, data, work, 310, scenario=scenario)
        ok = oracle(os.path.join(UI_TESTS, "ui_behaviour_oracle.py"), log)
    elif check == "uilegacy":
        wav = os.path.join(work, "mix.wav")
        log = play(player, data, work, 250, ["-audiowav", wav],
                   scenario=os.path.join(UI_TESTS, "scenarios", "legacy.txt"), kit_errors_allowed=True)
        ok = legacy_check(log)
        ok = tone_onsets_check(log, wav) and ok
    elif check == "faults":
        log = play(player, data, work, 5, kit_errors_allowed=True)
        ok = faults_check(log)
    else:
        sys.exit("unknown check " + check)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
