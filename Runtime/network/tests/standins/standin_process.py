"""A stand-in service in a process of its own, for the oracles: started with
its log file and options, it prints "PORT n" once it listens; closing its
standard input ends it, after which its log (one JSON line a message) is
read back."""

import json
import os
import subprocess


class Standin:
    def __init__(self, tool, work, name, options=()):
        self.log = os.path.join(work, f"{name}.jsonl")
        self.process = subprocess.Popen([tool, "--log", self.log] + list(options), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline().split()[1])

    def stop(self):
        """Ends the stand-in and returns its log."""
        self.process.stdin.close()
        self.process.wait(timeout=10)
        with open(self.log, encoding="utf-8") as handle:
            return [json.loads(line) for line in handle if line.strip()]
