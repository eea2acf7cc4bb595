"""Starts the game's test server (game_server.py) in a process of its own
and reads its request log, for the services' checkers."""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402


class GameServer:
    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.root = folder
        self.log = os.path.join(folder, "requests.jsonl")
        open(self.log, "w").close()
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "game_server.py"), "--log", self.log,
                                         "--root", folder],
                                        stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline().split()[1])

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def endpoints_file(self, folder, roles):
        """A VELTO_SERVICE_ENDPOINTS file naming each role's route on this server."""
        path = os.path.join(folder, "endpoints.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump({role: self.url(route) for role, route in roles.items()}, f)
        return path

    def requests(self):
        with open(self.log, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def play_against_server(args, data, work, roles, frames):
    """The player on data with the roles pointed at a fresh server; returns
    (exit code, log, the server's requests, the server's root). The log is
    also kept as WORK/player.log."""
    server = GameServer(os.path.join(work, "server"))
    try:
        endpoints = server.endpoints_file(work, roles)
        code, output = game_run.run_player(args, data, os.path.join(work, "sandbox"), frames,
                                           env={"VELTO_SERVICE_ENDPOINTS": endpoints}, timeout=500)
        requests = server.requests()
    finally:
        server.stop()
    with open(os.path.join(work, "player.log"), "w") as f:
        f.write(output)
    return code, output, requests, server.root
