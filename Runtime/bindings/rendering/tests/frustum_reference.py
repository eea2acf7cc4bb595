#!/usr/bin/env python3
"""A camera's frustum planes and plane-box tests worked out on their own, in
double precision, over the camera tests' reference matrices.

    frustum_reference.py CAMERA_REFERENCE  (reads one JSON object on stdin, writes one)

In: the camera reference's camera ("position", "rotation", "orthographic",
    "fov", "size", "aspect", "near", "far") and "boxes": [[cx, cy, cz, ex, ey, ez]...].
Out: {"planes": [[nx, ny, nz, d] x 6 (left, right, bottom, top, near, far)],
      "boxes": [true when the box is not wholly behind any plane...]}
"""

import importlib.util
import json
import math
import sys


def main():
    module_origin = importlib.util.spec_from_file_location("camera_reference", sys.argv[1])
    reference = importlib.util.module_from_spec(module_origin)
    module_origin.loader.exec_module(reference)
    camera = json.load(sys.stdin)
    clip = reference.mat_mul(reference.projection(camera),
                             reference.world_to_camera(camera["position"], camera["rotation"]))
    planes = []
    for row, sign in ((0, 1), (0, -1), (1, 1), (1, -1), (2, 1), (2, -1)):
        plane = [clip[3][k] + sign * clip[row][k] for k in range(4)]
        length = math.sqrt(sum(v * v for v in plane[:3]))
        planes.append([v / length for v in plane])

    def visible(box):
        centre, extents = box[:3], box[3:]
        for normal_d in planes:
            s = normal_d[3] + sum(normal_d[k] * centre[k] for k in range(3))
            r = sum(abs(normal_d[k]) * extents[k] for k in range(3))
            if s + r < 0:
                return False
        return True

    json.dump({"planes": planes, "boxes": [visible(b) for b in camera["boxes"]]}, sys.stdout)


if __name__ == "__main__":
    main()
