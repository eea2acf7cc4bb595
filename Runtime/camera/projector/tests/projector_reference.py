#!/usr/bin/env python3
"""What a perspective projector that halves the colour inside its frustum
leaves on a grey plane (z = 0, byte GREY, SIDE x SIDE units) seen by an
orthographic camera of one unit a pixel, worked out here from the frustum
alone: a pixel centre's plane point is taken into the projector's frame
(position, rotation as a quaternion x y z w, looking down its +z) and is
inside when its depth lies between the near and far planes and it lies
within the field of view (vertical, degrees) and the aspect ratio.

    projector_reference.py SIDE GREY PX PY PZ QX QY QZ QW FOV ASPECT NEAR FAR

Prints SIDE x SIDE bytes in hex, rows from the bottom, with '??' where the
pixel centre lies within 1/100 of the frustum's half-size of a side face or
1/100 of the depth range of the near or far plane. Standard library only.
"""

import math
import sys


def rotate_inverse(q, v):
    # Rotates by the conjugate: the world direction into the projector's frame.
    x, y, z, w = -q[0], -q[1], -q[2], q[3]
    vx, vy, vz = v
    # t = 2 * cross(q.xyz, v); v' = v + w * t + cross(q.xyz, t)
    tx, ty, tz = 2 * (y * vz - z * vy), 2 * (z * vx - x * vz), 2 * (x * vy - y * vx)
    return (vx + w * tx + (y * tz - z * ty), vy + w * ty + (z * tx - x * tz), vz + w * tz + (x * ty - y * tx))


def main(argv):
    if len(argv) != 14:
        sys.exit(__doc__)
    side, grey = int(argv[1]), int(argv[2])
    position = tuple(float(a) for a in argv[3:6])
    q = tuple(float(a) for a in argv[6:10])
    norm = math.sqrt(sum(c * c for c in q))
    q = tuple(c / norm for c in q)
    fov, aspect, near, far = (float(a) for a in argv[10:14])
    tan_half = math.tan(math.radians(fov) / 2)
    out = []
    for y in range(side):
        for x in range(side):
            local = rotate_inverse(q, (x + 0.5 - position[0], y + 0.5 - position[1], 0.0 - position[2]))
            depth = local[2]
            if depth <= 0:
                out.append("%02x" % grey)
                continue
            u = local[0] / (depth * tan_half * aspect)
            v = local[1] / (depth * tan_half)
            d = (depth - near) / (far - near)
            margins = (1 - abs(u), 1 - abs(v), d, 1 - d)
            if min(abs(m) for m in margins) < 0.01:
                out.append("??")
            elif min(margins) > 0:
                out.append("%02x" % (grey // 2))
            else:
                out.append("%02x" % grey)
    print("".join(out))


if __name__ == "__main__":
    main(sys.argv)
