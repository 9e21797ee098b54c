#!/usr/bin/env python3
"""Loopback HTTP(S) server for the update connection tests; prints its port, then serves."""
import argparse
import http.server
import os
import ssl
import sys
import threading
import time

requests_seen = 0
count_lock = threading.Lock()


def pattern(n):
    return bytes(i % 251 for i in range(n))


class Handler(http.server.BaseHTTPRequestHandler):
    manifest = b""
    root = None

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", length=None, headers=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        global requests_seen
        parts = self.path.strip("/").split("/")
        if parts[0] == "requests":
            with count_lock:
                return self.reply(200, str(requests_seen).encode())
        with count_lock:
            requests_seen += 1
        if parts[0] == "bytes":
            return self.reply(200, pattern(int(parts[1])))
        if parts[0] == "redirect":
            return self.reply(301, headers=[("Location", "/bytes/10")])
        if parts[0] == "missing":
            return self.reply(404, b"not found")
        if parts[0] == "headers":
            return self.reply(200, str(self.headers).encode())
        if parts[0] == "early":
            # Announces more than it sends, pauses, then drops the connection.
            self.reply(200, pattern(int(parts[1])), length=int(parts[2]))
            time.sleep(0.5)
            self.close_connection = True
            return
        if parts[0] == "longer":
            # Sends more than it announces.
            return self.reply(200, pattern(int(parts[1])), length=int(parts[2]))
        if parts[0] == "slow":
            self.reply(200, b"x", length=1000000)
            for _ in range(300):
                time.sleep(0.1)
                self.wfile.write(b"x")
                self.wfile.flush()
            return
        if parts[0] == "silent":
            time.sleep(30)
            return
        if self.root is not None:
            try:
                return self.serve_from_root(parts)
            except OSError:
                return  # the client went away: a cancelled request
        if self.path == "/updates/manifest.json":
            return self.reply(200, self.manifest)
        self.reply(404)

    def read_root_file(self, name):
        path = os.path.join(self.root, os.path.basename(name))
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def serve_from_root(self, parts):
        """Files written by the test while the server runs, read afresh on every request."""
        if self.path == "/updates/manifest.json":
            # The test holds the answer back while a file named "hold" exists.
            for _ in range(300):
                if not os.path.exists(os.path.join(self.root, "hold")):
                    break
                time.sleep(0.1)
            body = self.read_root_file("manifest.json")
            return self.reply(200, body) if body is not None else self.reply(404)
        if parts[0] == "files" and len(parts) == 2:
            body = self.read_root_file(parts[1])
            return self.reply(200, body) if body is not None else self.reply(404)
        if parts[0] == "paced" and len(parts) == 4:
            # /paced/CHUNK/MS/NAME: the file in pieces of CHUNK bytes, MS milliseconds apart.
            body = self.read_root_file(parts[3])
            if body is None:
                return self.reply(404)
            chunk, pause = int(parts[1]), int(parts[2]) / 1000.0
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            for start in range(0, len(body), chunk):
                self.wfile.write(body[start:start + chunk])
                self.wfile.flush()
                time.sleep(pause)
            return
        self.reply(404)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--manifest")
    parser.add_argument("--root", help="serve the test's files from this folder")
    args = parser.parse_args()
    Handler.root = args.root

    if args.manifest:
        with open(args.manifest, "rb") as f:
            Handler.manifest = f.read()

    server = http.server.ThreadingHTTPServer((args.address, args.port), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)

    print(server.server_address[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
