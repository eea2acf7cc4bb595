"""The environment for running a program with a library of ours preloaded.

A sanitized program wants its sanitizer runtime loaded first and stops when
another library comes before it; the preloaded library only wraps calls
the runtime does not, so that check is turned off for the run.
"""

import os


def preload_environment(library, base=None, **extra):
    """base (os.environ by default) with library first in LD_PRELOAD, and extra set."""
    env = dict(os.environ if base is None else base, **extra)
    env["LD_PRELOAD"] = " ".join(filter(None, [library, env.get("LD_PRELOAD")]))
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
    return env
