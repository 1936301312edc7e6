#!/usr/bin/env python3
"""A loopback stand-in for the dreamlo leaderboard service, for tests.

Listens on 127.0.0.1 at a free port and prints the port on stdout (one line), then serves:
  GET /lb/<public>/pipe                 the board: name|score|seconds|text|date|position\\n per
                                        entry, best score first, positions from 0
  GET /lb/<private>/add/<name>/<score>  adds (or raises) the entry of <name>, answers "OK"
A board is named by its public code; --board PUBLIC:PRIVATE pairs the codes (repeatable).
Control paths for the tests (never part of the service):
  GET /control/mode/<mode>              how board reads are answered from now on (below)
  GET /control/fill/<public>/<n>        n entries "player01".. on that board, scores falling
  GET /control/clear                    every board empty
  GET /control/requests                 the paths received so far, one a line
Modes: normal, html (a web page), empty (no body), garbage (random bytes), truncated (a length
longer than the body, then the connection closes), slow (the answer after --slow-seconds),
500 (an error status), drop (the connection closed unanswered), huge (2 MiB of entries).
The server stops by itself after --lifetime seconds, so a test that dies cannot leave it running.
"""
import argparse
import random
import socketserver
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

MODES = {"normal", "html", "empty", "garbage", "truncated", "slow", "500", "drop", "huge"}


class State:
    def __init__(self, boards, slow_seconds):
        self.lock = threading.Lock()
        self.private_to_public = dict(boards)
        self.entries = {}  # public -> {name: (score, seconds, text, date)}
        self.mode = "normal"
        self.requests = []
        self.slow_seconds = slow_seconds

    def pipe(self, public):
        with self.lock:
            board = dict(self.entries.get(public, {}))
        rows = sorted(board.items(), key=lambda kv: (-kv[1][0], kv[0]))
        return "".join(
            "%s|%d|%d|%s|%s|%d\n" % (name, e[0], e[1], e[2], e[3], i) for i, (name, e) in enumerate(rows)
        )


def make_handler(state):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):  # quiet: stdout carries the port only
            pass

        def answer(self, status, body, content_type="text/plain; charset=utf-8", length=None):
            data = body if isinstance(body, bytes) else body.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data) if length is None else length))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)
            self.wfile.flush()
            self.close_connection = True

        def do_GET(self):
            path = self.path.split("?", 1)[0]
            with state.lock:
                state.requests.append(path)
            parts = path.split("/")
            if path.startswith("/control/"):
                return self.control(parts[2:])
            if len(parts) == 4 and parts[1] == "lb" and parts[3] == "pipe":
                return self.read(parts[2])
            if len(parts) == 6 and parts[1] == "lb" and parts[3] == "add":
                return self.add(parts[2], urllib.parse.unquote(parts[4], errors="replace"), parts[5])
            return self.answer(404, "no such path")

        def control(self, args):
            if len(args) == 2 and args[0] == "mode" and args[1] in MODES:
                with state.lock:
                    state.mode = args[1]
                return self.answer(200, "OK")
            if len(args) == 3 and args[0] == "fill" and args[2].isdigit():
                n = int(args[2])
                with state.lock:
                    board = state.entries.setdefault(args[1], {})
                    for i in range(n):
                        board["player%02d" % (i + 1)] = (5000 - 37 * i, 0, "", "1/2/2027 11:00:00 PM")
                return self.answer(200, "OK")
            if args == ["clear"]:
                with state.lock:
                    state.entries.clear()
                return self.answer(200, "OK")
            if args == ["requests"]:
                with state.lock:
                    return self.answer(200, "".join(r + "\n" for r in state.requests))
            return self.answer(400, "bad control")

        def add(self, private, name, score):
            with state.lock:
                public = state.private_to_public.get(private)
            if public is None:
                return self.answer(200, "ERROR: unknown board")  # dreamlo answers errors with 200 too
            try:
                value = int(score)
            except ValueError:
                return self.answer(200, "ERROR: score is not a number")
            with state.lock:
                board = state.entries.setdefault(public, {})
                old = board.get(name)
                if old is None or old[0] < value:
                    board[name] = (value, 0, "", time.strftime("%m/%d/%Y %I:%M:%S %p"))
            return self.answer(200, "OK")

        def read(self, public):
            with state.lock:
                mode = state.mode
            if mode == "normal":
                return self.answer(200, state.pipe(public))
            if mode == "html":
                return self.answer(200, "<!DOCTYPE html>\n<html><head><title>dreamlo</title></head>\n"
                                   "<body><p>Leaderboard | maintenance</p></body></html>\n", "text/html")
            if mode == "empty":
                return self.answer(200, "")
            if mode == "garbage":
                rng = random.Random(7)
                return self.answer(200, bytes(rng.randrange(256) for _ in range(300)), "application/octet-stream")
            if mode == "truncated":
                body = state.pipe(public) or "alice|120|0||1/2/2027|0\n"
                return self.answer(200, body[: max(1, len(body) // 2)], length=len(body.encode()) + 100)
            if mode == "slow":
                time.sleep(state.slow_seconds)
                return self.answer(200, state.pipe(public))
            if mode == "500":
                return self.answer(500, "Internal Server Error")
            if mode == "drop":
                self.close_connection = True
                return
            if mode == "huge":
                line = "someone|100|0||1/2/2027 11:00:00 PM|0\n"
                return self.answer(200, line * (2 * 1024 * 1024 // len(line) + 1))

    return Handler


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--board", action="append", default=[], help="PUBLIC:PRIVATE")
    parser.add_argument("--mode", default="normal", choices=sorted(MODES))
    parser.add_argument("--slow-seconds", type=float, default=3.0)
    parser.add_argument("--lifetime", type=float, default=300.0)
    args = parser.parse_args()
    boards = []
    for b in args.board:
        public, _, private = b.partition(":")
        boards.append((private, public))
    state = State(boards, args.slow_seconds)
    state.mode = args.mode
    server = Server(("127.0.0.1", 0), make_handler(state))
    print(server.server_address[1], flush=True)
    threading.Timer(args.lifetime, server.shutdown).start()
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
