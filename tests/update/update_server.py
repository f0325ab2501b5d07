#!/usr/bin/env python3
"""A stand-in update service for the tests.

Listens on 127.0.0.1 on a free port, which it prints on the first line of its
output, over plain http or, given --cert and --key, https. What it answers
comes from a scenario file (JSON), read again for every request so a test may
change it between requests:

    {
      "queries": {                      # POST .../updates, by the form's app_key
        "KOVRA_1_RD40M2B_MS_1": {"status": 200, "body": {...} or "text",
                                 "stall": seconds before answering},
        "*": {...}                      # any other key
      },
      "files": {                        # GET, by path
        "/files/AP.zip": {"status": 200, "text": "...", "repeat": N,
                          "length": Content-Length to claim,
                          "redirect": "address", "stall": seconds after
                          half the body}
      }
    }

"{base}" in any text stands for the server's own address. Every request is
logged to the --log file as one JSON line: method, target (the absolute form a
proxy gets is kept and flagged), the header block exactly as received and the
body as text.
"""

import argparse
import http.server
import json
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse


class RecordingReader:
    """Passes reads through and keeps the lines, so the header block is logged
    byte for byte."""

    def __init__(self, real):
        self.real = real
        self.lines = []

    def readline(self, *args):
        line = self.real.readline(*args)
        self.lines.append(line)
        return line

    def __getattr__(self, name):
        return getattr(self.real, name)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def parse_request(self):
        real = self.rfile
        recorder = RecordingReader(real)
        self.rfile = recorder
        try:
            return super().parse_request()
        finally:
            self.rfile = real
            self.raw_headers = b"".join(recorder.lines)

    def scenario(self):
        with open(self.server.scenario_path, encoding="utf-8") as file:
            text = file.read()
        return json.loads(text.replace("{base}", self.server.base))

    def record(self, body):
        entry = {
            "method": self.command,
            "target": self.path,
            "proxied": self.path.startswith("http://") or self.path.startswith("https://"),
            "headers": self.raw_headers.decode("latin-1"),
            "body": body.decode("latin-1"),
        }
        with self.server.log_lock, open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")

    def local_path(self):
        target = self.path
        if target.startswith("http://") or target.startswith("https://"):
            target = urllib.parse.urlsplit(target).path
        return target.split("?", 1)[0]

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length > 0 else b""
        self.record(body)
        if not self.local_path().endswith("/updates"):
            self.answer(404, b"")
            return
        form = urllib.parse.parse_qs(body.decode("utf-8", "replace"), keep_blank_values=True)
        key = form.get("app_key", [""])[0]
        queries = self.scenario().get("queries", {})
        case = queries.get(key, queries.get("*"))
        if case is None:
            self.answer(404, b"")
            return
        time.sleep(case.get("stall", 0))
        answer = case.get("body", "")
        text = answer if isinstance(answer, str) else json.dumps(answer)
        self.answer(case.get("status", 200), text.encode("utf-8"), [("Content-Type", "application/json")])

    def do_GET(self):
        self.record(b"")
        case = self.scenario().get("files", {}).get(self.local_path())
        if case is None:
            self.answer(404, b"not here")
            return
        if "redirect" in case:
            self.answer(case.get("status", 302), b"", [("Location", case["redirect"])])
            return
        body = (case.get("text", "") * case.get("repeat", 1)).encode("utf-8")
        self.send_response(case.get("status", 200))
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(case.get("length", len(body))))
        self.send_header("Connection", "close")
        self.end_headers()
        stall = case.get("stall", 0)
        if stall:
            half = len(body) // 2
            self.wfile.write(body[:half])
            self.wfile.flush()
            time.sleep(stall)
            body = body[half:]
        self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scenario", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    options = parser.parse_args()

    server = Server(("127.0.0.1", 0), Handler)
    scheme = "http"
    if options.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.cert, options.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    port = server.server_address[1]
    server.scenario_path = options.scenario
    server.log_path = options.log
    server.log_lock = threading.Lock()
    server.base = "%s://127.0.0.1:%d" % (scheme, port)
    open(options.log, "a").close()
    print(port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
