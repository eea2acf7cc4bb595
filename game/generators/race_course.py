"""The course's pieces beyond its ground, checkpoints, mines and finish:
the coins, the items, the boost pickups and power-ups, the breakable
obstacles, the fences and the signpost by the start (a scenery prop
that glints now and then), placed where courses.py puts them, with the
prefabs they make at run time (the mine's blast, the breakable's debris,
the fence's debris) and the rider's debris point that answers a fence.

Each piece shows a sprite of the race's art (game/art/race/pieces.svg),
from one collection, "pieces", drawn at PIECE_DENSITY texels a design
pixel (about a texel a screen pixel at the race's resting zoom, where
an outline's 6 design pixels are one); its marker colour is
listed in markers.json. The rider's wheels draw nothing (a snowboard has
none)."""

import courses
from screen_scripts import GAME_ASSEMBLY
from sources import ref

SCRIPT_ASSEMBLY = "Assembly-VeltoScript-firstpass.dll"
SCRIPTS = [
    ("Coin", "Pickups", GAME_ASSEMBLY),
    ("BoostPickupA", "Pickups", GAME_ASSEMBLY),
    ("BoostPickupB", "Pickups", GAME_ASSEMBLY),
    ("BoostPowerUp", "Pickups", GAME_ASSEMBLY),
    ("BreakableObstacle", "Hazards", GAME_ASSEMBLY),
    ("DebrisCleaner", "Hazards", GAME_ASSEMBLY),
    ("KillZone", "Hazards", GAME_ASSEMBLY),
    ("BreakableTrigger", "Hazards", GAME_ASSEMBLY),
    ("DebrisSpawner", "Hazards", GAME_ASSEMBLY),
    ("PlayerContactRemover", "Hazards", GAME_ASSEMBLY),
    ("OneShotEffect", "Course", GAME_ASSEMBLY),
    ("IdleVariation", "Pickups", GAME_ASSEMBLY),
    ("TimedDestroyer", "", SCRIPT_ASSEMBLY),
]

# The kinds of courses.items this module builds, and their objects' names.
NAMES = {"coin": "Coin", "item": "Item", "pickupA": "PickupA", "pickupB": "PickupB", "powerUp": "PowerUp",
         "breakable": "Breakable", "fence": "Fence", "pit": "Pit", "signpost": "Signpost"}
KINDS = tuple(NAMES)

