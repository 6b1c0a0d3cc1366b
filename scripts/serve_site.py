#!/usr/bin/env python3
"""Serves the web page's folder (build/web/site) with Debian's nginx.

    scripts/serve_site.py [--host ADDRESS] [--port N] [--idle-timeout SECONDS] FOLDER

The address defaults to 127.0.0.1 (this machine only) and the port to 8080;
port 0 picks a free one. The first line printed is the page's address, once
the server answers there. Ctrl-C stops it.

nginx runs as the user who starts this, in the foreground, with a
configuration written to a folder of its own in the temp folder (removed when
it stops):
  - the site folder only: regular files below FOLDER, and its index.html for
    "/"; a folder, a link (anywhere below FOLDER), a special file or a name
    starting with "." is not found (404), and so is anything else refused;
  - no listings; GET and HEAD only;
  - a deadline for a whole request's header and for each write, an idle
    connection closed after --idle-timeout seconds (default 10), and a bound
    on connections (WORKERS x CONNECTIONS below);
  - a file's precompressed copy (FILE.gz beside it) sent to a browser that
    takes gzip, with validators (ETag, Last-Modified) so that a page loaded
    again is told what changed;
  - no access log; the error log, on standard error, keeps only what stops
    the server or a worker (a request refused is no news: it is not logged).

Where nginx is not installed (scripts/setup.sh installs it), the folder is
served by scripts/serve.py, Python's own small server, which says so.
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WORKERS = 2
CONNECTIONS = 1024  # per worker: the bound on connections held at once

TYPES = {
    "text/html": "html htm",
    "text/css": "css",
    "text/javascript": "js mjs",
    "application/json": "json",
    "application/wasm": "wasm",
    "image/png": "png",
    "image/svg+xml": "svg",
    "image/webp": "webp",
    "font/woff2": "woff2",
    "text/plain": "txt",
    "application/gzip": "gz",
}


def find_nginx():
    found = shutil.which("nginx")
    if found:
        return found
    for candidate in ("/usr/sbin/nginx", "/usr/local/sbin/nginx"):
        if os.access(candidate, os.X_OK):
            return candidate
    return None


def listen_address(host, port):
    return f"[{host}]:{port}" if ":" in host else f"{host}:{port}"


def free_port(host):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    with socket.socket(family, socket.SOCK_STREAM) as s:
        s.bind((host, 0))
        return s.getsockname()[1]


def quoted(path):
    """A path as one nginx configuration word."""
    return '"' + path.replace("\\", "\\\\").replace('"', '\\"') + '"'


def configuration(folder, host, port, idle, run_dir):
    types = "\n".join(f"    {t} {exts};" for t, exts in TYPES.items())
    temp = "\n".join(
        f"  {name}_temp_path {quoted(os.path.join(run_dir, name))};"
        for name in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
    # nginx started by root would hand its workers to "nobody": they run as
    # the user who started it instead.
    user = ""
    if os.geteuid() == 0:
        import grp
        import pwd
        user = (f"user {pwd.getpwuid(os.getuid()).pw_name} "
                f"{grp.getgrgid(os.getgid()).gr_name};")
    return f"""# Written by scripts/serve_site.py for one run; removed when it stops.
{user}
daemon off;
worker_processes {WORKERS};
worker_rlimit_nofile {CONNECTIONS * 2 + 64};
pid {quoted(os.path.join(run_dir, "nginx.pid"))};
error_log stderr alert;
events {{
  worker_connections {CONNECTIONS};
}}
http {{
  types {{
{types}
  }}
  default_type application/octet-stream;
  charset utf-8;
  charset_types text/css text/javascript application/json text/plain image/svg+xml;
{temp}
  access_log off;
  log_not_found off;
  server_tokens off;
  # Files go out with sendfile, each part as soon as it is there: with
  # tcp_nopush (TCP_CORK) the last part of a large file (the program's
  # module) was held back for up to 40 ms in about half the page's loads.
  sendfile on;
  tcp_nopush off;
  tcp_nodelay on;

  # A whole request's header must come within the deadline (a client
  # trickling a byte at a time is closed), each write must go through within
  # it, and an idle connection closes after it.
  client_header_timeout {idle}s;
  client_body_timeout {idle}s;
  send_timeout {idle}s;
  keepalive_timeout {idle}s;
  keepalive_requests 1000;
  reset_timedout_connection on;
  client_header_buffer_size 1k;
  large_client_header_buffers 4 8k;
  client_max_body_size 1k;

  server {{
    listen {listen_address(host, port)};
    root {quoted(folder)};
    autoindex off;
    # No link is followed below the site folder, wherever it leads.
    disable_symlinks on from={quoted(folder)};
    gzip off;
    gzip_static on;
    gzip_vary on;
    etag on;
    if_modified_since exact;
    # A page rebuilt is picked up at the next load: the browser asks again
    # each time and is told whether it changed.
    add_header Cache-Control no-cache always;
    error_page 403 =404 @refused;

    location = / {{
      try_files /index.html =404;
    }}
    # Files only: a folder's name (with or without its slash) is not found.
    location / {{
      try_files $uri =404;
    }}
    location ~ /\\. {{
      return 404;
    }}
    location @refused {{
      return 404;
    }}
  }}
}}
"""


def stop_with_parent():
    """In the child before nginx starts: should this launcher die without
    stopping it (killed outright), the system stops nginx too (Linux)."""
    try:
        import ctypes
        PR_SET_PDEATHSIG = 1
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except (OSError, AttributeError):
        pass


def main():
    parser = argparse.ArgumentParser(description="Serve the web page's folder with nginx.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--idle-timeout", type=int, default=10)
    parser.add_argument("folder", nargs="?", default=".")
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error("--port takes 0 to 65535")
    if not args.idle_timeout > 0:
        parser.error("--idle-timeout takes a whole number of seconds above 0")
    folder = os.path.realpath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve: {folder} has no index.html", file=sys.stderr)
        return 2
    nginx = find_nginx()
    if nginx is None:
        print("serve: nginx is not installed (scripts/setup.sh web installs Debian's); serving "
              "with scripts/serve.py, Python's own small server, instead", file=sys.stderr,
              flush=True)
        os.execv(sys.executable, [sys.executable, os.path.join(HERE, "serve.py"),
                                  "--host", args.host, "--port", str(args.port),
                                  "--idle-timeout", str(args.idle_timeout), folder])
    for bad in ('"', "\n", "\0", "$", "{", "}", ";"):
        if bad in folder:
            print(f"serve: {folder}: a folder name nginx cannot be given", file=sys.stderr)
            return 2
    try:
        port = args.port or free_port(args.host)
    except OSError as e:
        print(f"serve: cannot listen on {args.host}: {e.strerror}", file=sys.stderr)
        return 1
    run_dir = tempfile.mkdtemp(prefix="tl-nginx-")
    try:
        conf = os.path.join(run_dir, "nginx.conf")
        with open(conf, "w") as f:
            f.write(configuration(folder, args.host, port, args.idle_timeout, run_dir))
        server = subprocess.Popen([nginx, "-e", "stderr", "-p", run_dir, "-c", conf],
                                  stdin=subprocess.DEVNULL, preexec_fn=stop_with_parent)
        stop = lambda *_: server.terminate()  # nginx's fast shutdown
        signal.signal(signal.SIGINT, stop)
        signal.signal(signal.SIGTERM, stop)
        family = socket.AF_INET6 if ":" in args.host else socket.AF_INET
        deadline = time.monotonic() + 10
        while True:
            if server.poll() is not None:
                print(f"serve: nginx stopped (status {server.returncode}); its message is above",
                      file=sys.stderr)
                return 1
            try:
                with socket.socket(family, socket.SOCK_STREAM) as s:
                    s.settimeout(1)
                    s.connect((args.host, port))
                break
            except OSError:
                if time.monotonic() > deadline:
                    server.terminate()
                    print(f"serve: nginx does not answer on {args.host}:{port}", file=sys.stderr)
                    return 1
                time.sleep(0.05)
        shown = f"[{args.host}]" if ":" in args.host else args.host
        print(f"http://{shown}:{port}/", flush=True)
        print("serving the page with nginx; Ctrl-C stops", file=sys.stderr, flush=True)
        server.wait()
        return 0
    finally:
        shutil.rmtree(run_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
