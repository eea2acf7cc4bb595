#!/usr/bin/env python3
"""The analytics client end to end, against the loopback server.

The player runs the analytics-run fixture (AnalyticsDriver's timeline and a
scenario of resign, activate and quit) with its collection addresses pointed
at the loopback server, which takes one connection at a time (--serial) so
that the hits of one frame are logged in the order they were posted. The
bodies are read with urllib.parse.parse_qsl and this file's own table of the
protocol's names; the preferences file is read as JSON. Variants of the
settings asset change one switch each; stores of unsent hits are written
here; the TLS runs use a certificate authority made here for the run.
"""

import collections
import datetime
import json
import os
import re
import shutil
import ssl
import subprocess
import sys
import time
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

SERVER = os.path.join(os.path.dirname(HERE), "..", "Classes", "Velto", "tests", "loopback_server.py")

# The protocol's parameter names, as the collection service documents them.
NAMES = {
    "v": "protocol version", "tid": "tracking id", "cid": "client id", "an": "application name",
    "av": "application version", "t": "hit type", "z": "cache buster", "qt": "queue time",
    "sc": "session control", "cd": "screen name", "sr": "screen resolution", "vp": "viewport size",
    "ul": "user language", "ec": "event category", "ea": "event action", "el": "event label",
    "ev": "event value", "exd": "exception description", "exf": "exception is fatal", "dt": "document title",
    "dh": "document host name", "dp": "document path", "ti": "transaction id", "ta": "transaction affiliation",
    "tr": "transaction revenue", "ts": "transaction shipping", "tt": "transaction tax", "cu": "currency code",
    "in": "item name", "ip": "item price", "iq": "item quantity", "ic": "item code", "iv": "item category",
    "sa": "social action", "sn": "social network", "st": "social target", "utc": "timing category",
    "utv": "timing variable", "utt": "timing time", "utl": "timing label",
}
# The example component's hits, then its two built by hand.
EXAMPLES = [
    ("pageview", None, {"document host name": "example.invalid", "document path": "/example/page",
                        "document title": "Example page"}),
    ("event", "screen/First.view", {"event category": "example category", "event action": "example action",
                                    "event label": "example label", "event value": "300"}),
    ("transaction", None, {"transaction id": "T-0001", "transaction affiliation": "example shop",
                           "currency code": "EUR", "transaction revenue": "50.00", "transaction shipping": "32.00",
                           "transaction tax": "12.00"}),
    ("item", None, {"transaction id": "T-0001", "item name": "example item", "item code": "ITEM-1",
                    "item price": "300.00", "item quantity": "2", "item category": "example items",
                    "currency code": "EUR"}),
    ("social", None, {"social action": "like", "social network": "example network",
                      "social target": "/example/target"}),
    ("exception", None, {"exception description": "example exception", "exception is fatal": "1"}),
    ("timing", None, {"timing category": "example timing", "timing variable": "load", "timing time": "136",
                      "timing label": "example label"}),
    ("screenview", "example screen", {}),
    ("social", None, {"social action": "like", "social network": "example network",
                      "social target": "/example/target"}),
    ("event", None, {"cd1": "example value"}),
]
COMMON = ["protocol version", "tracking id", "client id", "application name", "application version"]

DEVICE = {"VELTO_DEVICE_MODEL": "iPhone7,2", "VELTO_DEVICE_NAME": "Analytics Phone", "VELTO_SYSTEM_VERSION": "8.1"}
APP_NAME = "Velto Run"
APP_VERSION = "2.5.1"
PRIMARY_ID = "VT-111111-1"
SECONDARY_ID = "VT-222222-2"
PREFIX, SUFFIX = "screen/", ".view"
HOSTILE_LABEL = "a&t=x \u00e9"
PENDING_KEY = "velto.analytics.pendingHits"
CLIENT_ID_KEY = "velto.analytics.clientId"
STORE_UNREADABLE = "Analytics: the store of unsent hits does not read; cleared it"
HIT_TOO_LONG = "Analytics: a hit would pass 8192 characters; it is not sent"
ESCAPE_ALWAYS_ON = "Analytics: the escape option is off, but values are always escaped"

# Refreshes: two a frame of the driver's timeline (frames 30 to 190).
SCENARIO = "400 resign\n430 activate\n500 quit\n"
REFRESHES = 700
QUIET_REFRESHES = 420

