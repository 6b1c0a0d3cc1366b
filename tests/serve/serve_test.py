#!/usr/bin/env python3
"""scripts/serve.py serves its folder's files and nothing else, answers every
request (no traceback), closes idle connections and queues a burst of them.

    python3 tests/serve/serve_test.py    (ctest runs it as serve_test)
"""
import http.client
import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "serve.py")
IDLE_TIMEOUT = 1  # seconds, for the server under test


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="tl-serve-")
        base = cls.tmp.name
        cls.outside = os.path.join(base, "outside")
        site = cls.site = os.path.join(base, "site")
        os.makedirs(os.path.join(site, "sub"))
        os.makedirs(cls.outside)
        files = {"index.html": "<p>page</p>", "a.txt": "aaa", "sub/b.txt": "bbb",
                 "sub/index.html": "sub page", os.fsdecode(b"\xff.txt"): "odd name"}
        for name, text in files.items():
            with open(os.path.join(site, name), "w") as f:
                f.write(text)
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
        os.mkfifo(os.path.join(site, "pipe"))
        cls.server = subprocess.Popen(
            [sys.executable, SERVE, "--port", "0", "--idle-timeout", str(IDLE_TIMEOUT), site],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        address = cls.server.stdout.readline().strip()  # http://127.0.0.1:PORT/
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
        # Every request got an answer: the server printed no traceback.
        if "Traceback" in err:
            raise AssertionError("the server printed a traceback:\n" + err)

    def get(self, path):
        conn = http.client.HTTPConnection(self.host, self.port, timeout=10)
        try:
            conn.request("GET", path)
            r = conn.getresponse()
            return r.status, r.read()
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

    def test_only_regular_files_inside_the_folder_are_served(self):
        cases = [
            ("/", 200, b"<p>page</p>"),
            ("/index.html", 200, b"<p>page</p>"),
            ("/a.txt", 200, b"aaa"),
            ("/a.txt?v=2", 200, b"aaa"),
            ("/sub/b.txt", 200, b"bbb"),
            ("/a-link", 200, b"aaa"),  # a link that stays inside
            ("/%FF.txt", 200, b"odd name"),  # a name that is not UTF-8
            ("/sub/", 404, None),  # folders other than the root
            ("/sub", 404, None),
            ("/sub/index.html", 200, b"sub page"),
            ("/a.txt/", 404, None),
            ("/secret-link", 404, None),  # links whose real path is outside
            ("/out-folder/secret", 404, None),
            ("/etc/passwd", 404, None),
            ("/sibling-link", 404, None),  # into a folder named like the site
            ("/sibling-folder/secret", 404, None),
            ("/../site2/secret", 404, None),
            ("/../outside/secret", 404, None),
            ("/%2e%2e/outside/secret", 404, None),
            ("/missing", 404, None),
            ("/pipe", 404, None),  # a named pipe would hold the thread forever
            ("/%ED%A0%80", 404, None),
        ]
        for path, status, body in cases:
            with self.subTest(path=path):
                got_status, got_body = self.get(path)
                self.assertEqual(got_status, status)
                if body is not None:
                    self.assertEqual(got_body, body)

    def test_a_nul_in_the_path_is_a_bad_request(self):
        self.assertEqual(self.get("/a.txt%00.html")[0], 400)
        self.assertEqual(self.raw(b"GET /a\x00b HTTP/1.0\r\n\r\n"), b"HTTP/1.0 400 A NUL in the path")

    def test_an_idle_connection_is_closed(self):
        for sent in (b"", b"GET / HT"):  # nothing, and a request half sent
            with self.subTest(sent=sent), socket.create_connection((self.host, self.port)) as s:
                s.sendall(sent)
                readable, _, _ = select.select([s], [], [], IDLE_TIMEOUT + 5)
                self.assertTrue(readable, "the server still waits")
                self.assertEqual(s.recv(100), b"", "closed without an answer")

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
