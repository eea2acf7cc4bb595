"""tools/run-benchmarks over stand-in benchmark programs: every result line
of every program reaches the table in one form (name, figure, baseline,
ratio, goal), whatever its words; the exit is non-zero for a program that
fails to run (its exit code, or a benchmark stopped with an error) and zero
when every program ran, goals missed or not."""

import os
import stat
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "run-benchmarks")


def program(folder, name, lines, code=0):
    path = os.path.join(folder, "bench", name)
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + "".join("echo '%s'\n" % line for line in lines) + "exit %d\n" % code)
    os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)


def run(folder):
    result = subprocess.run(["sh", SCRIPT, folder], capture_output=True, text=True, timeout=60)
    table = result.stdout.split("== results\n", 1)[1].split("== failed", 1)[0]
    rows = {}
    for line in table.splitlines()[1:]:
        words = line.split(None, 4)
        rows[words[0]] = line
    return result.returncode, rows, result.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "bench"))
        program(folder, "audio_mix", ["BM_Kit 1 ms", "ratio audio_32_voices_vs_bare_loop: 3.00 "
                                      "(figure 12.3 ms, baseline 4.1 ms; goal at most 1.2)"])
        program(folder, "gl", ["ratio gl_quads_vs_vbo: 1.27 (goal 1.3)",
                               "ratio blocks: (not built: no controller)",
                               "ratio set_10k_vs_memcpy: 1.40 (goal 1.5); one set per invoke 1.10"])
        code, rows, out = run(folder)
        want = {
            "audio_32_voices_vs_bare_loop": ["12.3 ms", "4.1 ms", "3.00", "at most 1.2"],
            "gl_quads_vs_vbo": ["-", "-", "1.27", "1.3"],
            "blocks": ["-", "-", "-", "not built: no controller"],
            "set_10k_vs_memcpy": ["-", "-", "1.40", "1.5; one set per invoke 1.10"],
        }
        for name, cells in want.items():
            line = rows.get(name)
            if line is None or any(cell not in line for cell in cells):
                failures.append("row %s is %r, wants %s" % (name, line, cells))
        if code != 0:
            failures.append("a missed goal (3.00 against at most 1.2) made the exit %d" % code)
        program(folder, "broken", ["BM_Scene  ERROR OCCURRED: 'no Data folder'"])
        code, rows, out = run(folder)
        if code == 0 or "failed to run: broken" not in out:
            failures.append("a benchmark stopped with an error left the exit %d:\n%s" % (code, out))
        os.remove(os.path.join(folder, "bench", "broken"))
        program(folder, "crashed", [], code=134)
        code, rows, out = run(folder)
        if code == 0 or "failed to run: crashed" not in out:
            failures.append("a program that exited 134 left the exit %d" % code)
    for failure in failures:
        print(failure)
    print("run-benchmarks: %d failure(s)" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
