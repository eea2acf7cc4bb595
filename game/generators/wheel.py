"""The prize wheel's level pieces, from its layout's `wheel` section: the
focus object the game controller looks up, the disc (a body turning on a
hinge at its centre, drawn by the wheel's skeleton) with a trigger wedge
a segment and the pegs, the pointer (a flap hanging from a hinge above
the pegs' circle from its pivot, just inside the segments' arc: a small
trigger at the pivot, which the flap's swing never moves, notes the
segment under the pointer, and the flap's solid tip is what the pegs
knock aside), its blinking lamp, the HUD's prize icon and the prize
overlay. Their art is one collection of the level's own (`wheel-pieces`),
drawn from game/art/menus/wheel.svg, each piece in its layout colour.

Design pixels throughout, as the screens' layouts (x right, y down from
the top left); the disc's centre should be the screen's, where the
camera already stands, so the camera's follow keeps the panels in place.
Answers the pieces' ids by name for the layout's `{"wheel": NAME}`
fields and the `on-wheel` placement."""

import math
import os

import art
import make_sounds
import rider
from sources import ref

PIECES = "wheel-pieces"
OVERLAY_DEPTH = -3.0      # the prize overlay: in front of the labels (-1)
BADGE_DEPTH = -0.2        # the badge and the clips in front of the overlay's backdrop
POINTER_DEPTH = -0.6      # the pointer over the disc, behind the labels
ICON_DEPTH = -0.5
BACKDROP, BACKDROP_SIZE = "wheel-backdrop", 32   # the backdrop's sprite, design pixels, scaled over the screen
GRAVITY_SCALE = 1.0       # the flap falls back under gravity after each peg
ARC_POINTS = 6            # a wedge's arc in this many points (Box2D takes 8 a polygon)
PIECE_SHRINK = 2          # the icon's looks, the badges and the overlay's frames: drawn at half size


