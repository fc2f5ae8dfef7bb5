"""What the printer application's end-to-end tests share: a server of qd5293-printer-app on a
free loopback port with a private state directory, its sub-commands, IPP requests through
ipptool and the decoder's report of the printer data. Each run has its own port, state
directory, temporary directory and control socket name, so tests run in parallel.
"""
import itertools
import json
import os
import plistlib
import shutil
import socket
import subprocess
import sys
import tempfile
import struct
import time
import zlib

TIMEOUT = 40  # seconds for the whole wait of one step
_REQUEST_FILES = itertools.count(1)  # request files of every client thread


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(what, predicate, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.02)
    raise Failure("timed out waiting for " + what)


def port_open(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return True
    except OSError:
        return False


def run_json(command):
    done = subprocess.run(command, capture_output=True, timeout=TIMEOUT)
    check(done.returncode == 0, "%s failed: %s" % (command[0:2], done.stderr.decode()[:800]))
    return json.loads(done.stdout)


def decode(qd5293, path, workdir, pictures="image"):
    """The decoder's report of one printer data file, with pictures of the page images alone
    or of the whole sheets in WORKDIR/NAME.pages; it must decode as complete."""
    report = run_json([qd5293, "decode", "--json"] + (["--image-only"] if pictures == "image" else []) +
                      ["-o", os.path.join(workdir, os.path.basename(path) + ".pages"), path])
    check(report["complete"] and report["error"] is None,
          "%s does not decode: %s" % (path, report["error"]))
    return report


def ink_box(png_path):
    """The bounding box (left, top, right, bottom; right and bottom exclusive) of what is not
    white on a page picture of the decoder: 8-bit RGB, rows unfiltered."""
    with open(png_path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % png_path)
    at, idat, width, height = 8, [], 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            check(depth == 8 and colour == 2, "%s: not 8-bit RGB" % png_path)
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    pixels = zlib.decompress(b"".join(idat))
    stride = 1 + 3 * width
    left, top, right, bottom = width, None, 0, None
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        check(row[0] == 0, "%s: a filtered row" % png_path)
        row = row[1:]
        ink = len(row) - len(row.lstrip(b"\xff"))
        if ink == len(row):
            continue
        top = y if top is None else top
        bottom = y + 1
        left = min(left, ink // 3)
        right = max(right, (len(row.rstrip(b"\xff")) + 2) // 3)
    check(top is not None, "%s: a blank page" % png_path)
    return left, top, right, bottom


class Ipp:
    def __init__(self, ipptool, uri, workdir):
        self.ipptool = ipptool
        self.uri = uri
        self.workdir = workdir
        self.count = 0

    def run(self, body, expect_success=True):
        """Runs one request (ipptool test body) and returns its response groups. A query
        whose response never comes is asked again once: PAPPL 1.3 can stall a response that
        it builds while it saves its state (both walk the job's attributes)."""
        query = "OPERATION Get-" in body
        for attempt in range(2 if query else 1):
            test = self.request(body)
            lost = "Unable to read response" in " ".join(test.get("Errors", []))
            if not (query and lost):
                break
        if expect_success:
            # PAPPL 1.3 repeats some attributes of the jobs it reloads after a restart.
            errors = [e for e in test.get("Errors", []) if not e.startswith('Duplicate "job-')]
            check(str(test.get("StatusCode", "")).startswith("successful-ok") and not errors,
                  "IPP request failed: %s %s\n%s" % (test.get("StatusCode"), errors, body))
        groups = {}
        for group in test.get("ResponseAttributes", []):
            groups.update(group)
        return groups

    def request(self, body):
        self.count += 1
        path = os.path.join(self.workdir, "request-%d.test" % next(_REQUEST_FILES))
        with open(path, "w") as f:
            f.write("{\n" + body + "\n}\n")
        done = subprocess.run([self.ipptool, "-X", "-T", "10", self.uri, path],
                              capture_output=True, timeout=TIMEOUT)
        try:
            report = plistlib.loads(done.stdout)
        except Exception:
            raise Failure("ipptool gave no report: %s %s" % (done.stdout[:500], done.stderr[:500]))
        return report["Tests"][0]


OPERATION = """  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name qdtest"""


def printer_attributes(ipp):
    return ipp.run("""  OPERATION Get-Printer-Attributes
%s
  ATTR keyword requested-attributes all,media-col-database
  STATUS successful-ok""" % OPERATION)


def print_job(ipp, path, job_name, document_format, attributes):
    body = """  OPERATION Print-Job
%s
  ATTR name job-name %s
  ATTR mimeMediaType document-format %s
  GROUP job-attributes-tag
%s
  FILE "%s"
  STATUS successful-ok""" % (OPERATION, job_name, document_format, attributes, path)
    return ipp.run(body)["job-id"]


def job_attributes(ipp, job_id):
    return ipp.run("""  OPERATION Get-Job-Attributes
%s
  ATTR integer job-id %d
  STATUS successful-ok""" % (OPERATION, job_id))


def cancel_job(ipp, job_id):
    return ipp.run("""  OPERATION Cancel-Job
%s
  ATTR integer job-id %d""" % (OPERATION, job_id), expect_success=False)


FINISHED = ("completed", "canceled", "aborted", 7, 8, 9)


def wait_for_job(ipp, job_id):
    def finished():
        attrs = job_attributes(ipp, job_id)
        return attrs if attrs["job-state"] in FINISHED else None
    return wait_until("job %d" % job_id, finished)


class Server:
    """One qd5293-printer-app server; start() may be called again after stop()."""

    def __init__(self, app, driver, workdir):
        self.workdir = workdir
        self.log = os.path.join(workdir, "server.log")
        self.out = os.path.join(workdir, "out")
        os.makedirs(self.out, exist_ok=True)
        self.env = dict(os.environ, TMPDIR=workdir, HOME=workdir, QD5293_DRIVER_DIR=driver)
        self.env.pop("QD5293_HOME", None)
        # Under LeakSanitizer: what PAPPL itself leaks is not ours to report.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        self.env["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"),
                                                           "suppressions=" + suppressions]))
        # PAPPL names its control socket after the program (in /run as root): a name of this
        # run's own keeps parallel runs apart.
        self.app = os.path.join(workdir, "qd5293-printer-app-%d" % os.getpid())
        os.symlink(os.path.abspath(app), self.app)
        self.port = free_port()
        self.process = None

    def start(self):
        # Standard error to a file: a pipe nobody reads would stop the server once full.
        self.stderr = open(os.path.join(self.workdir, "server.stderr"), "ab")
        self.process = subprocess.Popen(
            [self.app, "server", "-o", "state-directory=" + os.path.join(self.workdir, "state"),
             "-o", "file-device-directory=" + self.out,
             "-o", "server-port=%d" % self.port, "-o", "log-file=" + self.log,
             "-o", "log-level=debug"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self.stderr)
        # Sub-commands talk to the server through its control socket, and start a server of
        # their own when it is not there yet.
        name = os.path.basename(self.app)
        control = ("/run/%s.sock" % name if os.getuid() == 0 else
                   os.path.join(self.workdir, "%s%d.sock" % (name, os.getuid())))
        wait_until("the server on port %d" % self.port,
                   lambda: (port_open(self.port) and os.path.exists(control)) or
                   self.process.poll() is not None)
        if self.process.poll() is not None:
            raise Failure("the server did not start: %s" % self.errors())

    def command(self, *words, expect_success=True):
        done = subprocess.run([self.app] + list(words), env=self.env, capture_output=True,
                              timeout=TIMEOUT)
        if expect_success:
            check(done.returncode == 0, "%s failed: %s" % (" ".join(words), done.stderr.decode()))
        return done

    def ipp(self, ipptool, printer):
        return Ipp(ipptool, "ipp://localhost:%d/ipp/print/%s" % (self.port, printer), self.workdir)

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def stop(self, timeout=TIMEOUT):
        """A termination request; returns the exit status and the seconds it took."""
        started = time.monotonic()
        self.process.terminate()
        status = self.process.wait(timeout=timeout)
        self.process = None
        return status, time.monotonic() - started

    def rss_kib(self):
        with open("/proc/%d/status" % self.process.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise Failure("no VmRSS for the server")

    def kill(self):
        if self.alive():
            self.process.kill()
            self.process.wait()
        self.process = None

    def errors(self):
        with open(os.path.join(self.workdir, "server.stderr"), errors="replace") as f:
            return f.read()[-3000:]

    def log_tail(self, count=60):
        if not os.path.exists(self.log):
            return ""
        with open(self.log, errors="replace") as f:
            lines = [l for l in f if "response:" not in l and "request:" not in l]
        return "".join(lines[-count:]) + self.errors()


def run_test(body, samples):
    """Runs body(workdir) in a fresh temporary directory holding the sample documents; prints
    what failed (with the end of the server's log) and gives the exit status."""
    workdir = tempfile.mkdtemp(prefix="qdpappl.")
    servers = []
    try:
        subprocess.run([samples, workdir], check=True, timeout=TIMEOUT)
        body(workdir, servers)
        return 0
    except (Failure, subprocess.SubprocessError, OSError, KeyError) as e:
        print("FAIL: %s: %s" % (type(e).__name__, e), file=sys.stderr)
        for server in servers:
            sys.stderr.write(server.log_tail())
        return 1
    finally:
        for server in servers:
            server.kill()
        shutil.rmtree(workdir, ignore_errors=True)
