#!/usr/bin/env python3
"""The game's assemblies compiled ahead of time, held to the runtime's own word.

- The shipped Data folder: the player's first frame with the runtime's
  image log on (MONO_LOG_MASK=aot): every assembly of Managed has its image
  taken (none missing, none refused as not matching its assembly), the
  game's own methods come from the images, and the title still starts.
- tools/compile-ahead over a small assembly that throws: the exception's
  stack trace with the image names the same file, line and IL offset as
  without it (the trace the log gets when a script throws).
"""

import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

COMPILE_AHEAD = os.path.join(HERE, "..", "..", "tools", "compile-ahead")

THROWER = """public static class Thrower
{
    public static void Throw(int depth)
    {
        if (depth > 0)
            Throw(depth - 1);
        else
            throw new System.InvalidOperationException("thrown");
    }
}
"""
CATCHER = """class Catcher
{
    static void Main()
    {
        try { Thrower.Throw(2); }
        catch (System.Exception e) { System.Console.WriteLine(e.ToString()); }
    }
}
"""


def game_classes():
    """The class and struct names the game's script sources declare."""
    names = set()
    for folder, _, files in os.walk(game_run.GAME_SCRIPTS):
        for name in files:
            if name.endswith(".cs"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    names.update(re.findall(r"\b(?:class|struct)\s+(\w+)", f.read()))
    return names


def check_shipped(args):
    managed = os.path.join(os.path.abspath(args.data), "Managed")
    sandbox = os.path.join(args.work, "compiled-ahead", "sandbox")
    shutil.rmtree(sandbox, ignore_errors=True)
    game_run.sandbox_documents(sandbox)
    code, output = game_run.run_player(args, args.data, sandbox, 1, options=("-batchmode",),
                                       env={"MONO_LOG_LEVEL": "debug", "MONO_LOG_MASK": "aot"})
    failures = []
    if code != 0 or "player: first loop step after" not in output:
        return ["the title did not start (exit %d):\n%s" % (code, output[-3000:])]
    found = set(re.findall(r"AOT: image '([^']+)\.so' found\.", output))
    refused = re.findall(r"AOT: module (\S+) is unusable: (.*)", output)
    for assembly in sorted(name for name in os.listdir(managed) if name.endswith(".dll")):
        if os.path.join(managed, assembly) not in found:
            failures.append("the runtime took no image of %s" % assembly)
    failures += ["the runtime refused %s: %s" % pair for pair in refused]
    classes = game_classes()
    from_image = [name for name in re.findall(r"AOT: FOUND method ([\w.`]+)[/:]", output)
                  if name.split(".")[-1] in classes]
    if not from_image:
        failures.append("none of the game's script classes' methods ran from an image")
    failures += ["managed exception: %s" % line for line in game_run.managed_exceptions(output)
                 if not line.startswith("Mono: ")]
    return failures


def trace(mono, folder):
    """The catcher's printed trace and whether the runtime took Thrower.dll's image."""
    run = subprocess.run([mono, "--debug", "Catcher.exe"], cwd=folder, capture_output=True, text=True, timeout=60,
                         env=dict(os.environ, MONO_LOG_LEVEL="debug", MONO_LOG_MASK="aot"))
    output = run.stdout + run.stderr
    printed = "\n".join(line for line in output.splitlines() if not line.startswith("Mono: "))
    return printed, "AOT: image '%s.so' found." % os.path.join(folder, "Thrower.dll") in output


def check_trace(args):
    folder = os.path.join(os.path.abspath(args.work), "compiled-ahead", "thrower")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, text in (("Thrower.cs", THROWER), ("Catcher.cs", CATCHER)):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    for command in ([args.mcs, "-debug", "-nologo", "-target:library", "-out:Thrower.dll", "Thrower.cs"],
                    [args.mcs, "-nologo", "-r:Thrower.dll", "-out:Catcher.exe", "Catcher.cs"]):
        subprocess.run(command, cwd=folder, check=True, capture_output=True, timeout=120)
    compiled, with_image = trace(args.mono, folder)
    if with_image:
        return ["the runtime took an image of Thrower.dll before one was made"]
    made = subprocess.run([sys.executable, COMPILE_AHEAD, "--mono", args.mono, folder], capture_output=True,
                          text=True, timeout=300)
    if made.returncode != 0:
        return ["compile-ahead failed (exit %d):\n%s" % (made.returncode, made.stdout + made.stderr)]
    ahead, with_image = trace(args.mono, folder)
    failures = []
    if not with_image:
        failures.append("the runtime took no image of Thrower.dll after compile-ahead")
    if not re.search(r"Thrower\.cs:\d+", compiled):
        failures.append("the trace without an image names no line:\n%s" % compiled)
    if ahead != compiled:
        failures.append("the trace with the image differs:\n%s\nwithout it:\n%s" % (ahead, compiled))
    return failures


def main():
    args = game_run.arguments(__doc__.splitlines()[0], [
        ("--data", {"required": True, "help": "the game's Data folder"}),
        ("--mono", {"required": True}), ("--mcs", {"required": True})])
    failures = check_shipped(args) + check_trace(args)
    for failure in failures:
        print(failure)
    print("compiled ahead: %s" % ("%d failures" % len(failures) if failures else
                                  "every assembly's image taken, the game's methods from it, traces kept"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
