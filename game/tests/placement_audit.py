"""The placement audit over a read Data folder: which of the game's script
classes a file holds (placed), which placed code makes at run time, and
whether every other class is exempt or pending by game/content/placement.json;
then every public engine-object reference field of every placed instance
(and of the public nested classes it holds, "rows[].target"), which must be
set (and reach an object of its file or of a file it names)
unless the list exempts it (for every instance of its class, or for those
of one file or game object) or holds it pending.

`audit(files, layouts, placement)` takes the reader's dump
(read-serialized-files --json --names --behaviours), the lister's layouts
(tools/script-layouts) and the placement list, and answers the audit with
what it found, by kind, and one line for each fault, naming the class or
field."""

import os

# The game's assemblies: the classes the audit holds to the list.
GAME_ASSEMBLIES = ("Assembly-CSharp.dll", "Assembly-VeltoScript-firstpass.dll", "Assembly-VeltoScript.dll")


def identity(assembly, full_name):
    return "%s:%s" % (assembly, full_name)


def is_reference_field(field):
    if field["kind"] == "reference":
        return True
    return field["kind"] == "array" and field["element"]["kind"] == "reference"


def reference_paths(fields, prefix=""):
    """The paths of every public reference field of a layout, through public
    nested classes and arrays of them ("rows[].target")."""
    for field in fields:
        if not field["public"]:
            continue
        path = prefix + field["name"]
        if is_reference_field(field):
            yield path
        elif field["kind"] == "nested":
            yield from reference_paths(field["fields"], path + ".")
        elif field["kind"] == "array" and field["element"]["kind"] == "nested":
            yield from reference_paths(field["element"]["fields"], path + "[].")


def reference_values(fields, values, prefix=""):
    """(path, field, value) of every public reference field of decoded
    values, one for each element of an array of nested classes."""
    for field in fields:
        if not field["public"]:
            continue
        path, value = prefix + field["name"], values[field["name"]]
        if is_reference_field(field):
            yield path, field, value
        elif field["kind"] == "nested":
            yield from reference_values(field["fields"], value, path + ".")
        elif field["kind"] == "array" and field["element"]["kind"] == "nested":
            for element in value:
                yield from reference_values(field["element"]["fields"], element, path + "[].")


def is_null(reference):
    return reference["fileID"] == 0 and reference["pathID"] == 0


def instances_of(files):
    """[(file name, path ID, behaviour, game object name)] of every decoded behaviour."""
    found = []
    for entry in files:
        if "objects" not in entry:
            continue
        name = os.path.basename(entry["path"])
        objects = {o["pathID"]: o for o in entry["objects"]}
        for item in entry["objects"]:
            behaviour = item.get("behaviour")
            if behaviour is None:
                continue
            holder = behaviour["m_GameObject"]
            game_object = objects.get(holder["pathID"]) if holder["fileID"] == 0 else None
            found.append((name, item["pathID"], behaviour, (game_object or {}).get("name", "")))
    return found


def where(instance):
    name, path_id, _, game_object = instance
    text = "%s path ID %d" % (name, path_id)
    return text + (" (game object %r)" % game_object if game_object else " (an asset)")


