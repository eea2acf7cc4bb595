"""The UI scene: two overlapping UI cameras and touchable items on 2D
colliders (or 3D boxes), written for make_fixtures.py. The layout it
returns lists cameras and items for ui_oracle.py."""

# (name, camera, centre, size, item fields, parent name)
ITEMS = [
    ("Plain", "back", (-2.0, 1.0), (1.2, 0.8), {}, None),
    ("Other", "back", (0.5, 1.0), (1.2, 0.8), {}, None),
    ("Group", "back", (-0.3, -1.0), (1.4, 1.0), {"pressFromChildren": True}, None),
    ("GroupPart", "back", (-1.6, -1.0), (0.8, 0.6), {"isChildItem": True}, "Group"),
    ("Lone", "back", (1.0, -1.0), (0.6, 0.6), {"isChildItem": True}, "Quiet"),
    ("Quiet", "back", (2.3, -1.0), (1.4, 1.0), {}, None),
    ("Hidden", "back", (-2.0, 0.0), (1.0, 0.6), {}, None),
    ("Front", "front", (104.0, 2.0), (2.0, 2.0), {}, None),
    ("Blocker", "front", (96.0, 0.0), (2.0, 1.5), None, None),
    ("Radio0", "back", (-0.8, 0.0), (0.6, 0.5), {}, None),
    ("Radio1", "back", (0.0, 0.0), (0.6, 0.5), {}, None),
    ("Radio2", "back", (0.8, 0.0), (0.6, 0.5), {}, None),
    ("Multi", "back", (1.6, 0.0), (0.6, 0.5), {}, None),
    ("Drag", "back", (-0.5, 1.75), (0.6, 0.4), {}, None),
]

# Controls on items: (item, control class, fields)
CONTROLS = [("Radio%d" % i, "Pix2dUIToggleButton", {}) for i in range(3)] + [
    ("Multi", "Pix2dUIMultiStateToggleButton", {"states": 3}),
    ("Drag", "Pix2dUIDragItem", {}),
]

MESSAGES = {"pressMessageName": "ItemPressed", "pressEndMessageName": "ItemPressEnded",
            "clickMessageName": "ItemClicked", "releaseMessageName": "ItemReleased"}

# name, depth, position, orthographic size, region, culling mask. The front
# camera does not draw the drag layer, so the drag item belongs to the back one.
DRAG_LAYER = 8
CAMERAS = [("UIBack", 1, (0.0, 0.0, -10.0), 2.0, "back", 0xFFFFFFFF),
           ("UIFront", 2, (100.0, 0.0, -10.0), 4.0, "front", 0xFFFFFFFF & ~(1 << DRAG_LAYER))]


