"""Preferences written the way the game itself writes them: the roster (a
JSON object of player records, each under its id's decimal text and
holding its id), the selected player's
id, and each player's save document under its id's decimal text, in the
player's preferences file (`{"format": 1, "values": {KEY: {"type", "value"}}}`).
The member names come from the game's names.json, the record's keys from
the services' literals, so a renamed member breaks the writer, not the
check that uses it."""

import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LITERALS = os.path.join(ROOT, "game", "scripts", "Services", "Literals.cs")
SKINS = os.path.join(ROOT, "game", "content", "skins.json")


def service_literals():
    """The services' text constants by name."""
    with open(LITERALS, encoding="utf-8") as f:
        return dict(re.findall(r'public const string (\w+) = "([^"]*)";', f.read()))


def default_worn():
    """What a new player wears: each dressed class's default, the first item
    of its first range in the skins' source (creation's start sets them)."""
    with open(SKINS, encoding="utf-8") as f:
        return [entry["items"][0][0] for entry in json.load(f)["classes"]]


def record(player, words):
    """A roster record: a player wearing each class's default, owning
    nothing, in the colours given ({class: (r, g, b)} for classes 8, 10, 17
    and 18, from 0 to 1), white where none is. (A profile only ever swaps
    a worn item for another of its class, so a record that wears nothing
    could never put anything on.)"""
    def colour(item_class):
        r, g, b = player.get("colours", {}).get(item_class, (1.0, 1.0, 1.0))
        return {words["RedKey"]: r, words["GreenKey"]: g, words["BlueKey"]: b}
    return {words["HiddenKey"]: False, words["NameKey"]: player["name"],
            words["SubtitleKey"]: player.get("subtitle", ""),
            words["EmblemKey"]: float(player.get("emblem", 1)), words["OwnedKey"]: [], words["WornKey"]: default_worn(),
            words["Colour10Key"]: colour(10), words["Colour8Key"]: colour(8), words["Colour18Key"]: colour(18),
            words["Colour17Key"]: colour(17), words["IdField"]: float(player["id"])}


def save_document(player, members):
    """A player's save: coins, progress, no coins collected, the best times
    given ({mountain: seconds}), no counters."""
    return {members["Coins"]: player.get("coins", 0), members["Progress"]: player.get("progress", 0),
            members["CollectedCoins"]: [],
            members["BestTimes"]: [{members["Mountain"]: str(m), members["Time"]: t}
                                   for m, t in sorted(player.get("times", {}).items())],
            members["Counters"]: []}


def write(sandbox, players, selected):
    """The preferences file of `sandbox` holding `players` (dicts of id,
    name, progress, times ...) with `selected` the selected player's id."""
    with open(os.path.join(ROOT, "game", "names.json"), encoding="utf-8") as f:
        members = json.load(f)["SaveMembers"]
    words = service_literals()
    roster = {str(p["id"]): record(p, words) for p in players}
    values = {words["RosterKey"]: {"type": "string", "value": json.dumps(roster, separators=(",", ":"))},
              words["SelectedPlayerKey"]: {"type": "integer", "value": selected}}
    for player in players:
        values[str(player["id"])] = {"type": "string", "value": json.dumps(save_document(player, members),
                                                                           separators=(",", ":"))}
    folder = os.path.join(sandbox, "Library", "Preferences")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "velto.player.prefs.json"), "w", encoding="utf-8") as f:
        json.dump({"format": 1, "values": values}, f, indent=1, sort_keys=True)
