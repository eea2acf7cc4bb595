"""The race's rider: the board (the main body, free to turn, its box on
the Player layer), two wheels on wheel joints with a vertical suspension
and a motor, the rider part's trigger, the head on the kill layer, the
ground probe and the music listener, and the scripts that drive them.

The masses make the three bodies weigh about what the jump's forces
were tuned for on the box rider: the jump's push goes to every body, the
hold's mostly to the wheels, so a heavier rig jumps lower. Units are
metres, kilograms and seconds; the rider's transform is the board's centre,
which the ghost recorder records."""

import race_course
from sources import ref

BOARD_SIZE = (1.8, 1.4)              # the board's box, centred BOARD_CENTRE above the rider's origin
BOARD_CENTRE = (0.0, 0.3)
BOARD_MASS = 2.0
WHEEL_RADIUS = 0.3
WHEEL_MASS = 2.2
WHEEL_PLACES = (("WheelA", -0.62), ("WheelB", 0.62))   # each wheel's x under the board's centre
WHEEL_DROP = 0.72                    # the wheels' centres this far below the board's centre
WHEEL_LOOK_DEPTH = -0.5              # the wheels' marker in front of the ground's edge, which would hide their lower half
SUSPENSION_ANGLE = 90.0              # the suspension's axis in the board's frame, degrees: straight down
SUSPENSION_FREQUENCY = 6.0           # hertz; stiff enough that the hold's push lifts a wheel 0.2 m at most
SUSPENSION_DAMPING = 0.7
# The least ground speed (m/s): an untouched rider cruises a little over it,
# so it sets the untouched ride's time (at 35 untouched earned silver).
MIN_GROUND_SPEED = 31.5
# The motor turns the wheels at the least ground speed when it runs:
# clockwise, so negative, in degrees a second. Its torque stays under what
# reared the rig up on its back wheel (the rig's weight times a wheel's
# reach, about 40 N m, against the two wheels' 2 x 60): a rearing board lifted
# its ground probe off the ground at every bump.
MOTOR_SPEED = -round(MIN_GROUND_SPEED / WHEEL_RADIUS * 57.29578)
MOTOR_TORQUE = 15.0
# The board's centre over the ground at rest: the wheels' drop and radius
# (the suspension's sag under the board is a few millimetres).
RIDE_HEIGHT = WHEEL_DROP + WHEEL_RADIUS
# The suspension's travel measured on the flat lead-in (the ghost check's
# tolerance): how far the board's centre moves from RIDE_HEIGHT while it rides.
SUSPENSION_TRAVEL = 0.25
# The boost's push on each wheel (the board gets the flips' share, none on
# the ground, where a boost starts): at 45 a rider boosting at every chance
# and flipping in every flight gained under 5 % on an untouched ride of
# mountain 15, at 60 near 10 %; at 90 (with the least speed at 31.5) the
# planned bot earns gold on every mountain.
BOOST_FORCE = 90.0
# The whole rig's top speed (m/s): a boosted rider on a smooth course kept
# its speed and rode in half the gold time.
MAX_SPEED = 68.0
# The self-righting torque in the air: the rig (board and wheels, about
# 4.9 kg m^2 about the board's centre) turns about 2 degrees a step under
# it. At the rider's default of 200 a rider thrown over on the ground
# righted itself too slowly to stop sliding on its side, counted in the air.
UPRIGHT_TORQUE = 400.0
# A spin's start torque: one tap turns the rig about one flip in the spin's
# half second, so it comes down near level; the default 6300 turned it two
# and more, and it came down on its back.
SPIN_TORQUE = 3000.0
# The free air below the board a spin needs: a rig bouncing off the ground
# on its back rose 3 m, and a spin started there kept it tumbling.
SPIN_CLEARANCE = 3.5
START_LIFT = 0.2                     # the rider starts this far above its ride height and settles
RIDER_PART_SIZE, RIDER_PART_CENTRE = (1.2, 1.0), (0.0, 1.5)   # the trigger above the board
HEAD_RADIUS, HEAD_PLACE = 0.3, (0.0, 1.7)
# The rider's box, the wheels' bottom to the head's top, in metres.
BOX_HEIGHT = HEAD_PLACE[1] + HEAD_RADIUS + WHEEL_DROP + WHEEL_RADIUS
PROBE_PLACE = (0.0, -1.6)            # the ground line's end, 0.58 below the wheels: their travel, and a bump's dip
PLAYER_TAG = 6                       # the engine's own tag "Player" (the board's)
GAME_ASSEMBLY = "Assembly-CSharp.dll"
SCRIPTS = [("CrashSpawner", "Hazards", GAME_ASSEMBLY), ("CrashDummies", "Hazards", GAME_ASSEMBLY),
           ("Starter", "Game", GAME_ASSEMBLY), ("CharacterSounds", "Rider", GAME_ASSEMBLY)]


