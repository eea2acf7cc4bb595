"""The layer names the game's scripts ask the engine for, read from the
C# sources: every argument of LayerMask.NameToLayer, followed through the
string constants it names (Names.Layers.X and Names.Tags.X from
names.json, `const string` fields of the scripts) and, where it is a
string parameter of the method it stands in, through that method's
callers' arguments."""

import os
import re

ASKED = re.compile(r"LayerMask\.NameToLayer\(\s*([^()]+?)\s*\)")
CONSTANT = re.compile(r"\bconst\s+string\s+(\w+)\s*=\s*([^;]+);")
METHOD = re.compile(r"(\w+)\s*\(([^()]*)\)\s*\{")
NAMES_MEMBER = re.compile(r"^(?:Names\.)?(Layers|Tags)\.(\w+)$")


def read_sources(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(".cs"):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    found[os.path.relpath(os.path.join(root, name), folder)] = f.read()
    return found


def arguments(text, start):
    """The top-level comma-separated arguments of the call whose '(' is at `start`."""
    depth, current, found = 0, "", []
    for char in text[start:]:
        if char == "(":
            depth += 1
            if depth == 1:
                continue
        elif char == ")":
            depth -= 1
            if depth == 0:
                found.append(current.strip())
                return found
        elif char == "," and depth == 1:
            found.append(current.strip())
            current = ""
            continue
        current += char
    return found


class Resolver:
    def __init__(self, sources, names):
        self.sources, self.names = sources, names
        self.constants = {}
        for text in sources.values():
            for name, value in CONSTANT.findall(text):
                self.constants.setdefault(name, set()).add(value.strip())

    def resolve(self, expression, seen=()):
        """The texts `expression` may stand for, or a reason it cannot be read."""
        if expression.startswith('"') and expression.endswith('"'):
            return {expression[1:-1]}, None
        member = NAMES_MEMBER.match(expression)
        if member:
            group, key = member.groups()
            if key not in self.names[group]:
                return set(), "names.json has no %s.%s" % (group, key)
            return {self.names[group][key]}, None
        name = expression.rsplit(".", 1)[-1]
        if name in seen or name not in self.constants:
            return set(), "%r is no constant" % expression
        texts = set()
        for value in self.constants[name]:
            found, reason = self.resolve(value, seen + (name,))
            if reason:
                return set(), reason
            texts |= found
        return texts, None

    def callers(self, method, index):
        """The `index`th argument of every call of `method` in the sources."""
        call = re.compile(r"\b%s\s*\(" % re.escape(method))
        found = []
        for path, text in self.sources.items():
            for match in call.finditer(text):
                before = text[:match.start()].rstrip()
                if re.search(r"\w$", before) and not before.endswith("return"):
                    continue   # a declaration: a type name stands before the method's name
                given = arguments(text, match.end() - 1)
                if len(given) > index:
                    found.append((path, given[index]))
        return found

    def asked(self):
        """(source path, expression, texts, reason) for every layer name asked for."""
        found = []
        for path, text in sorted(self.sources.items()):
            for match in ASKED.finditer(text):
                expression = match.group(1)
                texts, reason = self.resolve(expression)
                if reason and re.match(r"^\w+$", expression):
                    parameter = self.parameter_of(text, match.start(), expression)
                    if parameter is not None:
                        method, index = parameter
                        for caller, given in self.callers(method, index):
                            texts, why = self.resolve(given)
                            found.append((caller, given, texts, why))
                        continue
                found.append((path, expression, texts, reason))
        return found

    @staticmethod
    def parameter_of(text, at, name):
        """(method, position) when `name` is a string parameter of the method around `at`."""
        signatures = [m for m in METHOD.finditer(text[:at])]
        if not signatures:
            return None
        method, parameters = signatures[-1].groups()
        names = [p.split()[-1] for p in parameters.split(",") if p.strip()]
        types = [p.split()[0] for p in parameters.split(",") if p.strip()]
        if name in names and types[names.index(name)] == "string":
            return method, names.index(name)
        return None


def check(scripts_folder, names, layers):
    """Failures: a layer name the scripts ask for that the TagManager's
    `layers` (number -> name) lack, or an argument the audit cannot read."""
    failures = []
    have = set(layers.values())
    for path, expression, texts, reason in Resolver(read_sources(scripts_folder), names).asked():
        if reason:
            failures.append("layers: %s asks for the layer %s, which the audit cannot read (%s)" % (
                path, expression, reason))
        for text in sorted(texts - have):
            failures.append("layers: %s asks for the layer %r (%s), which the TagManager lacks" % (
                path, text, expression))
    return failures
