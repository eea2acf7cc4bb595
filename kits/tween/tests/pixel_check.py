"""The tween scene's screenshots against the model's quad.

The probe captures the screen at the table's "screenshots" frames. In each
image the quad (2 x 2 units, drawn with its material's _Color over the
clear colour) must sit where the model puts Quad's position, projected by
the orthographic camera, within 1 pixel, and its pixels must be the model's
colour of the material blended over the clear colour, within 2/255.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "Classes", "tests"))
from first_frame_check import read_png  # noqa: E402
import tween_oracle  # noqa: E402



def quad_box(width, height, channels, rows, background):
    """The pixel box (x0, y0, x1, y1), origin bottom left, of what is not the clear colour."""
    xs, ys = [], []
    for row_index, row in enumerate(rows):
        y = height - 1 - row_index
        for x in range(width):
            pixel = row[x * channels:x * channels + 3]
            if any(abs(pixel[k] - background[k]) > 6 for k in range(3)):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def check(cases, log, sandbox, scene_file):
    with open(scene_file) as source:
        scene = json.load(source)
    with open(cases) as source:
        table = json.load(source)
    failures, _, replay = tween_oracle.run(cases, log)
    failures = list(failures)
    background = [round(c * 255) for c in scene["background"]]
    for frame in table["screenshots"]:
        shot = os.path.join(sandbox, "Documents", "tween-%d.png" % frame)
        if not os.path.exists(shot):
            failures.append("no screenshot for frame %d" % frame)
            continue
        width, height, channels, rows = read_png(shot)
        # Asked for at the end of a frame, the capture reads that frame's picture.
        values = replay.frame_values[frame]
        position, colour = values["quad-position"], values["elastic-colour"]
        aspect = width / height
        size = scene["ortho_size"]
        centre = ((position[0] / (size * aspect) + 1) / 2 * width, (position[1] / size + 1) / 2 * height)
        box = quad_box(width, height, channels, rows, background)
        if box is None:
            failures.append("frame %d: no quad on the screen" % frame)
            continue
        seen = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
        if abs(seen[0] - centre[0]) > 1 or abs(seen[1] - centre[1]) > 1:
            failures.append("frame %d: the quad's centre is at %s, the model's at %s" % (frame, seen, centre))
        x, y = int(seen[0]), int(seen[1])
        pixel = rows[height - 1 - y][x * channels:x * channels + 3]
        alpha = colour[3]
        expected = [(colour[k] * alpha + scene["background"][k] * (1 - alpha)) * 255 for k in range(3)]
        if any(abs(pixel[k] - expected[k]) > 2 for k in range(3)):
            failures.append("frame %d: the quad's pixel is %s, the model's colour %s" %
                            (frame, list(pixel), [round(e, 1) for e in expected]))
        else:
            print("frame %d: quad at %s (model %s), pixel %s (model %s)" %
                  (frame, seen, tuple(round(c, 2) for c in centre), list(pixel), [round(e, 1) for e in expected]))
    for failure in failures[:20]:
        print(failure)
    return 1 if failures else 0
