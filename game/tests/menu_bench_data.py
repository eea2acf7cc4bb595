#!/usr/bin/env python3
"""Builds the menu benchmark's Data folder: the menu-bench fixture with the
game's clips, the sprite kit's shaders and three texts among its resources, the menu screens
check's layout (MenuLayout), the skeletal runtime's test rider
(MenuRider) and the names of its pictures (MenuRiderImages). WORK is the
bundle folder (WORK/Data)."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "kits", "skeletal", "tests"))
import game_run  # noqa: E402
import make_skeletons  # noqa: E402
from menu_screens_check import LAYOUT  # noqa: E402


def text(name, content):
    return {"class": "TextAsset", "fields": {"m_Name": name, "m_Script": content}}, name


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    doc = make_skeletons.rider()
    pictures = []
    for path in make_skeletons.image_paths(doc):
        name = path.replace("\\", "/").rsplit("/", 1)[-1]
        if name not in pictures:
            pictures.append(name)
    layout = "".join("%s %d %d\n" % (name, x, y) for name, (x, y) in LAYOUT.items())
    extra = [text("MenuLayout", layout), text("MenuRider", json.dumps(doc)), text("MenuRiderImages", "\n".join(pictures))]
    def edit(source):
        game_run.add_sounds(source, extra, made=args.sounds)
        game_run.add_sprite_shaders(source)
    game_run.build_data(args, "menu-bench", args.work, edit)
    return 0


if __name__ == "__main__":
    sys.exit(main())
