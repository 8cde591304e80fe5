"""Loopback servers for the tests. Prints their ports, and ends when its standard input does.

    servers.py https FOLDER   trusted, plain HTTP, unknown signer, another host's certificate
    servers.py ftp FOLDER     pyftpdlib, and a port that never answers

The web servers give the files of FOLDER. The first part of a path says how: /whole/NAME, /cut/NAME and so on.
The certificates to trust are left in FOLDER/trusted.pem.
"""

import http.server
import logging
import os
import pathlib
import socket
import ssl
import subprocess
import sys
import threading
import urllib.parse

LOOPBACK = "127.0.0.1"


class Web(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        _, manner, name = urllib.parse.unquote(self.path).split("/", 2)
        self.close_connection = True
        if manner == "redirect":
            return self.answer(302, {"Location": name, "Content-Length": 0})
        if not os.path.isfile(name):
            return self.answer(404, {"Content-Length": 7}, b"missing")

        body = pathlib.Path(name).read_bytes()
        half = body[: len(body) // 2]
        sized, chunked = {"Content-Length": len(body)}, {"Transfer-Encoding": "chunked"}
        self.answer(*{
            "whole": (200, sized, body),
            "cut": (200, sized, half),
            "stalled": (200, sized, half),
            "chunked": (200, chunked, b"%x\r\n%s\r\n0\r\n\r\n" % (len(body), body)),
            "cut-chunked": (200, chunked, b"%x\r\n%s\r\n" % (len(half), half)),
            "unsized": (200, {}, half),
            "partial": (206, {"Content-Length": len(half)}, half),
        }[manner])
        if manner == "stalled":
            self.rfile.read()
        elif manner == "unsized":
            self.connection.unwrap()  # an orderly end of TLS, which gives no hint of the cut

    def answer(self, status, headers, body=b""):
        self.send_response(status)
        for header in headers.items():
            self.send_header(*header)
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *_):
        pass


def certificate(name, holder):
    subprocess.run(
        f"openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN={name} "
        f"-addext subjectAltName={holder} -keyout {name}.key -out {name}.pem".split(),
        check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(f"{name}.pem", f"{name}.key")
    return context


def in_background(server, listener):
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return listener.getsockname()[1]


def web(tls):
    server = http.server.ThreadingHTTPServer((LOOPBACK, 0), Web)
    server.handle_error = lambda *_: None
    if tls:
        server.socket = tls.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    return in_background(server, server.socket)


def https():
    ours, stranger = certificate("ours", f"IP:{LOOPBACK}"), certificate("stranger", f"IP:{LOOPBACK}")
    elsewhere = certificate("elsewhere", "DNS:elsewhere.invalid")
    trusted = (pathlib.Path(name).read_text() for name in ("ours.pem", "elsewhere.pem"))
    pathlib.Path("trusted.pem").write_text("".join(trusted))
    return [web(tls) for tls in (ours, None, stranger, elsewhere)]


def ftp():
    from pyftpdlib import authorizers, handlers, servers

    logging.basicConfig(level=logging.ERROR)
    handler = handlers.FTPHandler
    handler.auth_failed_timeout = 0.001
    handler.authorizer = authorizers.DummyAuthorizer()
    handler.authorizer.add_user("meters;north", "p@ss:w/rd %41", ".")
    server = servers.FTPServer((LOOPBACK, 0), handler)
    ftp.mute = socket.create_server((LOOPBACK, 0))
    return [in_background(server, server.socket), ftp.mute.getsockname()[1]]


os.chdir(sys.argv[2])
print(*{"https": https, "ftp": ftp}[sys.argv[1]](), flush=True)
sys.stdin.read()
os._exit(0)