def start_place():
    return (0.0, RIDE_HEIGHT + START_LIFT, 0.0)


def box(level, go, size, centre=(0.0, 0.0), trigger=False):
    return level.component(go, "BoxCollider2D", {"m_Enabled": True, "m_IsTrigger": trigger,
                                                 "m_Size": {"x": size[0], "y": size[1]},
                                                 "m_Center": {"x": centre[0], "y": centre[1]}})


def wheel(content, level, rider, rider_transform, name, x, layer):
    """A wheel under the board, drawn in its marker colour: its body and
    circle on the Player layer and the board's joint to it (the joint's
    anchor on the board, at the wheel's centre)."""
    go, transform = level.game_object(name, position=(x, -WHEEL_DROP, 0.0), parent=rider_transform, layer=layer)
    look, _ = level.game_object(name + "Look", position=(0.0, 0.0, WHEEL_LOOK_DEPTH), parent=transform, layer=layer)
    content.pieces.sprite(level, look, race_course.WHEEL_LOOK)
    body = level.component(go, "Rigidbody2D", {"m_Mass": WHEEL_MASS})
    level.component(go, "CircleCollider2D", {"m_Enabled": True, "m_IsTrigger": False, "m_Radius": WHEEL_RADIUS})
    joint = level.component(rider, "WheelJoint2D", {
        "m_Enabled": True, "m_ConnectedRigidBody": ref(body), "m_CollideConnected": False,
        "m_Anchor": {"x": x, "y": -WHEEL_DROP}, "m_ConnectedAnchor": {"x": 0.0, "y": 0.0},
        "m_Suspension": {"m_DampingRatio": SUSPENSION_DAMPING, "m_Frequency": SUSPENSION_FREQUENCY,
                         "m_Angle": SUSPENSION_ANGLE},
        "m_UseMotor": False, "m_Motor": {"m_MotorSpeed": MOTOR_SPEED, "m_MaximumMotorForce": MOTOR_TORQUE}})
    return body, joint


def build(content, level, layers, tags):
    """The rider in `level` (`layers`: layer numbers by name; `tags`: the
    rider part's and the music listener's tag numbers): answers its objects and components by name
    (rider, rider_transform, body, motion, probe, wheels, joints)."""
    player = layers[content.names["Layers"]["Player"]]
    rider, rider_transform = level.game_object("Rider", position=start_place(), tag=PLAYER_TAG, layer=player)
    body = level.component(rider, "Rigidbody2D", {"m_Mass": BOARD_MASS, "m_FixedAngle": False})
    box(level, rider, BOARD_SIZE, BOARD_CENTRE)
    wheels = [wheel(content, level, rider, rider_transform, name, x, player) for name, x in WHEEL_PLACES]
    level.script(rider, content.script("RotationTracker"))
    # The rider part: the finish celebrates on it, the death zone lets it by.
    part, _ = level.game_object("RiderPart", parent=rider_transform, tag=tags["rider"], layer=player)
    box(level, part, RIDER_PART_SIZE, RIDER_PART_CENTRE, trigger=True)
    # The head: a breakable's kill zone kills on it.
    head, _ = level.game_object("Head", position=HEAD_PLACE + (0.0,), parent=rider_transform,
                                layer=layers[content.names["Layers"]["Kill"]])
    level.component(head, "CircleCollider2D", {"m_Enabled": True, "m_IsTrigger": True, "m_Radius": HEAD_RADIUS})
    # The music zones hear the rider by a trigger of its own, tagged for
    # them on a child object: a trigger's shape adds nothing to the
    # body's mass.
    listener, _ = level.game_object("MusicListener", parent=rider_transform,
                                    tag=tags["music"])
    box(level, listener, BOARD_SIZE, BOARD_CENTRE, trigger=True)
    probe, probe_transform = level.game_object("GroundProbe", position=PROBE_PLACE + (0.0,), parent=rider_transform)
    motion = level.script(rider, content.script("BodyMotion"), {
        "body": ref(body), "groundProbe": ref(probe_transform),
        "extraBodies": [ref(wheel_body) for wheel_body, _ in wheels],
        "wheelJointA": ref(wheels[0][1]), "wheelJointB": ref(wheels[1][1]), "boostForce": BOOST_FORCE,
        "minGroundSpeed": MIN_GROUND_SPEED, "maxSpeed": MAX_SPEED, "uprightTorque": UPRIGHT_TORQUE,
        "spinTorque": SPIN_TORQUE, "spinClearance": SPIN_CLEARANCE})
    return {"rider": rider, "rider_transform": rider_transform, "body": body, "motion": motion,
            "wheels": [w for w, _ in wheels], "joints": [j for _, j in wheels]}


