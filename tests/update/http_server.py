#!/usr/bin/env python3
"""Loopback HTTP(S) server for the update connection tests; prints its port, then serves."""
import argparse
import http.server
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
        if self.path == "/updates/manifest.json":
            return self.reply(200, self.manifest)
        self.reply(404)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--manifest")
    args = parser.parse_args()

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