def add_object(scene, name, position, components, parent=None, layer=0):
    """components: (class ID, class name, fields); answers {class name: id} and the transform id."""
    go = scene.take()
    transform = scene.take()
    ids = [scene.take() for _ in components]
    scene.objects.append({"id": go, "class": "GameObject", "fields": {
        "m_Name": name, "m_Layer": layer, "m_IsActive": True,
        "m_Component": [{"first": 4, "second": {"id": transform}}] +
                       [{"first": c[0], "second": {"id": i}} for c, i in zip(components, ids)]}})
    fields = {"m_GameObject": {"id": go}, "m_LocalPosition": dict(zip("xyz", position)),
              "m_LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1}, "m_LocalScale": {"x": 1, "y": 1, "z": 1}}
    record = {"id": transform, "class": "Transform", "fields": fields}
    if parent is not None:
        fields["m_Father"] = {"id": parent["transform"]}
        parent["record"]["fields"].setdefault("m_Children", []).append({"id": transform})
    scene.objects.append(record)
    for (_, cls, component_fields), object_id in zip(components, ids):
        entry = {"m_GameObject": {"id": go}}
        entry.update(component_fields)
        scene.objects.append({"id": object_id, "class": cls, "fields": entry})
    return {"go": go, "transform": transform, "record": record, "ids": ids}


def ui_scene(scene, layout, shared, script_ids, kind):
    """kind: "Point2D" on 2D box colliders, "Ray3D" on 3D boxes."""
    probe = add_object(scene, "UIProbeTarget", (0, 0, 0), [
        (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(script_ids["UIMessageLog"])})])
    layout["cameras"] = []
    for name, depth, position, size, region, mask in CAMERAS:
        add_object(scene, name, position, [
            (20, "Camera", {"m_Enabled": True, "m_ClearFlags": 3,
                            "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
                            "near clip plane": 0.3, "far clip plane": 100, "field of view": 60,
                            "orthographic": True, "orthographic size": size, "m_Depth": depth,
                            "m_CullingMask": {"m_Bits": mask}}),
            (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(script_ids["Pix2dUICamera"]),
                                    "raycastKind": 1 if kind == "Point2D" else 0})])
        layout["cameras"].append({"name": name, "depth": depth, "position": position, "size": size, "region": region,
                                  "mask": mask})
    made = {}
    layout["items"] = []
    for name, region, centre, size, fields, parent in sorted(ITEMS, key=lambda i: i[5] is not None):
        z = 0.0
        if kind == "Point2D":
            collider = (61, "BoxCollider2D", {"m_Enabled": True, "m_Size": {"x": size[0], "y": size[1]}})
        else:
            collider = (65, "BoxCollider", {"m_Enabled": True, "m_Size": {"x": size[0], "y": size[1], "z": 0.2},
                                            "m_Center": {"x": 0, "y": 0, "z": 0}})
        components = [collider]
        controls = [c for c in CONTROLS if c[0] == name]
        if fields is not None:
            item = {"m_Enabled": True, "m_Script": shared(script_ids["Pix2dUIItem"])}
            item.update(fields)
            if name == "Plain":
                item["sendMessageTarget"] = {"id": probe["go"]}
                item.update(MESSAGES)
            components.append((114, "MonoBehaviour", item))
        owner = made.get(parent)
        # Children sit in front of their parents (nearer the camera), so rays meet them first.
        local = (centre[0] - (owner["centre"][0] if owner else 0), centre[1] - (owner["centre"][1] if owner else 0),
                 -1.0 if owner else z)
        layer = DRAG_LAYER if name == "Drag" else 0
        made[name] = add_object(scene, name, local, components, parent=owner, layer=layer)
        made[name]["centre"] = centre
        for _, control, settings in controls:
            control_fields = {"m_Enabled": True, "m_Script": shared(script_ids[control]),
                              "uiItem": {"id": made[name]["ids"][1]}}
            if "states" in settings:
                states = [add_object(scene, "%sState%d" % (name, i), (0, 0, 0), [], parent=made[name])
                          for i in range(settings["states"])]
                control_fields["stateObjects"] = [{"id": state["go"]} for state in states]
            add_to_object(scene, made[name], (114, "MonoBehaviour", control_fields))
        layout["items"].append({"name": name, "centre": centre, "size": size, "item": fields is not None, "layer": layer,
                                "parent": parent, "region": region, "depth": 1.0 if owner else 0.0,
                                "pressFromChildren": bool(fields and fields.get("pressFromChildren")),
                                "messages": name == "Plain"})
    group = add_object(scene, "RadioGroup", (0, 0, 0), [(114, "MonoBehaviour", {
        "m_Enabled": True, "m_Script": shared(script_ids["Pix2dUIToggleButtonGroup"]), "selectedIndex": 1,
        "toggleButtons": [{"id": made["Radio%d" % i]["controls"][0]} for i in range(3)]})])
    layout["controls"] = [{"item": c[0], "class": c[1]} for c in CONTROLS]
    layout["radio_selected"] = 1
    layout["kind"] = kind


def add_to_object(scene, made, component):
    """Adds a component to an object add_object wrote."""
    object_id = scene.take()
    for record in scene.objects:
        if record["id"] == made["go"]:
            record["fields"]["m_Component"].append({"first": component[0], "second": {"id": object_id}})
    entry = {"m_GameObject": {"id": made["go"]}}
    entry.update(component[2])
    scene.objects.append({"id": object_id, "class": component[1], "fields": entry})
    made.setdefault("controls", []).append(object_id)


# The scroll scene: one UI camera (orthographic size 2) over a vertical
# scroll area whose background item takes presses from its children: a row
# button inside the content, a linked scrollbar that shows the value by its
# thumb, and a hover box beside it. Positions are world units.
SCROLL = {"area": (-0.5, 0.5), "background": (0.0, -0.5, 3.0, 2.0), "content": 6.0, "visible": 2.0,
          "row": (0.0, -0.5, 2.0, 0.4), "track": 2.0, "thumb": 0.5, "scrollbar": (2.0, 1.0),
          "hover": (2.2, -1.0, 1.0, 0.6), "camera": (0.0, 0.0, -10.0), "size": 2.0}


def box2d(size):
    return (61, "BoxCollider2D", {"m_Enabled": True, "m_Size": {"x": size[0], "y": size[1]}})