# The device profile: action, and the probe's fact whose text is the label.
PROFILE = [
    ("device model", "deviceModel"), ("device name", "deviceName"), ("device type", "deviceType"),
    ("graphics device id", "graphicsDeviceID"), ("graphics device vendor id", "graphicsDeviceVendorID"),
    ("graphics device name", "graphicsDeviceName"), ("graphics device vendor", "graphicsDeviceVendor"),
    ("graphics device version", "graphicsDeviceVersion"), ("graphics shader level", "graphicsShaderLevel"),
    ("graphics memory size", "graphicsMemorySize"), ("system memory size", "systemMemorySize"),
    ("system language", "systemLanguage"), ("operating system", "operatingSystem"),
    ("processor type", "processorType"), ("processor count", "processorCount"),
    ("supports accelerometer", "supportsAccelerometer"), ("supports location service", "supportsLocationService"),
    ("supports vibration", "supportsVibration"), ("supports render textures", "supportsRenderTextures"),
    ("supports image effects", "supportsImageEffects"), ("supports shadows", "supportsShadows"),
]
NUMBERED = {"graphics device id", "graphics device vendor id", "graphics shader level", "processor count"}
MEMORY = {"graphics memory size", "system memory size"}

FAILURES = []
# The request Server.settle makes: a plain answer, no hit.
SETTLE_PATH = "/status/204"


def check(condition, what):
    if not condition:
        FAILURES.append(what)
    return condition


class Server:
    """The loopback server in a process of its own; hits are its /collect/NAME requests."""

    def __init__(self, folder, cert=None, key=None):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        self.root = folder
        self.log = os.path.join(folder, "requests.jsonl")
        command = [sys.executable, SERVER, "--root", folder, "--log", self.log, "--serial"]
        if cert:
            command += ["--cert", cert, "--key", key]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline().split()[1])
        self.scheme = "https" if cert else "http"

    def url(self, name):
        return "%s://127.0.0.1:%d/collect/%s" % (self.scheme, self.port, name)

    def settle(self):
        """Returns once the server has answered every connection opened before
        the call: it takes them one at a time, in the order they were opened,
        so the answer to a request of our own comes after all of theirs. The
        request is no hit and is left out of requests()."""
        context = None
        if self.scheme == "https":
            # Only this loopback server's own answer is wanted, whatever its certificate names.
            context = ssl.create_default_context()
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
        url = "%s://127.0.0.1:%d%s" % (self.scheme, self.port, SETTLE_PATH)
        with urllib.request.urlopen(url, timeout=60, context=context) as answer:
            answer.read()

    def answer(self, name, codes):
        with open(os.path.join(self.root, name + ".status"), "w") as f:
            f.write("".join("%d\n" % code for code in codes))

    def requests(self):
        with open(self.log) as f:
            return [entry for entry in (json.loads(line) for line in f if line.strip())
                    if entry["path"] != SETTLE_PATH]

    def hits(self, name):
        return [Hit(entry) for entry in self.requests() if entry["path"] == "/collect/" + name]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class Hit:
    def __init__(self, entry):
        self.text = entry["text"]
        self.headers = entry["headers"]
        self.pairs = urllib.parse.parse_qsl(self.text, keep_blank_values=True, strict_parsing=True)
        self.named = [(NAMES.get(name, name), value) for name, value in self.pairs]
        self.fields = dict(self.named)

    def __getitem__(self, name):
        return self.fields.get(name)

    def describe(self):
        return "%s %s" % (self["hit type"], self["screen name"] or self["event action"] or self["exception description"])


def read_facts(documents, name):
    facts = {}
    with open(os.path.join(documents, name)) as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            facts[key] = bytes.fromhex(value).decode("utf-8")
    return facts


