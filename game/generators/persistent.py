"""The pieces of the persistent object (`Persistent` in sharedassets0)
beyond the sound, the scene loader and the services it already held: the
achievement and analytics services with the entries loader and the Game
Center binding the achievement service talks to (its instance must exist
before the service subscribes to its events, half a second in), the busy
overlay (its spinner, background and message, drawn by a camera of its
own over every level), the touch marker, and the analytics settings asset
among the resources.

The busy overlay's camera shows only the busy layer, which no level's
camera shows: the overlay follows the level's main camera (the camera's
position broadcaster) and keeps its design size whatever that camera's
scale (the race's camera shows metres, the screens' design pixels). The
touch marker is drawn by the level's own camera, at the touched point.
"""

from sources import colour, ref

GAME_ASSEMBLY = "Assembly-CSharp.dll"
PLUGIN_ASSEMBLY = "Assembly-CSharp-firstpass.dll"
SCRIPTS = [
    ("KTGameCenter", "", PLUGIN_ASSEMBLY),
    ("AchievementService", "Services", GAME_ASSEMBLY),
    ("AnalyticsService", "Services", GAME_ASSEMBLY),
    ("EntriesConfigLoader", "Services", GAME_ASSEMBLY),
    ("BusyOverlay", "Screens", GAME_ASSEMBLY),
    ("TouchMarker", "Screens", GAME_ASSEMBLY),
    ("PositionBroadcaster", "Screens", GAME_ASSEMBLY),
    ("AnalyticsSettings", "Analytics", GAME_ASSEMBLY),
]
COLLECTION = "persistent"
# The busy overlay in design pixels (960 x 640, y down): a band at the
# bottom's centre, clear of every screen's buttons but the corner ones, the
# spinner at its left, the message beside it.
BUSY_BACKGROUND = {"name": "busy-background", "rect": [280, 566, 400, 64], "fill": [30, 34, 52]}
BUSY_SPINNER = {"name": "busy-spinner", "rect": [300, 574, 48, 48], "fill": [244, 206, 60]}
SPINNER_FRAMES = 4
SPINNER_FPS = 8.0
BUSY_MESSAGE = {"rect": [356, 566, 316, 64], "font": {"name": "dejavu-24", "size": 24},
                "colour": [255, 255, 255], "characters": 24}
# The touch marker: a square centred on the touched point.
TOUCH_MARKER = {"name": "touch-marker", "rect": [0, 0, 40, 40], "fill": [255, 60, 170]}
BUSY_DEPTH, BUSY_CAMERA_Z = 0.0, -10.0
BUSY_CAMERA_DEPTH = 4                 # over the level's main and HUD cameras
DEPTH_ONLY, LOOP, CENTRED = 3, 0, 4
# The analytics client's shipped settings: its one tracking entry for every
# platform, the game's name and version; the collection address is the
# endpoint role the tracker asks the settings for.
ANALYTICS = {"trackingEntries": [{"name": "release", "trackingId": "VT-417305-1", "description": "the shipped game"}],
             "platformEntries": [{"platform": 8, "primaryIndex": 0, "secondaryIndex": 0}],
             "appName": "Vorn", "appVersion": "1.0", "screenNamePrefix": "", "screenNameSuffix": "",
             "useSecureEndpoint": False, "escapeValues": True, "sendingDisabled": False,
             "useSecondaryIndex": False, "sendThroughCoroutine": True, "resendStoredHits": True,
             "sendLevelScreenViews": True, "sendQuitHit": True, "reportErrors": True, "sendPauseHits": True,
             "sendDeviceProfile": True}
ANALYTICS_RESOURCE = "AnalyticsSettings"   # the client's fixed path among the resources


def design_place(content, rect, depth):
    """A rect's centre in units from the screen's centre (y up)."""
    width, height = content.design
    x, y, w, h = rect
    return ((x + w / 2.0 - width / 2.0) / content.pixels_per_unit,
            (height / 2.0 - y - h / 2.0) / content.pixels_per_unit, depth)


def build(content, persistent, persistent_transform):
    """Adds the services, the busy overlay and the touch marker to the
    persistent object, and the analytics settings to the resources."""
    shared = content.shared
    for name in ("KTGameCenter", "AchievementService", "AnalyticsService", "EntriesConfigLoader"):
        shared.script(persistent, content.script(name))
    # The manifest's art at each widget's size (menus/busy.svg).
    pieces = [(w["name"], (w["rect"][2], w["rect"][3]), content.art.painter(w["name"], content.screen_density))
              for w in (BUSY_BACKGROUND, TOUCH_MARKER)]
    pieces += [("%s-%d" % (BUSY_SPINNER["name"], step), (BUSY_SPINNER["rect"][2], BUSY_SPINNER["rect"][3]),
                content.art.painter("%s-%d" % (BUSY_SPINNER["name"], step), content.screen_density))
               for step in range(SPINNER_FRAMES)]
    holder, _ = shared.game_object(COLLECTION + "-sprites", parent=persistent_transform)
    platforms = [platform for platform, _ in content.platforms()]
    stub = shared.script(holder, content.script("Pix2dSpriteCollectionData"), {
        "displayName": COLLECTION, "usesPlatformAssets": True, "platformNames": platforms,
        "platformAssetIds": content.collection_variants(COLLECTION, pieces, density=content.screen_density)})
    busy(content, persistent_transform, stub, platforms)
    touch_marker(content, persistent_transform, stub)
    number = content.resources.add("MonoBehaviour", dict(
        {"m_Name": ANALYTICS_RESOURCE, "m_Enabled": True, "m_Script": content.script("AnalyticsSettings")},
        **ANALYTICS))
    content.resource(ANALYTICS_RESOURCE, number)