def scroll_scene(scene, layout, shared, script_ids):
    s = SCROLL
    add_object(scene, "UIScrollCamera", s["camera"], [
        (20, "Camera", {"m_Enabled": True, "m_ClearFlags": 3,
                        "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
                        "near clip plane": 0.3, "far clip plane": 100, "field of view": 60,
                        "orthographic": True, "orthographic size": s["size"], "m_Depth": 1,
                        "m_CullingMask": {"m_Bits": 0xFFFFFFFF}}),
        (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(script_ids["Pix2dUICamera"]), "raycastKind": 1})])
    item = {"m_Enabled": True, "m_Script": shared(script_ids["Pix2dUIItem"])}
    bar = add_object(scene, "Scrollbar", (s["scrollbar"][0], s["scrollbar"][1], 0.0), [])
    thumb = add_object(scene, "Thumb", (0.0, 0.0, 0.0), [], parent=bar)
    add_to_object(scene, bar, (114, "MonoBehaviour", {
        "m_Enabled": True, "m_Script": shared(script_ids["Pix2dUIScrollbar"]), "thumbTransform": {"id": thumb["transform"]},
        "trackLength": s["track"], "thumbLength": s["thumb"]}))
    bx, by, bw, bh = s["background"]
    # The background item is on the area's own object, so the row inside the
    # content finds it as its parent item; its collider hangs below the origin.
    collider = box2d((bw, bh))
    collider[2]["m_Center"] = {"x": bx, "y": by}
    area = add_object(scene, "ScrollBack", (s["area"][0], s["area"][1], 0.0), [collider])
    add_to_object(scene, area, (114, "MonoBehaviour", dict(item, pressFromChildren=True, hoverEnabled=True)))
    background = area
    content = add_object(scene, "Content", (0.0, 0.0, 0.0), [], parent=area)
    rx, ry, rw, rh = s["row"]
    row = add_object(scene, "Row", (rx, ry, -1.0), [box2d((rw, rh))], parent=content)
    add_to_object(scene, row, (114, "MonoBehaviour", dict(item, isChildItem=True)))
    add_to_object(scene, area, (114, "MonoBehaviour", {
        "m_Enabled": True, "m_Script": shared(script_ids["Pix2dUIScrollableArea"]),
        "contentRoot": {"id": content["go"]}, "scrollbar": {"id": bar["controls"][0]},
        "backgroundItem": {"id": background["controls"][0]}, "contentLength": s["content"],
        "visibleLength": s["visible"], "scrollAxis": 1}))
    hx, hy, hw, hh = s["hover"]
    hover = add_object(scene, "HoverBox", (hx, hy, 0.0), [box2d((hw, hh))])
    add_to_object(scene, hover, (114, "MonoBehaviour", dict(item, hoverEnabled=True)))
    add_to_object(scene, hover, (114, "MonoBehaviour", {
        "m_Enabled": True, "m_Script": shared(script_ids["Pix2dUIHoverItem"]), "uiItem": {"id": hover["controls"][0]}}))
    layout["scroll"] = s
    for probe in ("UITypingProbe", "UIStepProbe", "UIDropDownProbe"):
        add_object(scene, probe, (0, 0, 0), [
            (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(script_ids[probe])})])


# The UI bench: three orthographic UI cameras (size 2) casting 2D points;
# only the back one draws the items' layer, so each touch misses twice
# before it finds its item: five touches make the 15 point tests.
BENCH_ITEMS = [(-2.0 + i, 0.0) for i in range(5)]
BENCH_LAYER = 9


def bench_scene(scene, layout, shared, script_ids):
    for depth in (1, 2, 3):
        mask = 0xFFFFFFFF if depth == 1 else 0xFFFFFFFF & ~(1 << BENCH_LAYER)
        add_object(scene, "UIBench%d" % depth, (0.0, 0.0, -10.0), [
            (20, "Camera", {"m_Enabled": True, "m_ClearFlags": 3,
                            "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
                            "near clip plane": 0.3, "far clip plane": 100, "field of view": 60,
                            "orthographic": True, "orthographic size": 2.0, "m_Depth": depth,
                            "m_CullingMask": {"m_Bits": mask}}),
            (114, "MonoBehaviour", {"m_Enabled": True, "m_Script": shared(script_ids["Pix2dUICamera"]),
                                    "raycastKind": 1})])
    for i, (x, y) in enumerate(BENCH_ITEMS):
        made = add_object(scene, "BenchItem%d" % i, (x, y, 0.0), [box2d((0.8, 0.8))], layer=BENCH_LAYER)
        add_to_object(scene, made, (114, "MonoBehaviour", {"m_Enabled": True,
                                                           "m_Script": shared(script_ids["Pix2dUIItem"])}))
    layout["bench_items"] = BENCH_ITEMS