def preferences(sandbox):
    path = os.path.join(sandbox, "Library", "Preferences", "velto.player.prefs.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {key: entry["value"] for key, entry in json.load(f)["values"].items()}


def write_store(sandbox, text):
    """A preferences file holding only the store's text."""
    folder = os.path.join(sandbox, "Library", "Preferences")
    os.makedirs(folder, exist_ok=True)
    values = {PENDING_KEY: {"type": "string", "value": text},
              CLIENT_ID_KEY: {"type": "string", "value": "PYTHONID-written"},
              "velto.analytics.deviceProfile": {"type": "integer", "value": 1}}
    with open(os.path.join(folder, "velto.player.prefs.json"), "w") as f:
        json.dump({"format": 1, "values": values}, f)


def utc_ticks(moment):
    """100-nanosecond units since 0001-01-01, as .NET counts them."""
    delta = moment - datetime.datetime(1, 1, 1, tzinfo=datetime.timezone.utc)
    return (delta.days * 86400 + delta.seconds) * 10 ** 7 + delta.microseconds * 10


class Runner:
    def __init__(self, args):
        self.args = args
        self.count = 0

    def run(self, label, endpoints, settings=None, driver=None, sandbox=None, env=None, refreshes=REFRESHES,
            scenario=SCENARIO):
        """One player run of the fixture; returns (sandbox, log text)."""
        self.count += 1
        work = os.path.join(self.args.work, "analytics-%02d-%s" % (self.count, label))

        def edit(source):
            if settings:
                path = os.path.join(source, "resources.json")
                with open(path) as f:
                    resources = json.load(f)
                resources["objects"][0]["fields"].update(settings)
                with open(path, "w") as f:
                    json.dump(resources, f)
            if driver:
                path = os.path.join(source, "mainData.json")
                with open(path) as f:
                    main = json.load(f)
                for entry in main["objects"]:
                    if entry["id"] == 103:
                        entry["fields"].update(driver)
                with open(path, "w") as f:
                    json.dump(main, f)

        data = game_run.build_data(self.args, "analytics-run", work, edit)
        if sandbox is None:
            sandbox = os.path.join(work, "sandbox")
            os.makedirs(sandbox)
        game_run.sandbox_documents(sandbox)
        endpoints_file = os.path.join(work, "endpoints.json")
        with open(endpoints_file, "w") as f:
            json.dump(endpoints, f)
        scenario_file = None
        if scenario:
            scenario_file = os.path.join(work, "scenario.txt")
            with open(scenario_file, "w") as f:
                f.write(scenario)
        environment = dict(DEVICE, VELTO_SERVICE_ENDPOINTS=endpoints_file)
        environment.update(env or {})
        code, output = game_run.run_player(self.args, data, sandbox, refreshes, scenario_file, environment)
        check(code == 0, "%s: the player ended with %d" % (label, code))
        with open(os.path.join(work, "player.log"), "w") as f:
            f.write(output)
        return sandbox, output


def expected_run(facts, with_profile=True, with_errors=True, with_scenario=True):
    """(hit type, screen name, extra fields) of the timeline, in posting order;
    without the scenario the run ends at its last refresh, with the quit alone."""
    first, second = PREFIX + "First" + SUFFIX, PREFIX + "Second" + SUFFIX
    hits = [("screenview", first, {"session control": "start"}),
            ("screenview", first, {"screen resolution": facts["resolution"], "viewport size": facts["viewport"],
                                   "user language": facts["systemLanguage"]})]
    if with_profile:
        for action, fact in PROFILE:
            label = facts[fact]
            extra = {"event category": "device profile", "event action": action, "event label": label}
            if action in MEMORY:
                extra["event label"] = label + "MB"
            if action in NUMBERED or action in MEMORY:
                extra["event value"] = label
            elif label in ("true", "false"):
                extra["event value"] = "1" if label == "true" else "0"
            hits.append(("event", first, extra))
    hits += [("screenview", second, {}), ("screenview", first, {})]
    if with_errors:
        hits += [("exception", "First", {"exception description": "probe error", "exception is fatal": "0"}),
                 ("exception", "First", {"exception description": "InvalidOperationException: probe exception",
                                         "exception is fatal": "0"})]
    hits.append(("event", first, {"event category": "probe", "event action": "hostile label",
                                  "event label": HOSTILE_LABEL, "event value": "7"}))
    hits += EXAMPLES
    if with_scenario:
        hits += [("screenview", APP_NAME + " paused", {"session control": "end"}),
                 ("screenview", APP_NAME + " resumed", {"session control": "start"}),
                 ("screenview", APP_NAME + " paused", {"session control": "end"})]
    hits.append(("screenview", APP_NAME + " quit", {"session control": "end"}))
    return hits


def check_sequence(label, hits, expected):
    got = [h.describe() for h in hits]
    if not check(len(hits) == len(expected), "%s: %d hits, expected %d: %s" % (label, len(hits), len(expected), got)):
        return
    for index, (hit, (kind, screen, extra)) in enumerate(zip(hits, expected)):
        where = "%s: hit %d (%s)" % (label, index, hit.describe())
        check(hit["hit type"] == kind, "%s: type, expected %s" % (where, kind))
        check(hit["screen name"] == screen, "%s: screen name, expected %r" % (where, screen))
        for name, value in extra.items():
            check(hit[name] == value, "%s: %s is %r, expected %r" % (where, name, hit[name], value))


def check_common(label, hits, tracking_id, client_id, facts):
    agent = "Velto/1.0 (iPhone; CPU %s like VeltoOS)" % facts["operatingSystem"].replace(".", "_")
    for hit in hits:
        where = "%s: %s" % (label, hit.describe())
        head = [name for name, _ in hit.named[:5]]
        check(head == COMMON, "%s: the head is %s" % (where, head))
        values = [value for _, value in hit.named[:5]]
        check(values == ["1", tracking_id, client_id, APP_NAME, APP_VERSION], "%s: common values %s" % (where, values))
        check(hit.named[5][0] == "hit type", "%s: the hit type follows the common parameters" % where)
        name, buster = hit.named[-1]
        if name == "queue time":
            name, buster = hit.named[-2]
        check(name == "cache buster" and buster.isdigit() and 0 <= int(buster) < 2 ** 31 - 1,
              "%s: cache buster %s=%s" % (where, name, buster))
        check(len([n for n, _ in hit.named if n == "hit type"]) == 1, "%s: one hit type" % where)
        check(hit.headers.get("User-Agent") == agent, "%s: user agent %r" % (where, hit.headers.get("User-Agent")))


def user_agents(documents):
    rows = []
    with open(os.path.join(documents, "analytics-agents.txt")) as f:
        for line in f:
            rows.append(tuple(bytes.fromhex(part).decode() for part in line.rstrip("\n").split(" ")))
    return rows


def expected_agent(model, system):
    if model.startswith("iPhone"):
        family, version = "iPhone", system.replace(".", "_")
    elif model.startswith("iPad"):
        family = "iPad"
        version = system[system.index("OS"):].replace(".", "_") if "OS" in system else "OS 7_0"
    elif model.startswith("iPod"):
        family, version = "iPod", system.replace(".", "_")
    else:
        family, version = "iPhone", "OS 7_0"
    return "Velto/1.0 (%s; CPU %s like VeltoOS)" % (family, version)


def main_run(runner):
    """A fresh installation online: every report, in order, with its parameters."""
    server = Server(os.path.join(runner.args.work, "server-online"))
    try:
        # A comma culture: amounts and numbers still go out with points.
        sandbox, output = runner.run("online", {"analytics.collect": server.url("run")},
                                     env={"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"})
        server.settle()
        hits = server.hits("run")
    finally:
        server.stop()
    documents = os.path.join(sandbox, "Documents")
    facts = read_facts(documents, "analytics-system.txt")
    check(facts["deviceModel"] == DEVICE["VELTO_DEVICE_MODEL"], "the model setting reaches SystemInfo")
    check(facts["deviceName"] == DEVICE["VELTO_DEVICE_NAME"], "the name setting reaches SystemInfo")
    check(DEVICE["VELTO_SYSTEM_VERSION"] in facts["operatingSystem"], "the system version reaches SystemInfo")
    check_sequence("online", hits, expected_run(facts))
    client_id = preferences(sandbox).get(CLIENT_ID_KEY, "")
    check(re.fullmatch("[A-Z]{8}" + re.escape(facts["deviceUniqueIdentifier"]), client_id) is not None,
          "the client id is 8 capitals and the device id: %r" % client_id)
    check_common("online", hits, PRIMARY_ID, client_id, facts)
    errors = [h for h in hits if h["hit type"] == "exception" and h["screen name"] is not None]
    check(all(h["document title"] is not None for h in errors), "exception hits carry the stack text")
    labelled = [h for h in hits if h["event action"] == "hostile label"]
    check(len(labelled) == 1 and [n for n, _ in labelled[0].pairs].count("t") == 1,
          "the hostile label arrives as one parameter")
    # The error's warning is raised inside the log callback, where the engine drops every entry.
    check(output.count(HIT_TOO_LONG) == 1, "one warning for the event past 8192 characters")
    check(not any("long" in (h["exception description"] or h["event action"] or "") for h in hits),
          "hits past 8192 characters are not sent")
    state = open(os.path.join(documents, "analytics-state.txt")).read()
    check("stray client kept=False" in state and "clients=2" not in state,
          "a second client destroys its own object")
    for model, system, agent in user_agents(documents):
        check(agent == expected_agent(model, system), "user agent of %r %r: %r" % (model, system, agent))
    print("online: %d hits in order" % len(hits))
    return facts, client_id


def offline_then_online(runner, facts):
    """Every hit of an offline run is stored; the next run sends them with their queue times."""
    server = Server(os.path.join(runner.args.work, "server-offline"))
    try:
        server.answer("off", [503])
        sandbox, _ = runner.run("offline", {"analytics.collect": server.url("off")})
        ended = time.time()
        server.settle()
        offline_hits = server.hits("off")
        stored = json.loads(preferences(sandbox).get(PENDING_KEY, "[]"))
        payloads = [payload for payload, _ in stored]
        ticks = [int(t) for _, t in stored]
        # The pause and the quit of the last refresh end with the process, before their answers.
        # Requests sent close together may reach the server in either order on a busy machine,
        # so the store is compared with what arrived as a multiset; its own order is by its ticks.
        posted = collections.Counter(h.text for h in offline_hits)
        check(len(payloads) == len(offline_hits) - 2 and not (collections.Counter(payloads) - posted),
              "offline: the store holds the payloads posted (%d stored, %d posted)" %
              (len(payloads), len(offline_hits)))
        check(ticks == sorted(ticks), "offline: the store is oldest first")
        time.sleep(1.5)
        gap_ms = (time.time() - ended) * 1000
        server.answer("on", [200])
        sandbox, _ = runner.run("online-again", {"analytics.collect": server.url("on")}, sandbox=sandbox,
                                driver={"raiseErrors": False}, refreshes=QUIET_REFRESHES, scenario=None)
        server.settle()
        online_hits = server.hits("on")
    finally:
        server.stop()
    resent = [h for h in online_hits if h["queue time"] is not None]
    check([h.text.rsplit("&qt=", 1)[0] for h in resent] == payloads,
          "online again: the stored hits are sent in their order (%d of %d)" % (len(resent), len(payloads)))
    check(online_hits.index(resent[0]) > 0 if resent else False, "online again: resent after a success")
    check(all(int(h["queue time"]) >= gap_ms for h in resent),
          "online again: every queue time is at least the measured gap %.0f ms: %s" %
          (gap_ms, sorted(int(h["queue time"]) for h in resent)[:3]))
    check(PENDING_KEY not in preferences(sandbox), "online again: the preference is gone")
    check(not any(h["event category"] == "device profile" for h in online_hits if h["queue time"] is None),
          "online again: the profile is sent once an installation")
    print("offline: %d stored; online again: %d resent, smallest queue time %d ms for a gap of %.0f ms" %
          (len(payloads), len(resent), min(int(h["queue time"]) for h in resent) if resent else -1, gap_ms))


def written_stores(runner):
    """Stores written here: queue times from their ticks, escapes read back, unreadable stores cleared."""
    server = Server(os.path.join(runner.args.work, "server-stores"))
    try:
        now = datetime.datetime.now(datetime.timezone.utc)
        quoted = "v=1&t=event&el=say+%22hi%22&note=\"caf\u00e9\"\u0001&z=1"
        hits = [["v=1&t=event&el=future&z=1", str(utc_ticks(now + datetime.timedelta(hours=2)))],
                ["v=1&t=event&el=past&z=2", str(utc_ticks(now - datetime.timedelta(seconds=5)))],
                [quoted, str(utc_ticks(now))]]
        sandbox = os.path.join(runner.args.work, "store-written")
        shutil.rmtree(sandbox, ignore_errors=True)
        write_store(sandbox, json.dumps(hits))
        started = time.time()
        runner.run("store-written", {"analytics.collect": server.url("stores")}, sandbox=sandbox,
                   driver={"raiseErrors": False}, refreshes=QUIET_REFRESHES, scenario=None)
        took_ms = (time.time() - started) * 1000
        server.settle()
        resent = {h.text.rsplit("&qt=", 1)[0]: int(h.text.rsplit("&qt=", 1)[1]) for h in server.hits("stores")
                  if "&qt=" in h.text}
        check(resent.get(hits[0][0]) == 0, "a stored time in the future sends 0: %s" % resent.get(hits[0][0]))
        past = resent.get(hits[1][0], -1)
        check(5000 <= past <= 5000 + took_ms + 2000, "a hit stored 5 s before the run: %d ms" % past)
        check(quoted in resent, "a payload with quotes and escapes reads back unchanged")

        quiet = expected_run(read_facts(os.path.join(sandbox, "Documents"), "analytics-system.txt"),
                             with_profile=False, with_errors=False, with_scenario=False)
        for index, text in enumerate(['{"a":1}', '[["only one"]]', '[["x","12z"]]', '[["x",12]]', '[[',
                                      '[["x","\\u12"]]', 'no json']):
            sandbox = os.path.join(runner.args.work, "store-corrupt-%d" % index)
            shutil.rmtree(sandbox, ignore_errors=True)
            write_store(sandbox, text)
            name = "corrupt%d" % index
            _, output = runner.run("store-corrupt", {"analytics.collect": server.url(name)}, sandbox=sandbox,
                                   driver={"raiseErrors": False}, refreshes=QUIET_REFRESHES, scenario=None)
            server.settle()
            got = server.hits(name)
            check(output.count(STORE_UNREADABLE) == 1, "store %r: one warning (%d)" % (text, output.count(STORE_UNREADABLE)))
            check(not any(h["hit type"] == "exception" and h["screen name"] for h in got),
                  "store %r: no exception hit from the log" % text)
            check_sequence("store %r" % text, got, quiet)
            check(not game_run.managed_exceptions(output), "store %r: no managed exception" % text)
            check(PENDING_KEY not in preferences(sandbox), "store %r: cleared" % text)
    finally:
        server.stop()
    print("written stores: queue times, escapes and %d unreadable stores checked" % 7)


def switches(runner, facts):
    """Each switch of the settings asset on its own."""
    server = Server(os.path.join(runner.args.work, "server-switches"))
    try:
        quiet = dict(driver={"raiseErrors": False}, refreshes=QUIET_REFRESHES, scenario=None)
        server.answer("forget", [503])
        sandbox, _ = runner.run("post-and-forget", {"analytics.collect": server.url("forget")},
                                settings={"sendThroughCoroutine": False}, **quiet)
        server.settle()
        check(len(server.hits("forget")) > 20, "post and forget: the hits are posted")
        check(PENDING_KEY not in preferences(sandbox), "post and forget: failures are not kept")

        sandbox = os.path.join(runner.args.work, "no-resend")
        shutil.rmtree(sandbox, ignore_errors=True)
        write_store(sandbox, json.dumps([["v=1&t=event&el=kept&z=1", "1"]]))
        runner.run("no-resend", {"analytics.collect": server.url("noresend")}, sandbox=sandbox,
                   settings={"resendStoredHits": False}, **quiet)
        server.settle()
        check(not any("&qt=" in h.text for h in server.hits("noresend")), "no resending: nothing resent")
        check(PENDING_KEY not in preferences(sandbox), "no resending: the store is emptied")

        sandbox, _ = runner.run("disabled", {"analytics.collect": server.url("disabled")},
                                settings={"sendingDisabled": True}, **quiet)
        server.settle()
        check(server.hits("disabled") == [], "sending disabled: nothing leaves")

        sandbox, output = runner.run("secondary", {"analytics.collect": server.url("secondary")},
                                     settings={"useSecondaryIndex": True, "escapeValues": False}, **quiet)
        server.settle()
        got = server.hits("secondary")
        check(got and all(h["tracking id"] == SECONDARY_ID for h in got), "secondary index: the second entry's id")
        check(output.count(ESCAPE_ALWAYS_ON) == 1, "escape option off: one warning")
        labelled = [h for h in got if h["event action"] == "hostile label"]
        check(len(labelled) == 1 and labelled[0]["event label"] == HOSTILE_LABEL and
              [n for n, _ in labelled[0].pairs].count("t") == 1, "escape option off: values are still escaped")

        # Answers held back: no frame waits for them, the timeline runs to its end.
        open(os.path.join(server.root, "held.hold"), "w").close()
        started = time.time()
        sandbox, _ = runner.run("held", {"analytics.collect": server.url("held")}, **quiet)
        took = time.time() - started
        state = open(os.path.join(sandbox, "Documents", "analytics-state.txt")).read()
        check("timeline done" in state, "held answers: the frames go on")
        check(len(server.hits("held")) == 1, "held answers: the first post is held, the others wait their turn")
        print("held answers: the run took %.1f s with every answer held" % took)
    finally:
        server.stop()
    print("switches: post and forget, no resending, sending disabled, secondary index, escape option")


def make_authority(folder, name):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    subject = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, name)])
    now = datetime.datetime.now(datetime.timezone.utc)
    certificate = (x509.CertificateBuilder().subject_name(subject).issuer_name(subject)
                   .public_key(key.public_key()).serial_number(x509.random_serial_number())
                   .not_valid_before(now - datetime.timedelta(days=1)).not_valid_after(now + datetime.timedelta(days=2))
                   .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
                   .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                                                content_commitment=False, key_encipherment=False,
                                                data_encipherment=False, key_agreement=False,
                                                encipher_only=False, decipher_only=False), critical=True)
                   .sign(key, hashes.SHA256()))
    path = os.path.join(folder, name.replace(" ", "-") + ".pem")
    with open(path, "wb") as f:
        f.write(certificate.public_bytes(serialization.Encoding.PEM))
    return certificate, key, path