def sprite(content, go, stub, sprite_id, shown=True):
    shared = content.shared
    shared.drawn(go, shown)
    return shared.script(go, content.script("Pix2dSprite"), {"collection": ref(stub), "_spriteId": sprite_id})


def busy(content, parent, stub, platforms):
    """The `Busy` child: its camera, background, spinner and message, on the busy layer."""
    shared = content.shared
    layer = content.layer_numbers[content.names["Layers"]["Busy"]]
    go, transform = shared.game_object("Busy", parent=parent, layer=layer)
    camera, _ = shared.game_object("BusyCamera", position=(0.0, 0.0, BUSY_CAMERA_Z), parent=transform, layer=layer)
    shared.component(camera, "Camera", {
        "m_Enabled": True, "m_ClearFlags": DEPTH_ONLY, "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 0},
        "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
        "near clip plane": 0.3, "far clip plane": 100, "field of view": 60, "orthographic": True,
        "orthographic size": content.design[1] / 2 / content.pixels_per_unit, "m_Depth": BUSY_CAMERA_DEPTH,
        "m_CullingMask": {"m_Bits": 1 << layer}})
    background_go, _ = shared.game_object("BusyBackground", position=design_place(
        content, BUSY_BACKGROUND["rect"], BUSY_DEPTH), parent=transform, layer=layer)
    background = sprite(content, background_go, stub, 0)
    spinner_go, _ = shared.game_object("BusySpinner", position=design_place(
        content, BUSY_SPINNER["rect"], BUSY_DEPTH - 1.0), parent=transform, layer=layer)
    frames = list(range(2, 2 + SPINNER_FRAMES))
    sprite(content, spinner_go, stub, frames[0])
    spinner = content.sprite_animator(shared, spinner_go, [("spin", LOOP, SPINNER_FPS, frames)], False, ref(stub))
    message_go, _ = shared.game_object("BusyMessage", position=design_place(
        content, BUSY_MESSAGE["rect"], BUSY_DEPTH - 1.0), parent=transform, layer=layer)
    shared.drawn(message_go)
    font_holder, _ = shared.game_object(BUSY_MESSAGE["font"]["name"] + "-font", parent=transform)
    font = shared.script(font_holder, content.script("Pix2dFontData"), {
        "usesPlatformAssets": True, "platformNames": platforms,
        "platformAssetIds": content.font_variants(BUSY_MESSAGE["font"])})
    tint = colour(BUSY_MESSAGE["colour"])
    message = shared.script(message_go, content.script("Pix2dTextMesh"), {"data": {
        "font": ref(font), "dataVersion": 1, "text": "", "color": tint, "bottomColor": tint, "anchor": CENTRED,
        "maxCharacters": BUSY_MESSAGE["characters"], "scale": {"x": 1, "y": 1, "z": 1}}})
    shared.script(go, content.script("BusyOverlay"), {
        "spinner": ref(spinner), "background": ref(background), "message": ref(message)})
    for widget in (BUSY_BACKGROUND, BUSY_SPINNER):
        x, y, _, h = widget["rect"]
        content.markers.append({"screen": "busy", "level": None, "sprite": widget["name"],
                                "colour": list(widget["fill"]), "position": [x + content.fill_inset, y + h / 2.0]})


def touch_marker(content, parent, stub):
    """The `TouchMarker` child: its marker sprite, on the levels' default layer."""
    shared = content.shared
    go, _ = shared.game_object("TouchMarker", parent=parent)
    sprite(content, go, stub, 1, shown=False)
    renderer = next(c["second"]["id"] for c in shared.find(go)["fields"]["m_Component"]
                    if shared.find(c["second"]["id"])["class"] == "MeshRenderer")
    shared.script(go, content.script("TouchMarker"), {"marker": ref(renderer)})
    content.markers.append({"screen": "touch-marker", "level": None, "sprite": TOUCH_MARKER["name"],
                            "colour": list(TOUCH_MARKER["fill"]), "position": None,
                            "size": TOUCH_MARKER["rect"][2:]})
