#!/usr/bin/env python3
"""Serves a folder of static files over HTTP (the web page in build/web/site).

    scripts/serve.py [--host ADDRESS] [--port N] [--idle-timeout SECONDS] [FOLDER]

The address defaults to 127.0.0.1 (this machine only) and the port to 8080;
port 0 picks a free one. The first line printed is the page's address.
It is the fallback of scripts/serve_site.py (Debian's nginx) where nginx
cannot be installed: Python's own server, not meant for more than a few
clients at a time. Ctrl-C stops the server. Only regular files below FOLDER
are served, reached through no link, and the root's index.html for "/"; any
other path, a folder, a link or a name starting with "." among them, is not
found (404), and a path holding a NUL is a bad request (400). A connection that sends nothing for --idle-timeout seconds
(default 10) is closed. Nothing is written anywhere.
"""
import argparse
import email.utils
import functools
import http.server
import os
import socket
import stat
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".html": "text/html; charset=utf-8",
        ".css": "text/css",
    }

    # Requests half sent, and kept-alive connections that stay quiet, end.
    timeout = 10

    def send_head(self):
        # Bytes that are not UTF-8 stand for themselves in file names.
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="surrogateescape")
        if "\0" in path:
            self.send_error(400, "A NUL in the path")
            return None
        root = os.path.realpath(self.directory)
        names = [n for n in path.split("/") if n not in ("", ".", "..")]
        if path.endswith("/") and names:  # a folder's name, never a file's
            self.send_error(404, "File not found")
            return None
        if any(n.startswith(".") for n in names):  # hidden names
            self.send_error(404, "File not found")
            return None
        joined = os.path.join(root, *(names or ["index.html"]))
        real = os.path.realpath(joined)
        if real != joined:  # a link, wherever it leads
            self.send_error(404, "File not found")
            return None
        # Only a regular file is opened: opening a named pipe would wait for a
        # writer. The open never waits, and what it opened is checked again.
        try:
            if not stat.S_ISREG(os.stat(real).st_mode):
                raise FileNotFoundError(real)
            fd = os.open(real, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
        except (OSError, ValueError):
            self.send_error(404, "File not found")
            return None
        f = os.fdopen(fd, "rb")
        try:
            st = os.fstat(fd)
            if not stat.S_ISREG(st.st_mode):
                raise FileNotFoundError(real)
            self.send_response(200)
            self.send_header("Content-type", self.guess_type(real))
            self.send_header("Content-Length", str(st.st_size))
            self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
            self.end_headers()
            return f
        except OSError:
            f.close()
            self.send_error(404, "File not found")
            return None
        except BaseException:
            f.close()
            raise

    def end_headers(self):
        # A rebuilt page is picked up at the next load.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("TL_SERVE_LOG"):
            super().log_message(format, *args)


def quiet_about_dropped_clients(server, request, client_address):
    """A client that goes away (a download dropped, a reload) is no error."""
    if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
        return
    http.server.ThreadingHTTPServer.handle_error(server, request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serve a folder of static files.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--idle-timeout", type=float, default=Handler.timeout)
    parser.add_argument("folder", nargs="?", default=".")
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error("--port takes 0 to 65535")
    if not args.idle_timeout > 0:
        parser.error("--idle-timeout takes a number of seconds above 0")
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve: {folder} has no index.html", file=sys.stderr)
        return 2
    handler = functools.partial(
        type("TimedHandler", (Handler,), {"timeout": args.idle_timeout}), directory=folder)
    # A queue of waiting connections that a page's burst of requests (or a
    # few hundred at once) does not overflow.
    server_class = type("Server", (http.server.ThreadingHTTPServer,), {
        "request_queue_size": 1024,
        "handle_error": quiet_about_dropped_clients,
    })
    if ":" in args.host:
        server_class = type("Server6", (server_class,), {"address_family": socket.AF_INET6})
    try:
        server = server_class((args.host, args.port), handler)
    except OSError as e:
        print(f"serve: cannot listen on {args.host}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"http://{shown}:{port}/", flush=True)
    print("serving the page; Ctrl-C stops", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