PIECES = "pieces"                     # the collection's name
PIECE_DENSITY = 0.15                  # texels a design pixel of the standard art (every size a multiple of 20)
LOOP, ONCE = 0, 2                     # the sprite toolkit's clip modes
PIXELS_PER_METRE = 100.0              # the collection's design pixels a unit
ITEM_SIZE, PICKUP_SIZE = 80, 100      # design pixels, square
DEBRIS_PIECE = (80, 120)              # a breakable's debris: four of these in its place
FENCE_PIECE = (40, 120)               # a fence's debris: its two halves
BLAST_SIZES = (100, 160, 220, 280)    # the blast's frames, growing squares
BLAST_FPS, BLAST_DEPTH = 12.0, -1.0   # the blast in front of the course
IDLE_FPS, TOUCHED_FPS = 8.0, 12.0
FENCE_DEBRIS_SECONDS = 5.0            # the fence debris' life
DEBRIS_POINT = (1.0, 0.5, 0.0)        # the rider's debris point: ahead of its centre
KILL_ZONE_HEIGHT = 0.4                # the strip over a breakable's top that kills a head in it
# A coin's, an item's and a pickup's trigger: its sprite's width, and tall,
# so a rider thrown off the ground by a bump still takes it (the wheels
# pass up to 4 m over the surface there).
TOUCH_HEIGHT = 6.0
# The rider's wheels: the board rides on them, and they are not seen (a
# snowboard has none); their sprite draws nothing, so the shown log still
# says where they are.
WHEEL_LOOK = "RiderWheel"
# Each sprite: (name, design pixels, its marker colour).
LOOKS = [("ItemCoin", (ITEM_SIZE, ITEM_SIZE), (236, 172, 24)), ("ItemGem", (ITEM_SIZE, ITEM_SIZE), (40, 200, 200)),
         ("ItemStar", (ITEM_SIZE, ITEM_SIZE), (250, 236, 96)), ("ItemBonus", (ITEM_SIZE, ITEM_SIZE), (196, 64, 216)),
         ("PickupA", (PICKUP_SIZE, PICKUP_SIZE), (32, 96, 240)), ("PickupATouched", (PICKUP_SIZE, PICKUP_SIZE),
                                                                  (150, 190, 252)),
         ("PickupB", (PICKUP_SIZE, PICKUP_SIZE), (16, 160, 96)), ("PickupBTouched", (PICKUP_SIZE, PICKUP_SIZE),
                                                                 (140, 224, 176)),
         ("PowerUp", (PICKUP_SIZE, PICKUP_SIZE), (232, 24, 40)), ("PowerUpTouched", (PICKUP_SIZE, PICKUP_SIZE),
                                                                  (252, 160, 168)),
         ("Breakable", tuple(int(v * PIXELS_PER_METRE) for v in courses.BREAKABLE_SIZE), (140, 84, 36)),
         ("BreakableDebris", DEBRIS_PIECE, (100, 60, 28)),
         ("Fence", tuple(int(v * PIXELS_PER_METRE) for v in courses.FENCE_SIZE), (228, 212, 180)),
         ("FenceDebris", FENCE_PIECE, (180, 164, 132)),
         ("Signpost", tuple(int(v * PIXELS_PER_METRE) for v in courses.SIGNPOST_SIZE), (72, 56, 152)),
         ("SignpostGlint", tuple(int(v * PIXELS_PER_METRE) for v in courses.SIGNPOST_SIZE), (168, 156, 236))] + [
    ("Blast%d" % i, (size, size), (255, 120 + 30 * i, 0)) for i, size in enumerate(BLAST_SIZES)] + [
    (WHEEL_LOOK, (60, 60), (10, 250, 250)), ("Mine", (120, 120), (58, 66, 86))]
SPRITE = {name: number for number, (name, _, _) in enumerate(LOOKS)}
ITEM_LOOKS = ("ItemCoin", "ItemGem", "ItemStar", "ItemBonus")    # by item kind
# The pickups' scripts, looks and clips: (script, idle look, touched look, idle clip, touched clip).
PICKUPS = {"pickupA": ("BoostPickupA", "PickupA", "PickupATouched", "boost-a-idle", "boost-a-touched"),
           "pickupB": ("BoostPickupB", "PickupB", "PickupBTouched", "boost-b-idle", "boost-b-touched"),
           "powerUp": ("BoostPowerUp", "PowerUp", "PowerUpTouched", "power-idle", "power-touched")}
# The idle clip and its variation (the coin's, an item's and the signpost's), the coin's pick-up.
IDLE_CLIP, GLINT_CLIP, COLLECT_CLIP = "idle", "glint", "collect"


