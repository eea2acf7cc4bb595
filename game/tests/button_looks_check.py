#!/usr/bin/env python3
"""Every menu button's three looks in the screens' atlases as built (the
builder source's sprite rects over its atlas PNGs, read by libpng):
- each button of a layout that neither swaps its sprite (`looks`) nor is
  drawn from other art (`art`) has, in both platform variants, its own
  sprite, `-pressed` and `-disabled`, all of the button's size;
- the three differ; the pressed one is darker than the normal one, the
  disabled one greyer (its channels closer together) than both, so a look
  packed into another's place, or two looks swapped, shows.

    button_looks_check.py --source SOURCE"""

import argparse
import glob
import json
import os
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "generators"))
import png  # noqa: E402

SCREENS = os.path.join(HERE, "..", "content", "screens")
PLATFORMS = {"1x": 0.5, "2x": 1.0}     # texels a design pixel


def atlases(source):
    """{collection variant: (its sprites' rects by name, its atlas PNG path)}."""
    with open(os.path.join(source, "resources.json"), encoding="utf-8") as f:
        objects = json.load(f)["objects"]
    by_id = {o["id"]: o for o in objects}
    found = {}
    for o in objects:
        if "spriteAtlas" not in o:
            continue
        material = by_id[o["spriteAtlas"]["material"]["id"]]
        texture = material["fields"]["m_SavedProperties"]["m_TexEnvs"][0]["second"]["m_Texture"]["id"]
        found[o["fields"]["displayName"]] = ({s["name"]: s["rect"] for s in o["spriteAtlas"]["sprites"]},
                                             os.path.join(source, by_id[texture]["image"]["png"]))
    return found


def opaque_mean(texels):
    shown = texels[texels[..., 3] == 255][:, :3].astype(float)
    return shown.mean(axis=0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    found, failures, checked = atlases(args.source), [], 0
    pictures = {}
    for path in sorted(glob.glob(os.path.join(SCREENS, "*.json"))):
        screen = os.path.basename(path)[:-len(".json")]
        with open(path, encoding="utf-8") as f:
            widgets = json.load(f)["widgets"]
        buttons = [w for w in widgets if w.get("button") and "looks" not in w and "art" not in w]
        for platform, density in sorted(PLATFORMS.items()):
            rects, atlas = found["%s-%s" % (screen, platform)]
            if atlas not in pictures:
                pictures[atlas] = png.read(atlas)
            for widget in buttons:
                size = [int(round(length * density)) for length in widget["rect"][2:]]
                looks = {}
                for look in ("", "-pressed", "-disabled"):
                    name = widget["name"] + look
                    if name not in rects:
                        failures.append("%s %s: no sprite %s" % (screen, platform, name))
                        continue
                    x, y, w, h = rects[name]
                    if [w, h] != size:
                        failures.append("%s %s: %s is %d x %d, not the button's %d x %d" % (
                            screen, platform, name, w, h, size[0], size[1]))
                    looks[look] = pictures[atlas][y:y + h, x:x + w]
                if len(looks) < 3 or any(t.shape != looks[""].shape for t in looks.values()):
                    continue
                checked += 1
                shown = {"normal": looks[""], "pressed": looks["-pressed"], "disabled": looks["-disabled"]}
                what = "%s %s: %s" % (screen, platform, widget["name"])
                for a, b in (("normal", "pressed"), ("normal", "disabled"), ("pressed", "disabled")):
                    if numpy.array_equal(shown[a], shown[b]):
                        failures.append("%s's %s and %s looks are the same texels" % (what, a, b))
                means = [opaque_mean(shown[look]) for look in ("normal", "pressed", "disabled")]
                if means[1].sum() >= means[0].sum():
                    failures.append("%s's pressed look %s is not darker than its normal %s" % (
                        what, means[1].round().tolist(), means[0].round().tolist()))
                spread = [m.max() - m.min() for m in means]
                if spread[2] >= min(spread[0], spread[1]):
                    failures.append("%s's disabled look %s is not greyer than its others" % (
                        what, means[2].round().tolist()))
    if failures or not checked:
        print("button looks: " + "\n  ".join(["%d failures over %d buttons" % (len(failures), checked)] + failures))
        return 1
    print("button looks: %d buttons' normal, pressed and disabled looks in both variants, each its own, "
          "the pressed darker, the disabled greyer" % (checked // len(PLATFORMS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
