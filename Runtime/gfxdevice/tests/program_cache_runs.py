"""Runs gfx_probe's program-cache build per context level as separate
processes and checks that the first run compiled every stage and wrote a
file per program variant, a second run compiled nothing, and after the
folder is cleared the next run compiles again.

Mesa's own shader cache must not be what makes the second run fast, but
switching it off (MESA_SHADER_CACHE_DISABLE=true) also takes away its
program-binary format: then the engine's cache has to turn itself off, which
a last run checks. The other runs each get an empty Mesa cache folder of
their own, so nothing of an earlier process's compiles is found there.

usage: program_cache_runs.py GFX_PROBE WORK_FOLDER
"""
import os
import re
import shutil
import subprocess
import sys

LINE = re.compile(r"cache es(\d): (on|off), (\d+) programs built, (\d+) stages compiled, (\d+) files in the cache")


def run(probe, level, caches, mesa_cache):
    environment = dict(os.environ, VELTO_SANDBOX_ROOT=os.path.join(caches, "sandbox"))
    environment.pop("MESA_SHADER_CACHE_DISABLE", None)
    if mesa_cache is None:
        environment["MESA_SHADER_CACHE_DISABLE"] = "true"
    else:
        shutil.rmtree(mesa_cache, ignore_errors=True)
        os.makedirs(mesa_cache)
        environment["MESA_SHADER_CACHE_DIR"] = mesa_cache
    result = subprocess.run([probe, "--level", str(level), "--cache", caches], env=environment,
                            capture_output=True, text=True, timeout=240)
    if result.returncode != 0:
        sys.exit("gfx_probe failed (%d):\n%s%s" % (result.returncode, result.stdout, result.stderr))
    for line in result.stdout.splitlines():
        match = LINE.search(line)
        if match:
            return match.group(2), int(match.group(3)), int(match.group(4)), int(match.group(5))
    sys.exit("gfx_probe printed no cache line:\n" + result.stdout)


def main():
    probe, work = sys.argv[1], sys.argv[2]
    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append("%s: %s, wanted %s" % (what, got, wanted))

    for level in (2, 3):
        caches = os.path.join(work, "es%d" % level)
        shutil.rmtree(caches, ignore_errors=True)
        os.makedirs(caches)
        # A program and its three fog variants, two stages each, a file each.
        expect("es%d first run" % level, run(probe, level, caches, os.path.join(work, "mesa-1")), ("on", 4, 8, 4))
        expect("es%d second run" % level, run(probe, level, caches, os.path.join(work, "mesa-2")), ("on", 4, 0, 4))
        shutil.rmtree(os.path.join(caches, "VeltoShaderCache"))
        expect("es%d after clearing" % level, run(probe, level, caches, os.path.join(work, "mesa-3")),
               ("on", 4, 8, 4))
        expect("es%d without Mesa's cache" % level, run(probe, level, caches, None), ("off", 4, 8, 0))
    if failures:
        sys.exit("\n".join(failures))
    print("a second run of each level compiled no stage")


if __name__ == "__main__":
    main()
