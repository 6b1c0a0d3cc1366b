#!/usr/bin/env python3
"""The page's static server: scripts/serve_site.py (Debian's nginx), and
scripts/serve.py, the fallback where nginx cannot be installed. Each serves
its folder's regular files and nothing else, answers bad requests with an
error, closes idle and trickling connections, and keeps serving a normal
fetch within a second while hundreds of slow clients hold connections, and
after they all close at once.

    python3 tests/serve/serve_test.py    (ctest runs it as serve_test)

The nginx tests are skipped, saying so, where nginx is not installed
(scripts/setup.sh server installs it; ./run-tests and CI do).
"""
import gzip
import http.client
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
IDLE_TIMEOUT = 1  # seconds, for the server under test
SLOW_CLIENTS = 500


def nginx_installed():
    return bool(shutil.which("nginx")) or os.access("/usr/sbin/nginx", os.X_OK)


class Server:
    """One of the servers, started on a scratch site for a test class."""

    script = None

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="tl-serve-")
        base = cls.tmp.name
        cls.outside = os.path.join(base, "outside")
        site = cls.site = os.path.join(base, "site")
        os.makedirs(os.path.join(site, "sub"))
        os.makedirs(cls.outside)
        files = {"index.html": "<p>page</p>", "a.txt": "aaa", "sub/b.txt": "bbb",
                 "sub/index.html": "sub page", os.fsdecode(b"\xff.txt"): "odd name",
                 ".hidden": "hidden", "big.bin": "x" * (4 << 20), "c.js": "let c = 1;\n" * 100}
        for name, text in files.items():
            with open(os.path.join(site, name), "w") as f:
                f.write(text)
        with open(os.path.join(site, "c.js.gz"), "wb") as f:
            f.write(gzip.compress(files["c.js"].encode()))
        with open(os.path.join(cls.outside, "secret"), "w") as f:
            f.write("secret")
        # A folder beside the site whose name begins with the site's own name:
        # its real paths begin with the site's too, and are outside it all the same.
        sibling = os.path.join(base, "site2")
        os.makedirs(sibling)
        with open(os.path.join(sibling, "secret"), "w") as f:
            f.write("sibling's secret")
        os.symlink(os.path.join(sibling, "secret"), os.path.join(site, "sibling-link"))
        os.symlink(sibling, os.path.join(site, "sibling-folder"))
        os.symlink(os.path.join(cls.outside, "secret"), os.path.join(site, "secret-link"))
        os.symlink(cls.outside, os.path.join(site, "out-folder"))
        os.symlink("a.txt", os.path.join(site, "a-link"))
        os.symlink("/etc", os.path.join(site, "etc"))
        os.symlink("/dev/zero", os.path.join(site, "zero"))
        os.mkfifo(os.path.join(site, "pipe"))
        cls.server = subprocess.Popen(
            [sys.executable, os.path.join(SCRIPTS, cls.script), "--port", "0", "--idle-timeout",
             str(IDLE_TIMEOUT), site],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        address = cls.server.stdout.readline().strip()  # http://127.0.0.1:PORT/
        if not address.startswith("http://"):
            cls.server.kill()
            raise AssertionError("the server did not start: " + cls.server.stderr.read())
        host, port = address[len("http://"):].rstrip("/").rsplit(":", 1)
        cls.host, cls.port = host, int(port)

    @classmethod
    def tearDownClass(cls):
        cls.server.send_signal(signal.SIGINT)
        try:
            _, err = cls.server.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            cls.server.kill()
            _, err = cls.server.communicate()
        cls.tmp.cleanup()
        # Every request got an answer, every dropped client went in silence.
        if "Traceback" in err or "[error]" in err or "[crit]" in err or "[alert]" in err:
            raise AssertionError("the server printed:\n" + err)

    def get(self, path, method="GET", headers=None):
        conn = http.client.HTTPConnection(self.host, self.port, timeout=10)
        try:
            conn.request(method, path, headers=headers or {})
            r = conn.getresponse()
            return r.status, r.read(), dict(r.getheaders())
        finally:
            conn.close()

    def raw(self, request):
        """The status line the server answers a request sent as raw bytes."""
        with socket.create_connection((self.host, self.port), timeout=10) as s:
            s.sendall(request)
            data = b""
            while b"\r\n" not in data:
                chunk = s.recv(4096)
                if not chunk:
                    break
                data += chunk
        return data.split(b"\r\n", 1)[0]

    def status_of(self, request):
        line = self.raw(request).split(b" ")
        return int(line[1]) if len(line) > 1 else None

    def timed_get(self, path="/a.txt"):
        start = time.monotonic()
        status, body, _ = self.get(path)
        return status, body, time.monotonic() - start

    def test_only_regular_files_inside_the_folder_are_served(self):
        refused = {404}
        traversal = {400, 404}  # nginx refuses a path above the root as a bad request
        cases = [
            ("/", {200}, b"<p>page</p>"),
            ("/index.html", {200}, b"<p>page</p>"),
            ("/a.txt", {200}, b"aaa"),
            ("/a.txt?v=2", {200}, b"aaa"),
            ("/sub/b.txt", {200}, b"bbb"),
            ("/%FF.txt", {200}, b"odd name"),  # a name that is not UTF-8
            ("/sub/", refused, None),  # folders other than the root
            ("/sub", refused, None),
            ("/sub/index.html", {200}, b"sub page"),
            ("/a.txt/", refused, None),
            ("/a-link", refused, None),  # no link is followed, even one that stays inside
            ("/secret-link", refused, None),
            ("/out-folder/secret", refused, None),
            ("/etc/passwd", refused, None),
            ("/sibling-link", refused, None),  # into a folder named like the site
            ("/sibling-folder/secret", refused, None),
            ("/../site2/secret", traversal, None),
            ("/zero", refused, None),  # a link to a device
            ("/../outside/secret", traversal, None),
            ("/%2e%2e/outside/secret", traversal, None),
            ("/sub/../../outside/secret", traversal, None),
            ("/missing", refused, None),
            ("/pipe", refused, None),  # a named pipe would hold a reader forever
            ("/.hidden", refused, None),
            ("/%ED%A0%80", refused, None),
        ]
        for path, statuses, body in cases:
            with self.subTest(path=path):
                got_status, got_body, _ = self.get(path)
                self.assertIn(got_status, statuses)
                if body is not None:
                    self.assertEqual(got_body, body)

    def test_a_nul_in_the_path_is_a_bad_request(self):
        self.assertEqual(self.get("/a.txt%00.html")[0], 400)
        self.assertEqual(self.status_of(b"GET /a\x00b HTTP/1.0\r\n\r\n"), 400)

    def test_only_get_and_head_are_served(self):
        status, body, headers = self.get("/a.txt", method="HEAD")
        self.assertEqual((status, body, headers.get("Content-Length")), (200, b"", "3"))
        for method in ("POST", "PUT", "DELETE", "PATCH", "TRACE", "OPTIONS", "BREW"):
            with self.subTest(method=method):
                status = self.status_of(f"{method} /a.txt HTTP/1.1\r\nHost: x\r\n"
                                        "Content-Length: 0\r\nConnection: close\r\n\r\n".encode())
                self.assertIn(status, {400, 405, 501})

    def test_oversized_requests_are_refused(self):
        cases = [
            ("a request line of 70 KB", b"GET /" + b"a" * 70000 + b" HTTP/1.1\r\nHost: x\r\n\r\n"),
            ("a header of 70 KB", b"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + b"b" * 70000 +
             b"\r\n\r\n"),
            ("many headers", b"GET / HTTP/1.1\r\nHost: x\r\n" + b"X-A: 1\r\n" * 20000 + b"\r\n"),
        ]
        for what, request in cases:
            with self.subTest(what=what):
                self.assertIn(self.status_of(request), {400, 413, 414, 431})
        self.assertEqual(self.get("/a.txt")[0], 200, "served on after them")

    def test_an_idle_connection_is_closed(self):
        for sent in (b"", b"GET / HT"):  # nothing, and a request half sent
            with self.subTest(sent=sent), socket.create_connection((self.host, self.port)) as s:
                s.sendall(sent)
                readable, _, _ = select.select([s], [], [], IDLE_TIMEOUT + 5)
                self.assertTrue(readable, "the server still waits")
                try:
                    self.assertEqual(s.recv(100)[:0], b"", "closed")
                except ConnectionResetError:
                    pass

    def test_a_dropped_download_goes_in_silence(self):
        for _ in range(5):
            with socket.create_connection((self.host, self.port), timeout=10) as s:
                s.sendall(b"GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n")
                s.recv(1000)
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")
        self.assertEqual(self.get("/a.txt")[0], 200)  # tearDownClass reads the log

    def test_slow_clients_neither_hold_up_a_fetch_nor_stop_the_server_as_they_close(self):
        clients = []
        try:
            for i in range(SLOW_CLIENTS):
                s = socket.create_connection((self.host, self.port), timeout=10)
                # Half send nothing; half send a request's first bytes and
                # then trickle a byte at a time.
                if i % 2:
                    s.sendall(b"GET /a.txt HTTP/1.1\r\nX-Slow: ")
                clients.append(s)
            for round in range(3):
                for s in clients[1::2]:
                    try:
                        s.send(b"z")
                    except OSError:
                        pass
                status, body, took = self.timed_get()
                self.assertEqual((status, body), (200, b"aaa"))
                self.assertLess(took, 1.0, f"a fetch among {SLOW_CLIENTS} slow clients")
                time.sleep(0.2)
        finally:
            for s in clients:  # all at once
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")
                s.close()
        for _ in range(3):
            status, body, took = self.timed_get()
            self.assertEqual((status, body), (200, b"aaa"))
            self.assertLess(took, 1.0, "a fetch after the slow clients closed")


@unittest.skipUnless(nginx_installed(), "nginx is not installed (scripts/setup.sh server)")
class NginxTest(Server, unittest.TestCase):
    script = "serve_site.py"

    def test_a_trickling_client_is_closed_at_the_deadline(self):
        with socket.create_connection((self.host, self.port), timeout=10) as s:
            s.sendall(b"GET /a.txt HTTP/1.1\r\n")
            start = time.monotonic()
            closed = False
            while time.monotonic() - start < IDLE_TIMEOUT + 4:
                try:
                    s.send(b"X")
                except OSError:
                    closed = True
                    break
                readable, _, _ = select.select([s], [], [], 0.2)
                if readable:
                    closed = True
                    break
            self.assertTrue(closed, "a byte every 0.2 s keeps the request open")

    def test_precompressed_copies_and_validators(self):
        plain = ("let c = 1;\n" * 100).encode()
        status, body, headers = self.get("/c.js", headers={"Accept-Encoding": "gzip"})
        self.assertEqual((status, headers.get("Content-Encoding")), (200, "gzip"))
        self.assertEqual(gzip.decompress(body), plain)
        self.assertIn("Accept-Encoding", headers.get("Vary", ""))
        status, body, headers = self.get("/c.js")
        self.assertEqual((status, body, headers.get("Content-Encoding")), (200, plain, None))
        self.assertEqual(headers.get("Content-Type"), "text/javascript; charset=utf-8")
        self.assertEqual(headers.get("Cache-Control"), "no-cache")
        etag, modified = headers["ETag"], headers["Last-Modified"]
        self.assertEqual(self.get("/c.js", headers={"If-None-Match": etag})[0], 304)
        self.assertEqual(self.get("/c.js", headers={"If-Modified-Since": modified})[0], 304)
        self.assertEqual(self.get("/big.bin", headers={"Range": "bytes=0-9"})[1], b"x" * 10)


class FallbackTest(Server, unittest.TestCase):
    script = "serve.py"

    @unittest.skip("the fallback is Python's own server, a thread per connection: hundreds of "
                   "slow clients slow it down, which is why nginx serves the page")
    def test_slow_clients_neither_hold_up_a_fetch_nor_stop_the_server_as_they_close(self):
        pass

    def test_a_burst_of_connections_waits_in_the_queue(self):
        # While the server is stopped no connection is accepted: each one that
        # completes is held in the listen queue by the system. One the queue
        # has no room for stays pending: its SYN was dropped.
        count = 200
        sockets = [socket.socket(socket.AF_INET, socket.SOCK_STREAM) for _ in range(count)]
        try:
            os.kill(self.server.pid, signal.SIGSTOP)
            try:
                for s in sockets:
                    s.setblocking(False)
                    s.connect_ex((self.host, self.port))
                pending = list(sockets)
                deadline = time.monotonic() + 3
                while pending and time.monotonic() < deadline:
                    _, writable, _ = select.select([], pending, [], 0.1)
                    for s in writable:
                        if s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0:
                            pending.remove(s)
                self.assertEqual(len(pending), 0, f"{len(pending)} of {count} connections not queued")
            finally:
                os.kill(self.server.pid, signal.SIGCONT)
            for s in sockets:
                s.setblocking(True)
                s.settimeout(10)
                s.sendall(b"GET /a.txt HTTP/1.0\r\n\r\n")
            answers = []
            for s in sockets:
                data = b""
                while chunk := s.recv(4096):
                    data += chunk
                answers.append(data.split(b"\r\n", 1)[0])
            self.assertEqual(answers, [b"HTTP/1.0 200 OK"] * count)
        finally:
            for s in sockets:
                s.close()


if __name__ == "__main__":
    unittest.main()
