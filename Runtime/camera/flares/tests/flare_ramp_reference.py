#!/usr/bin/env python3
"""The byte a seen flare adds at its centre after each camera render, worked
out here from the flare rules alone: each render first moves the camera's
brightness of the flare one step towards 1 while the source is seen (by
fade speed x frame time) and towards 0 at half that step while it is hidden,
clamped to 0..1; the element's colour (times the source colour) is then
scaled by brightness x the source's own brightness, turned into a byte
(clamped, x 255, + 0.5, truncated) and added over black through a white
texture.

    flare_ramp_reference.py FADE_SPEED FRAME_TIME SOURCE_BRIGHTNESS SEEN_RENDERS HIDDEN_RENDERS

Prints one byte a render, separated by spaces. Standard library only.
"""

import sys


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    fade, frame_time, source = float(argv[1]), float(argv[2]), float(argv[3])
    seen, hidden = int(argv[4]), int(argv[5])
    b = 0.0
    out = []
    for render in range(seen + hidden):
        step = fade * frame_time
        target = 1.0 if render < seen else 0.0
        if target > b:
            b = min(b + step, 1.0)
        elif target < b:
            b = max(b - step * 0.5, 0.0)
        intensity = b * source
        out.append(int(max(0.0, min(1.0, intensity)) * 255 + 0.5) if intensity > 0 else 0)
    print(" ".join(str(v) for v in out))


if __name__ == "__main__":
    main(sys.argv)