class Audit:
    def __init__(self, files, layouts, placement):
        self.failures = []
        self.notes = []
        self.by_identity = {identity(c["assembly"], c["fullName"]): c for c in layouts["classes"]}
        self.game = {key: c for key, c in self.by_identity.items()
                     if c["assembly"] in GAME_ASSEMBLIES and not c["abstract"]}
        by_name = {}
        for key, entry in self.by_identity.items():
            if entry["assembly"] in GAME_ASSEMBLIES:
                by_name.setdefault(entry["fullName"], []).append(key)
        self.by_name = by_name
        self.exempt = self.listed_classes(placement["exempt"]["classes"], "reason", "exempt")
        pending = pending_of(placement)
        self.pending = self.listed_classes(pending["classes"], "by", "pending")
        for key in set(self.exempt) & set(self.pending):
            self.failures.append("placement list: class %s is both exempt and pending" % self.name(key))
        self.instances = [i for i in instances_of(files)
                          if i[2]["assembly"] in GAME_ASSEMBLIES]
        self.path_ids = {os.path.basename(f["path"]): {o["pathID"] for o in f["objects"] if not o["destroyed"]}
                         for f in files if "objects" in f}
        self.externals = {os.path.basename(f["path"]): [os.path.basename(e["path"]) for e in f["externals"]]
                          for f in files if "objects" in f}
        self.placed = {}
        for instance in self.instances:
            key = identity(instance[2]["assembly"], instance[2]["className"])
            self.placed.setdefault(key, []).append(instance)
        self.runtime = self.made_at_run_time()
        self.scopes = {}
        self.exempt_fields = self.listed_fields(placement["exempt"]["fields"], "reason", "exempt")
        self.pending_fields = self.listed_fields(pending["fields"], "by", "pending")
        self.checked_fields = 0

    def name(self, key):
        return self.by_identity[key]["fullName"] if key in self.by_identity else key

    def listed_classes(self, entries, note, kind):
        listed = {}
        for entry in entries:
            keys = self.by_name.get(entry["class"], [])
            if not keys and "." not in entry["class"]:
                # A name without its namespace names the class of any.
                keys = [k for k, c in self.by_identity.items()
                        if c["assembly"] in GAME_ASSEMBLIES and c["name"] == entry["class"]]
            if "assembly" in entry:
                keys = [k for k in keys if self.by_identity[k]["assembly"] == entry["assembly"]]
            if not keys and kind == "exempt":
                # It hides nothing: a class it fails to name is held to the
                # rule like any other.
                self.notes.append("placement list: exempt class %r names no class of the game's assemblies"
                                  % entry["class"])
                continue
            if len(keys) != 1:
                self.failures.append("placement list: %s class %r names %s" % (
                    kind, entry["class"], "no class of the game's assemblies" if not keys else
                    "%d classes (give its assembly)" % len(keys)))
                continue
            if not entry.get(note):
                self.failures.append("placement list: %s class %s has no %r" % (kind, entry["class"], note))
            listed[keys[0]] = entry.get(note, "")
        return listed

    def listed_fields(self, entries, note, kind):
        """{(class, path): why} of the entries; an exempt entry may hold for
        the instances of one Data file ("file") or game object ("object")
        only, kept in `self.scopes`."""
        listed = {}
        for entry in entries:
            found = self.field_of(entry["field"])
            if found is None:
                self.failures.append("placement list: %s field %r is no public reference field of a class "
                                     "of the game's assemblies" % (kind, entry["field"]))
                continue
            if not entry.get(note):
                self.failures.append("placement list: %s field %s has no %r" % (kind, entry["field"], note))
            listed[found] = entry.get(note, "")
            if kind == "exempt":
                self.scopes.setdefault(found, []).append((entry.get("file"), entry.get("object")))
        return listed

    def is_exempt_field(self, key, path, instance):
        """Whether the list exempts the field on this instance (file name, path ID, behaviour, object)."""
        return any(file in (None, instance[0]) and game_object in (None, instance[3])
                   for file, game_object in self.scopes.get((key, path), []))

    def check_scopes(self):
        """Each exemption held to some instances must hold for one of them."""
        for (key, path), scopes in sorted(self.scopes.items()):
            for file, game_object in scopes:
                if (file or game_object) and not any(
                        file in (None, i[0]) and game_object in (None, i[3]) for i in self.placed.get(key, [])):
                    self.failures.append("placement list: exempt field %s.%s in %s holds for no placed instance" % (
                        self.name(key), path, ", ".join(part for part in (file, game_object) if part)))

    def field_of(self, name):
        """(class, path) of "Full.Class.path", the class the longest name that fits."""
        for at in sorted((i for i, c in enumerate(name) if c == "."), reverse=True):
            keys = self.by_name.get(name[:at], [])
            if len(keys) == 1 and name[at + 1:] in reference_paths(self.by_identity[keys[0]]["fields"]):
                return keys[0], name[at + 1:]
        return None

    def dangling(self, own, reference):
        """Why a set reference reaches no object (it reads as null), or None."""
        if is_null(reference):
            return None
        if reference["fileID"] == 0:
            target = own
        elif reference["fileID"] <= len(self.externals[own]):
            target = self.externals[own][reference["fileID"] - 1]
        else:
            return "names external file %d of %d" % (reference["fileID"], len(self.externals[own]))
        if target not in self.path_ids:
            return None     # a file outside the Data folder: not ours to check
        if reference["pathID"] not in self.path_ids[target]:
            return "names path ID %d, which %s does not hold" % (reference["pathID"], target)
        return None

    def made_at_run_time(self):
        """{class: the class whose code makes it}, from the placed classes on."""
        made = {}
        frontier = list(self.placed)
        while frontier:
            maker = frontier.pop()
            for key in self.by_identity.get(maker, {}).get("creates", []):
                if key not in self.placed and key not in made:
                    made[key] = maker
                    frontier.append(key)
        return made

    def check_classes(self):
        for key in sorted(self.game, key=self.name):
            placed = self.placed.get(key)
            if key in self.exempt and placed:
                self.failures.append("class %s is exempt (%s) but placed: %s" % (
                    self.name(key), self.exempt[key], "; ".join(where(i) for i in placed[:3])))
            elif key in self.pending and placed:
                self.failures.append("class %s is pending (%s) but placed: %s; take it off the pending list" % (
                    self.name(key), self.pending[key], "; ".join(where(i) for i in placed[:3])))
            elif key in self.exempt and key in self.runtime:
                self.failures.append("class %s is exempt (%s) but placed code makes it at run time (%s)" % (
                    self.name(key), self.exempt[key], self.name(self.runtime[key])))
            elif key in self.pending and key in self.runtime:
                self.failures.append("class %s is pending (%s) but placed code makes it at run time (%s); take it "
                                     "off the pending list" % (self.name(key), self.pending[key],
                                                               self.name(self.runtime[key])))
            elif not placed and key not in self.runtime and key not in self.exempt and key not in self.pending:
                self.failures.append("class %s: in no file of the Data folder, made by no placed code, and "
                                     "neither exempt nor pending" % self.name(key))

    def check_fields(self):
        unset = {}
        for instance in self.instances:
            behaviour = instance[2]
            key = identity(behaviour["assembly"], behaviour["className"])
            if key in self.exempt or key in self.pending:
                continue
            for path, field, value in reference_values(self.by_identity[key]["fields"], behaviour["fields"]):
                if self.is_exempt_field(key, path, instance):
                    continue
                self.checked_fields += 1
                if field["kind"] == "reference":
                    missing = "null" if is_null(value) else self.dangling(instance[0], value)
                elif not value:
                    missing = "empty"
                else:
                    nulls = [n for n, v in enumerate(value) if is_null(v)]
                    dangling = [(n, self.dangling(instance[0], v)) for n, v in enumerate(value)]
                    dangling = [(n, text) for n, text in dangling if text]
                    missing = ("element %d null" % nulls[0] if nulls else
                               "element %d %s" % dangling[0] if dangling else None)
                if missing:
                    unset.setdefault((key, path), []).append((instance, missing))
        for (key, field) in sorted(set(self.pending_fields) | set(unset), key=lambda k: (self.name(k[0]), k[1])):
            misses = unset.get((key, field), [])
            label = "%s.%s" % (self.name(key), field)
            if (key, field) in self.pending_fields:
                if not misses and self.placed.get(key):
                    self.failures.append("field %s is pending (%s) but set on every placed instance; take it off "
                                         "the pending list" % (label, self.pending_fields[(key, field)]))
                continue
            self.failures.append("field %s is not set (%s): %s" % (
                label, misses[0][1], "; ".join(where(i) for i, _ in misses[:3]) +
                (" and %d more" % (len(misses) - 3) if len(misses) > 3 else "")))


def pending_of(placement):
    """The list's pending section, made empty where the list has none (every
    piece once pending is placed now, so the shipped list has none left)."""
    return placement.setdefault("pending", {"classes": [], "fields": []})


def audit(files, layouts, placement):
    """The audit done: its `found` (what it found, by kind) and `failures`."""
    state = Audit(files, layouts, placement)
    state.check_classes()
    state.check_fields()
    state.check_scopes()
    state.found = {
        "classes": sorted(state.name(k) for k in state.game),
        "placed": sorted(state.name(k) for k in state.placed),
        "runtime": sorted(state.name(k) for k in state.runtime if k in state.game),
        "exempt": sorted(state.name(k) for k in state.exempt),
        "pending": sorted("%s (%s)" % (state.name(k), by) for k, by in state.pending.items()),
        "pendingFields": sorted("%s.%s (%s)" % (state.name(k), f, by) for (k, f), by in state.pending_fields.items()),
        "exemptFields": len(state.exempt_fields),
        "instances": len(state.instances),
        "files": len({i[0] for i in state.instances}),
        "checkedFields": state.checked_fields,
    }
    return state
