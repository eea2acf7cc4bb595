#!/usr/bin/env python3
"""What a camera's patch trees should draw: for a moving camera over the
scenes the generator wrote, each frame's drawn patches (x, z, level, edge
mask, near bit) by the terrain's level rules, worked out here from the
scenes' own errors and height ranges. Poses whose tests fall within a hair
of a threshold are skipped, so float rounding cannot flip a decision.

Usage: patch_levels.py SCENES_FOLDER
"""

import json
import math
import os
import sys

import numpy as np

PATCH = 16
HIDDEN, SPLIT, DRAWN = 0, 1, 2
STEP = {0: (-1, 0), 1: (1, 0), 2: (0, 1), 3: (0, -1)}
MARGIN = 1e-3


class NearTie(Exception):
    pass


def check(a, b):
    if abs(a - b) <= MARGIN * max(abs(a), abs(b), 1e-6):
        raise NearTie()


class Tree:
    def __init__(self, scene, position):
        self.levels = scene["levels"]
        self.scale = scene["scale"]
        self.errors = scene["errors"]
        self.ranges = scene["ranges"]
        self.position = position
        self.state = {}
        self.near = {}
        self.neighbours = {}

    def index(self, x, z, level):
        return sum(4 ** (self.levels - i) for i in range(level)) + x + z * (1 << (self.levels - level))

    def distance2(self, x, z, level):
        i = self.index(x, z, level)
        span = PATCH << level
        low = (x * span * self.scale[0], self.ranges[2 * i] * self.scale[1], z * span * self.scale[2])
        high = ((x + 1) * span * self.scale[0], self.ranges[2 * i + 1] * self.scale[1], (z + 1) * span * self.scale[2])
        d = 0.0
        for a in range(3):
            c = self.camera[a] - self.position[a]
            if c < low[a]:
                d += (low[a] - c) ** 2
            elif c > high[a]:
                d += (c - high[a]) ** 2
        return d

    def drawn(self, key):
        x, z, level = key
        self.state[key] = DRAWN
        d = self.distance2(x, z, level)
        check(d, self.base2)
        self.near[key] = d < self.base2

    def select(self, camera, factor, maximum, base):
        self.camera, self.factor, self.base2 = camera, factor, base * base
        self.maximum = min(maximum, self.levels) if maximum >= 0 else 0
        self.state, self.near = {}, {}
        self.mark(0, 0, self.levels)

    def mark(self, x, z, level):
        d = self.distance2(x, z, level)
        projected = (self.errors[self.index(x, z, level)] * self.factor) ** 2
        if level != self.maximum:
            check(d, projected)
        if d > projected or level == self.maximum:
            self.drawn((x, z, level))
            return
        self.state[(x, z, level)] = SPLIT
        for cx, cz in ((0, 0), (1, 0), (0, 1), (1, 1)):
            self.mark(2 * x + cx, 2 * z + cz, level - 1)

    def get(self, key):
        return self.state.get(key, HIDDEN)

    def find(self, x, z, level):
        tree = self
        for _ in range(8):
            if level < 0 or tree.levels < level:
                return None
            s = 1 << (tree.levels - level)
            if 0 <= x < s and 0 <= z < s:
                return tree, (x, z, level)
            if x == -1 and "left" in tree.neighbours:
                x, tree = s - 1, tree.neighbours["left"]
            elif x == s and "right" in tree.neighbours:
                x, tree = 0, tree.neighbours["right"]
            elif z == s and "top" in tree.neighbours:
                z, tree = 0, tree.neighbours["top"]
            elif z == -1 and "bottom" in tree.neighbours:
                z, tree = s - 1, tree.neighbours["bottom"]
            else:
                return None
        return None

    def neighbour(self, key, direction):
        x, z, level = key
        dx, dz = STEP[direction]
        return self.find(x + dx, z + dz, level)

    def enforce(self, key):
        state = self.get(key)
        x, z, level = key
        if state == HIDDEN:
            return
        if state == SPLIT:
            for cx, cz in ((0, 0), (1, 0), (0, 1), (1, 1)):
                self.enforce((2 * x + cx, 2 * z + cz, level - 1))
            return
        for direction in range(4):
            found = self.neighbour(key, direction)
            if found is None:
                continue
            tree, nkey = found
            if tree.get(nkey) != HIDDEN or nkey[2] >= tree.levels:
                continue
            parent = (nkey[0] // 2, nkey[1] // 2, nkey[2] + 1)
            if tree.get(parent) == HIDDEN:
                tree.split_parent(parent)

    def split_parent(self, key):
        x, z, level = key
        if level >= self.levels:
            return
        parent = (x // 2, z // 2, level + 1)
        if self.get(parent) == HIDDEN:
            self.split_parent(parent)
        if self.get(parent) != DRAWN:
            return
        px, pz, pl = parent
        children = [(2 * px + cx, 2 * pz + cz, pl - 1) for cx, cz in ((0, 0), (1, 0), (0, 1), (1, 1))]
        for child in children:
            self.drawn(child)
        for child in children:
            self.enforce(child)
        self.state[parent] = SPLIT
        # Whatever lay below the parent's drawn area stays hidden.

    def mask(self, key):
        m = 0
        for direction in range(4):
            found = self.neighbour(key, direction)
            if found is None or found[0].get(found[1]) != HIDDEN:
                m |= 1 << direction
        return m

    def drawn_patches(self):
        out = []
        for key, state in self.state.items():
            if state == DRAWN:
                out.append([key[0], key[1], key[2], self.mask(key), 1 if self.near[key] else 0])
        return sorted(out)


def level_factor(fov, near, height, pixel_error):
    t = math.tan(fov * 0.5 / 360.0 * 2.0 * math.pi)
    return (near / abs(near * t)) / (pixel_error * 2.0 / height)


def frames(trees, path, settings, rng):
    out = []
    for start, end in path:
        for step in range(6):
            for _ in range(20):
                a = step / 5.0 + rng.uniform(-0.02, 0.02)
                camera = [s + (e - s) * a for s, e in zip(start, end)]
                factor = level_factor(settings["fov"], settings["near"], settings["viewport"], settings["pixelError"])
                try:
                    for tree in trees:
                        tree.select(camera, factor, settings["maximumLevel"], settings["baseMapDistance"])
                    for tree in trees:
                        tree.enforce((0, 0, tree.levels))
                    drawn = [tree.drawn_patches() for tree in trees]
                except NearTie:
                    continue
                out.append({"camera": camera, "levelFactor": factor, "drawn": drawn})
                break
            else:
                raise RuntimeError("no pose clear of the thresholds")
    return out


def load(folder, name):
    with open(os.path.join(folder, name + ".json"), encoding="utf-8") as source:
        return json.load(source)


def main():
    folder = sys.argv[1]
    rng = np.random.default_rng(17)
    cases = []
    hills = load(folder, "hills")
    for maximum in (0, 1, -1):
        settings = {"fov": 60.0, "near": 0.3, "viewport": 256.0, "pixelError": 5.0, "baseMapDistance": 40.0,
                    "maximumLevel": maximum}
        tree = Tree(hills, [10.0, -4.0, 20.0])
        path = [([0.0, 60.0, 10.0], [130.0, 35.0, 140.0]), ([150.0, 25.0, 64.0], [40.0, 28.0, 90.0])]
        cases.append({"name": "hills maximum level %d" % maximum, "scenes": ["hills"],
                      "positions": [tree.position], "settings": settings,
                      "frames": frames([tree], path, settings, rng)})
    left, right = load(folder, "seam-left"), load(folder, "seam-right")
    settings = {"fov": 60.0, "near": 0.3, "viewport": 256.0, "pixelError": 2.0, "baseMapDistance": 20.0,
                "maximumLevel": 0}
    trees = [Tree(left, [0.0, 0.0, 0.0]), Tree(right, [64.0, 0.0, 0.0])]
    trees[0].neighbours["right"] = trees[1]
    trees[1].neighbours["left"] = trees[0]
    path = [([60.0, 12.0, 5.0], [70.0, 12.0, 60.0]), ([20.0, 9.0, 30.0], [110.0, 9.0, 34.0])]
    cases.append({"name": "seam pair", "scenes": ["seam-left", "seam-right"],
                  "positions": [t.position for t in trees], "settings": settings,
                  "frames": frames(trees, path, settings, rng)})
    with open(os.path.join(folder, "patch-levels.json"), "w", encoding="utf-8") as out:
        json.dump({"cases": cases}, out)


if __name__ == "__main__":
    main()