# The crash dummies: two rider figures thrown from the seat on a death,
# each a body with a box the ground stops, drawn hidden until the launch.
CRASH_POINT = (0.0, 1.0)             # the seat, over the board's centre
DUMMY_PLACES = (("DummyA", (-0.4, 0.0)), ("DummyB", (0.4, 0.3)))
DUMMY_BOX, DUMMY_MASS = (1.0, 1.6), 1.0
DUMMY_ANIMATION = "idle"


def hide_renderer(level, go):
    for entry in level.find(go)["fields"]["m_Component"]:
        component = level.find(entry["second"]["id"])
        if component["class"] == "MeshRenderer":
            component["fields"]["m_Enabled"] = False


def crash_dummies(content, figure):
    """The dummies' prefab in sharedassets0 (made once): answers its game object."""
    shared = content.shared
    if content.dummies is None:
        go, transform = shared.game_object("CrashDummies")
        parts = []
        for name, (x, y) in DUMMY_PLACES:
            part, _ = shared.game_object(name, position=(x, y, 0.0), parent=transform)
            shared.component(part, "Rigidbody2D", {"m_Mass": DUMMY_MASS, "m_IsKinematic": True})
            box(shared, part, DUMMY_BOX)
            figure(content, shared, part, animation=DUMMY_ANIMATION)
            hide_renderer(shared, part)
            parts.append(part)
        shared.script(go, content.script("CrashDummies"), {"partA": ref(parts[0]), "partB": ref(parts[1])})
        content.dummies = go
    return content.dummies


def crash_spawner(content, level, built, figure, shared_file):
    """The crash spawner on the rider's seat (Rider/CrashPoint): answers the script."""
    point, _ = level.game_object("CrashPoint", position=CRASH_POINT + (0.0,), parent=built["rider_transform"])
    return level.script(point, content.script("CrashSpawner"), {
        "sourceBody": ref(built["body"]), "dummiesPrefab": ref(crash_dummies(content, figure), shared_file)})


# A restart puts the board 14 m behind the last checkpoint at the
# checkpoint's height: each checkpoint stands high enough that the wheels
# come down on the ground there, and the run's start counts as one 14 m on.
RESTART_BEHIND = 14.0
RESTART_REACH = 1.0                  # the wheels' reach either side of the board's centre, and more


def restart_height(surface, x):
    """The height of a checkpoint at x: the board's ride height and its
    start lift over the highest ground under the wheels 14 m behind it."""
    behind = x - RESTART_BEHIND
    ground = max(surface(behind + RESTART_REACH * k / 4.0) for k in range(-4, 5))
    return round(ground + RIDE_HEIGHT + START_LIFT, 3)


def start_checkpoint():
    """The game controller's checkpoint before the first: a restart stands at the start."""
    return (RESTART_BEHIND, RIDE_HEIGHT + START_LIFT, 0.0)


def character_sounds(content, level, rider, resources_file):
    """The rider's sound player on its object: six sources (one-shot,
    random, loops A, B and C, ambient; B and C start by themselves,
    looped) and the clips of names.json's RiderSounds, made by
    make_sounds.py."""
    fields = content.names["RiderSounds"]

    def clip(field):
        return ref(content.clip_ids[fields[field]], resources_file)

    def source(field=None, awake=False):
        return ref(level.component(rider, "AudioSource", dict({
            "m_Enabled": True, "m_PlayOnAwake": awake, "m_Volume": 1, "m_Pitch": 1, "Loop": field is not None},
            **({"m_audioClip": clip(field)} if field else {}))))
    sources = {"oneShotSource": source(), "randomSource": source(), "loopA": source("loopA"),
               "loopB": source("loopB", awake=True), "ambientSource": source("ambientSource"),
               "loopC": source("loopC", awake=True)}
    clips = {field: clip(field) for field in fields if field.endswith("Clip")}
    pool = [clip(field) for field in fields if field.startswith("randomClip")]
    return level.script(rider, content.script("CharacterSounds"), dict(sources, randomClips=pool, **clips))