def build(content, level, wiring, wheel, camera_go, camera_transform):
    """The wheel's pieces in `level`; answers their ids by name."""
    ppu = content.pixels_per_unit
    names = content.names
    screen = wiring.screen
    cx, cy = wheel["centre"]

    def world(x, y, z=0.0):
        return ((x - content.design[0] / 2.0) / ppu, (content.design[1] / 2.0 - y) / ppu, z)

    pieces, looks, shrunk = [], {}, set()

    def piece(name, size, fill, outline, shrink=False):
        """A flat panel of the collection; a shrunk one is drawn at half its
        design size and shown at twice its texels (flat colours lose
        nothing), to keep the Data folder small."""
        looks[name] = len(pieces)
        if shrink:
            shrunk.add(looks[name])
            size = (size[0] // PIECE_SHRINK, size[1] // PIECE_SHRINK)
        pieces.append((name, size, fill, outline))
        return looks[name]

    pointer = wheel["pointer"]
    piece("wheel-pointer", (pointer["width"], pointer["length"]), pointer["colour"], pointer["outline"])
    piece("wheel-lamp", (pointer["lamp"], pointer["lamp"]), pointer["lampColour"], pointer["outline"])
    icon = wheel["icon"]
    kinds = dict(make_sounds.enum_members(os.path.join(content.game_dir, "scripts"), "PrizeKind"))
    kind_names = {value: member for member, value in kinds.items()}
    for member, fill in icon["looks"]:
        piece(names["Sprites"]["KindIconPrefix"] + member.lower(), tuple(icon["rect"][2:]), fill, icon["outline"],
              shrink=True)
    overlay = wheel["overlay"]
    piece(BACKDROP, (BACKDROP_SIZE, BACKDROP_SIZE), [255, 255, 255], [255, 255, 255])
    for number, fill in overlay["badges"]:
        if number not in kind_names:
            raise ValueError("wheel: the badge %d is no prize kind" % number)
        piece(names["Sprites"]["PrizeBadgePrefix"] + str(number), tuple(overlay["badge"]), fill, overlay["outline"],
              shrink=True)
    clip_frames = {}
    for clip in ("intro", "outro"):
        clip_frames[clip] = [piece("wheel-%s-%d" % (clip, i + 1), (size, size), fill, overlay["outline"], shrink=True)
                             for i, (size, fill) in enumerate(overlay[clip])]
    def painter(name, size, fill, outline):
        # The backdrop is a flat veil stretched over the screen; the rest
        # are the manifest's art (menus/wheel.svg), in their layout colour.
        if name == BACKDROP:
            return art.made_from(content.flat_panel_painter(size, fill, outline), content.cover_source)
        return content.art.painter(name, content.screen_density, size=size, colour=fill)
    variants = content.collection_variants(PIECES, [(name, size, painter(name, size, fill, outline))
                                                    for name, size, fill, outline in pieces],
                                           density=content.screen_density, rows=content.screen_atlas_rows)
    stub_go, _ = level.game_object(PIECES + "-sprites")
    stub = level.script(stub_go, content.script("Pix2dSpriteCollectionData"), {
        "displayName": PIECES, "usesPlatformAssets": True,
        "platformNames": [platform for platform, _ in content.platforms()], "platformAssetIds": variants})
    found = {"camera": camera_go, "cameraTransform": camera_transform}

    def marker(name, fill, position):
        # Apart from the screen's panels, as a medal icon's medals are.
        content.markers.append({"screen": screen["screen"] + "-pieces", "level": screen["level"], "sprite": name,
                                "colour": list(fill), "position": position})

    def sprite(go, sprite_id, script="Pix2dSprite", shown=True):
        renderer = level.drawn(go, shown)
        fields = {"collection": ref(stub), "_spriteId": sprite_id}
        if sprite_id in shrunk:
            fields["_scale"] = {"x": float(PIECE_SHRINK), "y": float(PIECE_SHRINK), "z": 1.0}
        return level.script(go, content.script(script), fields), renderer

    # The focus: the controller finds it by its fixed name and the camera follows it.
    found["focus"], _ = level.game_object(names["SceneObjects"]["PrizeWheelFocus"], position=world(cx, cy))

    # The disc: kinematic until a spin frees it; the hinge keeps its centre in
    # place. A collision names the other party's body's object, and the
    # pegs are the disc body's only solid shapes: the disc bears their name,
    # so the pointer ticks on every peg (each its own collider).
    disc, disc_transform = level.game_object(names["SceneObjects"]["WheelPeg"], position=world(cx, cy))
    found["disc"] = disc
    found["body"] = level.component(disc, "Rigidbody2D", {"m_GravityScale": 0, "m_IsKinematic": True,
                                                          "m_AngularDrag": wheel["drag"], "m_Mass": wheel["mass"]})
    level.component(disc, "HingeJoint2D", {"m_Enabled": True, "m_Anchor": {"x": 0, "y": 0},
                                           "m_ConnectedAnchor": {"x": world(cx, cy)[0], "y": world(cx, cy)[1]}})
    drawn = rider.wheel_figure(content, level, disc)
    found["skinApplier"] = drawn["skinApplier"]
    radius = wheel["radius"] / ppu
    count = len(wheel["kinds"])
    if count != len(wheel["colours"]):
        raise ValueError("wheel: %d segment kinds for %d colours" % (count, len(wheel["colours"])))
    arc = 360.0 / count
    for i, kind in enumerate(wheel["kinds"]):
        if kind not in kind_names:
            raise ValueError("wheel: the segment kind %d is no prize kind" % kind)
        segment, _ = level.game_object(rider.segment_slot(i + 1), parent=disc_transform)
        middle = arc * i
        points = [{"x": 0.0, "y": 0.0}] + [
            {"x": round(radius * math.cos(math.radians(a)), 6), "y": round(radius * math.sin(math.radians(a)), 6)}
            for a in (middle - arc / 2.0 + arc * k / (ARC_POINTS - 1) for k in range(ARC_POINTS))]
        level.component(segment, "PolygonCollider2D", {"m_Enabled": True, "m_IsTrigger": True,
                                                       "m_Poly": {"m_Paths": [points]}})
        level.script(segment, content.script("WheelSegment"), {"kind": kind})
        marker(rider.segment_slot(i + 1), wheel["colours"][i], None)
    for x, y in rider.peg_places(wheel):
        peg, _ = level.game_object(names["SceneObjects"]["WheelPeg"], position=(x / ppu, y / ppu, 0.0),
                                   parent=disc_transform)
        level.component(peg, "CircleCollider2D", {"m_Enabled": True, "m_IsTrigger": False,
                                                  "m_Radius": wheel["pegSize"] / 2.0 / ppu})
    for name in ("rimColour", "hubColour", "pegColour"):
        marker("wheel-" + name[:-len("Colour")], wheel[name], None)

    # The pointer: a flap on a hinge at its pivot, hanging down over the pegs.
    px, py = pointer["pivot"]
    length = pointer["length"] / ppu
    flap, flap_transform = level.game_object("wheel-pointer", position=world(px, py, POINTER_DEPTH))
    level.component(flap, "Rigidbody2D", {"m_GravityScale": GRAVITY_SCALE, "m_Mass": pointer["mass"],
                                          "m_AngularDrag": pointer["drag"]})
    level.component(flap, "HingeJoint2D", {"m_Enabled": True, "m_Anchor": {"x": 0, "y": 0},
                                           "m_ConnectedAnchor": {"x": world(px, py)[0], "y": world(px, py)[1]},
                                           "m_UseLimits": True, "m_AngleLimits": {
                                               "m_LowerAngle": -pointer["swing"], "m_UpperAngle": pointer["swing"]}})
    level.component(flap, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Size": {
        "x": pointer["width"] / ppu, "y": length}, "m_Center": {"x": 0.0, "y": -length / 2.0}})
    level.component(flap, "CircleCollider2D", {"m_Enabled": True, "m_IsTrigger": True,
                                               "m_Radius": pointer["trigger"] / ppu,
                                               "m_Center": {"x": 0.0, "y": 0.0}})
    level.script(flap, content.script("WheelPointer"))
    shape, _ = level.game_object("wheel-pointer-shape", position=(0.0, -length / 2.0, 0.0), parent=flap_transform)
    sprite(shape, looks["wheel-pointer"])
    marker("wheel-pointer", pointer["colour"], [px, py + pointer["length"] / 2.0])
    lamp, _ = level.game_object("wheel-lamp", position=world(px, py, POINTER_DEPTH - 0.1))
    _, lamp_renderer = sprite(lamp, looks["wheel-lamp"])
    level.script(lamp, content.script("RendererBlinker"), {"blinking": ref(lamp_renderer)})
    marker("wheel-lamp", pointer["lampColour"], [px, py])

    # The HUD's prize icon: a clipped picture a kind, tapped once.
    x, y, width, height = icon["rect"]
    icon_go, _ = level.game_object("wheel-prize", position=world(x + width / 2.0, y + height / 2.0, ICON_DEPTH))
    first = looks[names["Sprites"]["KindIconPrefix"] + icon["looks"][0][0].lower()]
    clipped, _ = sprite(icon_go, first, "Pix2dClippedSprite")
    level.component(icon_go, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Size": {
        "x": width / ppu, "y": height / ppu}})
    button = level.script(icon_go, content.script("MenuButton"))
    found["icon"] = level.script(icon_go, content.script("KindIcon"), {"icon": ref(clipped), "button": ref(button)})
    for member, fill in icon["looks"]:
        marker(names["Sprites"]["KindIconPrefix"] + member.lower(), fill, [x + width / 2.0, y + height / 2.0])

    # The prize overlay: it keeps the camera's x and y.
    root, root_transform = level.game_object("wheel-overlay", position=(0.0, 0.0, OVERLAY_DEPTH))
    backdrop_go, _ = level.game_object("wheel-overlay-backdrop", parent=root_transform, scale=(
        content.design[0] / float(BACKDROP_SIZE), content.design[1] / float(BACKDROP_SIZE), 1.0))
    backdrop, _ = sprite(backdrop_go, looks[BACKDROP], shown=False)
    animators = {}
    for clip, clip_name in (("intro", names["Clips"]["PrizeIntro"]), ("outro", names["Clips"]["PrizeOutro"])):
        go, _ = level.game_object("wheel-overlay-" + clip, position=(0.0, 0.0, BADGE_DEPTH), parent=root_transform)
        animators[clip] = content.animated_sprite(level, go, [(clip_name, content.once_mode, overlay["fps"],
                                                               clip_frames[clip])], False, stub=stub, shown=False)
        # The frames are shrunk pieces: the animated sprite shows them at twice their texels.
        for component in level.find(go)["fields"]["m_Component"]:
            found_script = level.find(component["second"]["id"])
            if found_script["class"] == "MonoBehaviour" and found_script["fields"]["m_Script"] == content.script(
                    "Pix2dSprite"):
                found_script["fields"]["_scale"] = {"x": float(PIECE_SHRINK), "y": float(PIECE_SHRINK), "z": 1.0}
        # A plain Play() plays the stored current clip: the animator's one clip.
        library = level.find(level.find(animators[clip])["fields"]["library"]["id"])
        level.find(animators[clip])["fields"]["currentClip"] = library["fields"]["clips"][0]
        for i, (_, fill) in enumerate(overlay[clip]):
            marker("wheel-%s-%d" % (clip, i + 1), fill, [content.design[0] / 2.0, content.design[1] / 2.0])
    badge_go, _ = level.game_object("wheel-overlay-badge", position=(0.0, 0.0, 2 * BADGE_DEPTH),
                                    parent=root_transform)
    first_badge = looks[names["Sprites"]["PrizeBadgePrefix"] + str(overlay["badges"][0][0])]
    badge, _ = sprite(badge_go, first_badge, shown=False)
    for number, fill in overlay["badges"]:
        marker(names["Sprites"]["PrizeBadgePrefix"] + str(number), fill,
               [content.design[0] / 2.0, content.design[1] / 2.0])
    found["overlay"] = level.script(root, content.script("PrizeOverlay"), {
        "backdrop": ref(backdrop), "introAnimator": ref(animators["intro"]),
        "outroAnimator": ref(animators["outro"]), "badge": ref(badge), "followTarget": ref(camera_transform)})
    return found