def make_server_certificate(folder, authority, authority_key, label, names):
    import ipaddress

    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    now = datetime.datetime.now(datetime.timezone.utc)
    alternatives = [x509.IPAddress(ipaddress.ip_address(n)) if n[0].isdigit() else x509.DNSName(n) for n in names]
    certificate = (x509.CertificateBuilder()
                   .subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, names[0])]))
                   .issuer_name(authority.subject).public_key(key.public_key())
                   .serial_number(x509.random_serial_number())
                   .not_valid_before(now - datetime.timedelta(days=1)).not_valid_after(now + datetime.timedelta(days=2))
                   .add_extension(x509.SubjectAlternativeName(alternatives), critical=False)
                   .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
                   .sign(authority_key, hashes.SHA256()))
    cert_path = os.path.join(folder, label + "-cert.pem")
    key_path = os.path.join(folder, label + "-key.pem")
    with open(cert_path, "wb") as f:
        f.write(certificate.public_bytes(serialization.Encoding.PEM))
    with open(key_path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    return cert_path, key_path


def tls(runner):
    """Verified TLS with the test authority; a wrong authority or name sends nothing, over no channel."""
    folder = os.path.join(runner.args.work, "tls")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    authority, authority_key, authority_path = make_authority(folder, "Velto Test CA")
    _, _, other_path = make_authority(folder, "Other Test CA")
    right = make_server_certificate(folder, authority, authority_key, "loopback", ["127.0.0.1"])
    wrong_name = make_server_certificate(folder, authority, authority_key, "elsewhere", ["elsewhere.invalid"])
    quiet = dict(driver={"raiseErrors": False}, refreshes=QUIET_REFRESHES, scenario=None,
                 settings={"useSecureEndpoint": True})
    plain = Server(os.path.join(folder, "plain"))
    try:
        for label, (cert, key), bundle, delivered in [("tls", right, authority_path, True),
                                                      ("tls-wrong-authority", right, other_path, False),
                                                      ("tls-wrong-name", wrong_name, authority_path, False)]:
            secure = Server(os.path.join(folder, label), cert, key)
            try:
                sandbox, _ = runner.run(label, {"analytics.collect": plain.url(label),
                                                "analytics.collect.secure": secure.url(label)},
                                        env={"VELTO_CA_FILE": bundle}, **quiet)
                secure.settle()
                got = secure.hits(label)
                stored = json.loads(preferences(sandbox).get(PENDING_KEY, "[]"))
            finally:
                secure.stop()
            if delivered:
                check(len(got) > 20 and not stored, "%s: the hits arrive over TLS (%d)" % (label, len(got)))
            else:
                check(secure.requests() == [], "%s: the server sees nothing" % label)
                check(len(stored) > 20, "%s: the hits are stored (%d)" % (label, len(stored)))
            check(plain.requests() == [], "%s: the plain server sees no request" % label)
    finally:
        plain.stop()
    print("tls: verified with the test authority; a wrong authority and a wrong name send nothing")


def main():
    args = game_run.arguments(__doc__)
    os.makedirs(args.work, exist_ok=True)
    runner = Runner(args)
    facts, _ = main_run(runner)
    offline_then_online(runner, facts)
    written_stores(runner)
    switches(runner, facts)
    tls(runner)
    for failure in FAILURES:
        print("FAIL", failure)
    print("%d player runs, %d failures" % (runner.count, len(FAILURES)))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