class CoursePieces:
    def __init__(self, content, user_tag):
        self.content = content
        self.user_tag = user_tag
        self.variants = None
        self.stubs = {}
        self.libraries = {}
        self.blast = None
        self.breakable_debris = None
        self.fence_debris = None

    def stub(self, source):
        """The pieces' collection: drawn once, a stub of it in each file that shows it."""
        content = self.content
        if self.variants is None:
            self.variants = content.collection_variants(PIECES, [
                (name, size, content.art.painter(name, PIECE_DENSITY))
                for name, size, rgb in LOOKS], density=PIECE_DENSITY, rows=content.screen_atlas_rows)
            for name, _, rgb in LOOKS:
                content.markers.append({"screen": "race", "level": content.names["Levels"]["Play"], "sprite": name,
                                        "colour": list(rgb), "position": None})
        if source.name not in self.stubs:
            holder, _ = source.game_object(PIECES + "-sprites")
            self.stubs[source.name] = source.script(holder, content.script("Pix2dSpriteCollectionData"), {
                "displayName": PIECES, "usesPlatformAssets": True,
                "platformNames": [platform for platform, _ in content.platforms()],
                "platformAssetIds": self.variants})
        return self.stubs[source.name]

    def animated(self, source, go, clips, stub=None):
        """An animated sprite on `go` (shown and playing its first clip from
        the start) whose clips, one library for all pieces alike, live on a
        holder of their own."""
        stub = self.stub(source) if stub is None else stub
        key = (source.name, repr(clips), stub)
        if key not in self.libraries:
            holder, _ = source.game_object("%s-clips%d" % (PIECES, len(self.libraries) + 1))
            self.libraries[key] = self.content.animation_library(source, holder, clips, ref(stub))
        return self.content.animated_sprite(source, go, clips, True, stub=stub, library=self.libraries[key])

    def sprite(self, source, go, look):
        """A still sprite of the pieces' collection on `go`."""
        source.drawn(go)
        source.script(go, self.content.script("Pix2dSprite"), {"collection": ref(self.stub(source)),
                                                               "_spriteId": SPRITE[look]})

    @staticmethod
    def trigger(source, go, size):
        source.component(go, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": True,
                                               "m_Size": {"x": size[0], "y": size[1]}})

    def place(self, res, parent, course, kind, number, x, y):
        """The piece `kind` number `number` at (x, y) under the course's
        root; answers its courses.json entry."""
        content = self.content
        name = "%s%d" % (NAMES[kind], number)
        entry = {"kind": kind, "name": name, "x": x, "y": y}
        if kind == "pit":
            x0, x1 = courses.pits(course)[number - 1]
            entry["width"] = x1 - x0
            return entry
        go, transform = res.game_object(name, position=(x, y, 0), parent=parent)
        if kind == "coin":
            self.trigger(res, go, (1, TOUCH_HEIGHT))
            spin = list(range(content.coin_frames))
            animator = self.animated(res, go, [(IDLE_CLIP, LOOP, IDLE_FPS, spin),
                                               (GLINT_CLIP, ONCE, 2 * IDLE_FPS, spin + spin),
                                               (COLLECT_CLIP, ONCE, 2 * TOUCHED_FPS, spin + spin)],
                                     stub=content.course_sprites())
            relay = res.script(go, content.script("TouchRelay"))
            res.script(go, content.script("Coin"), {"number": float(number), "animator": ref(animator),
                                                    "trigger": ref(relay)})
        elif kind == "item":
            item = courses.item_kind(course, number)
            entry["item"] = item
            self.trigger(res, go, (ITEM_SIZE / PIXELS_PER_METRE, TOUCH_HEIGHT))
            look = SPRITE[ITEM_LOOKS[item]]
            self.animated(res, go, [(IDLE_CLIP, LOOP, IDLE_FPS, [look])])
            res.script(go, content.script("Collectible"), {"kind": item})
        elif kind in PICKUPS:
            script, idle, touched, idle_clip, touched_clip = PICKUPS[kind]
            self.trigger(res, go, (PICKUP_SIZE / PIXELS_PER_METRE, TOUCH_HEIGHT))
            animator = self.animated(res, go, [
                (idle_clip, LOOP, IDLE_FPS, [SPRITE[idle]]),
                (touched_clip, ONCE, TOUCHED_FPS, [SPRITE[touched], SPRITE[idle], SPRITE[touched]])])
            res.script(go, content.script("TouchRelay"))
            res.script(go, content.script(script), {"animator": ref(animator)})
        elif kind == "signpost":
            animator = self.animated(res, go, [(IDLE_CLIP, LOOP, IDLE_FPS, [SPRITE["Signpost"]]), (
                GLINT_CLIP, ONCE, TOUCHED_FPS, [SPRITE["SignpostGlint"], SPRITE["Signpost"], SPRITE["SignpostGlint"]])])
            res.script(go, content.script("IdleVariation"), {"animator": ref(animator)})
        elif kind == "breakable":
            self.breakable(res, go, transform)
        else:
            self.trigger(res, go, courses.FENCE_SIZE)
            self.sprite(res, go, "Fence")
            res.script(go, content.script("BreakableTrigger"))
        return entry

    # The obstacle: tagged breakable, a kinematic body and its trigger, its
    # debris prefab, and the kill zone along its top.
    def breakable(self, res, go, transform):
        content = self.content
        res.find(go)["fields"]["m_Tag"] = self.user_tag(content.names["Tags"]["Breakable"])
        body = res.component(go, "Rigidbody2D", {"m_GravityScale": 1, "m_IsKinematic": True})
        self.trigger(res, go, courses.BREAKABLE_SIZE)
        self.sprite(res, go, "Breakable")
        res.script(go, content.script("BreakableObstacle"), {"debrisPrefab": ref(self.debris()), "body": ref(body)})
        top = courses.BREAKABLE_SIZE[1] / 2.0
        zone, _ = res.game_object("KillZone", position=(0, top + KILL_ZONE_HEIGHT / 2.0, 0), parent=transform)
        self.trigger(res, zone, (courses.BREAKABLE_SIZE[0], KILL_ZONE_HEIGHT))
        res.script(zone, content.script("KillZone"))

    # A broken obstacle's debris, a prefab among the resources: four pieces
    # tagged for a blast to throw, held still by the cleaner until then;
    # triggers, so the rubble never stops the rider.
    def debris(self):
        if self.breakable_debris is None:
            res, content = self.content.resources, self.content
            go, transform = res.game_object("BreakableDebris", position=(0, 0, 0.2))
            w, h = DEBRIS_PIECE[0] / PIXELS_PER_METRE, DEBRIS_PIECE[1] / PIXELS_PER_METRE
            bodies = []
            for i in range(4):
                piece, _ = res.game_object("Piece%d" % (i + 1), position=((i % 2 - 0.5) * w, (i // 2 - 0.5) * h, 0),
                                           parent=transform, tag=self.user_tag(content.names["Tags"]["Debris"]))
                bodies.append(ref(res.component(piece, "Rigidbody2D", {"m_GravityScale": 1, "m_IsKinematic": True})))
                self.trigger(res, piece, (w, h))
                self.sprite(res, piece, "BreakableDebris")
            res.script(go, content.script("DebrisCleaner"), {"bodies": bodies, "count": len(bodies)})
            self.breakable_debris = go
        return self.breakable_debris

    # The mine's blast, a prefab among the resources: its frames once, with
    # the blast's sound, then gone.
    def mine_blast(self):
        if self.blast is None:
            res, content = self.content.resources, self.content
            self.blast, _ = res.game_object("MineBlast", position=(0, 0, BLAST_DEPTH))
            content.animated_sprite(res, self.blast, [("blast", ONCE, BLAST_FPS, [
                SPRITE["Blast%d" % i] for i in range(len(BLAST_SIZES))])], False, stub=self.stub(res))
            res.script(self.blast, content.script("OneShotEffect"))
        return self.blast

    # A fence's debris, a prefab in sharedassets0 that the rider's debris
    # point copies: one body of two halves that fall and spin, each removed
    # when it meets the rider, the whole after FENCE_DEBRIS_SECONDS.
    def fence_debris_body(self):
        if self.fence_debris is None:
            shared, content = self.content.shared, self.content
            go, transform = shared.game_object("FenceDebris")
            body = shared.component(go, "Rigidbody2D", {"m_GravityScale": 1, "m_IsKinematic": False})
            shared.script(go, content.script("TimedDestroyer"), {"delay": FENCE_DEBRIS_SECONDS,
                                                                 "detachChildren": False})
            h = FENCE_PIECE[1] / PIXELS_PER_METRE
            for i in range(2):
                piece, _ = shared.game_object("Half%d" % (i + 1), position=(0, (i - 0.5) * h, 0), parent=transform)
                shared.component(piece, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Size": {
                    "x": FENCE_PIECE[0] / PIXELS_PER_METRE, "y": h}})
                self.sprite(shared, piece, "FenceDebris")
                shared.script(piece, content.script("PlayerContactRemover"))
            self.fence_debris = body
        return self.fence_debris

    def debris_point(self, level, rider_transform):
        """The rider's debris point: where a broken fence's debris appears."""
        go, _ = level.game_object("DebrisPoint", position=DEBRIS_POINT, parent=rider_transform)
        level.script(go, self.content.script("DebrisSpawner"), {
            "debrisPrefab": ref(self.fence_debris_body(), self.content.shared.file)})
