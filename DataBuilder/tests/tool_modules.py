"""What the builder's checks share: loading the repository's Python tools."""

import sys
import types


def load_module(name, path):
    """A Python file by path, whatever its name ends in (the tools have no .py)."""
    module = types.ModuleType(name)
    module.__file__ = path
    sys.modules[name] = module
    with open(path) as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module
