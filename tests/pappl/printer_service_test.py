#!/usr/bin/env python3
"""The printer application as a system service.

Runs as root (as CI does; exits 77, skipped, otherwise), since it checks what an unprivileged
user may do: the server runs as root, and `nobody` (by setpriv) may print but not pause,
create or delete printers, over TCP or the domain socket. Also: sub-commands report "cannot
connect" and start no server when none runs, list what the server holds, the domain socket is
not world-writable and is removed at exit, a printer nothing answers for is 'offline', and
ipptool's ipp-everywhere.test passes with its
sample documents beside it (the pass, skip and fail counts are printed).
"""
import argparse
import os
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import time

from app_harness import Failure, check, free_port, port_open, wait_until

TIMEOUT = 60
SKIPPED = 77


def socket_answers(path):
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.connect(path)
            return True
    except OSError:
        return False


OPERATION = """  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri %s $uri
  ATTR name requesting-user-name $user"""


def ipp_request(ipptool, uri, workdir, name, body, user=None):
    """One ipptool request; returns (status-code, output)."""
    path = os.path.join(workdir, name + ".test")
    with open(path, "w") as f:
        f.write("{\n%s\n}\n" % body)
    os.chmod(path, 0o644)
    command = [ipptool, "-tv", "-T", "20", uri, path]
    if user:
        command = ["setpriv", "--reuid=" + user, "--regid=nogroup", "--clear-groups"] + command
    done = subprocess.run(command, capture_output=True, timeout=TIMEOUT, text=True)
    found = re.search(r"status-code = ([a-z-]+)", done.stdout)
    return (found.group(1) if found else "no-response"), done.stdout


def printer_state(ipptool, uri, workdir):
    status, out = ipp_request(ipptool, uri, workdir, "state", """  OPERATION Get-Printer-Attributes
%s
  ATTR keyword requested-attributes printer-state""" % (OPERATION % "printer-uri"))
    found = re.search(r"printer-state \(enum\) = (\w+)", out)
    return found.group(1) if found else status


def main():
    parser = argparse.ArgumentParser()
    for option in ("--app", "--ipptool", "--driver", "--samples", "--test-dir"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    if os.getuid() != 0 or shutil.which("setpriv") is None:
        print("the service test runs as root with setpriv (as CI does): skipped")
        return SKIPPED

    workdir = tempfile.mkdtemp(prefix="qdservice.")
    os.chmod(workdir, 0o755)
    server = None
    log = os.path.join(workdir, "server.log")
    try:
        env = dict(os.environ, TMPDIR=workdir, HOME=workdir, QD5293_DRIVER_DIR=args.driver)
        env.pop("QD5293_HOME", None)
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        env["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"),
                                                      "suppressions=" + suppressions,
                                                      "fast_unwind_on_malloc=0"]))
        name = "qd5293-printer-app-%d" % os.getpid()
        app = os.path.join(workdir, name)
        os.symlink(os.path.abspath(args.app), app)
        socket_path = "/run/%s.sock" % name

        def run_app(*words, user=None):
            command = [app] + list(words)
            if user:
                command = ["setpriv", "--reuid=" + user, "--regid=nogroup", "--clear-groups"] + command
            return subprocess.run(command, env=env, capture_output=True, timeout=TIMEOUT, text=True)

        # Without a server: a clear error, and no server started on the side.
        port = free_port()
        for words in (["printers"], ["status"], ["printers", "-u", "ipp://127.0.0.1:%d/ipp/system" % port]):
            done = run_app(*words)
            check(done.returncode != 0 and "cannot connect" in done.stderr and done.stdout == "",
                  "%s without a server: exit %d, out '%s', err '%s'" % (words, done.returncode, done.stdout, done.stderr))
        # (A socket file may be left from a killed server that had this process id.)
        check(not socket_answers(socket_path) and not port_open(port), "a sub-command started a server")

        out = os.path.join(workdir, "out")
        os.mkdir(out)
        server = subprocess.Popen(
            [app, "server", "-o", "state-directory=" + os.path.join(workdir, "state"),
             "-o", "file-device-directory=" + out, "-o", "server-port=%d" % port,
             "-o", "log-file=" + log, "-o", "log-level=info"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        started = time.monotonic()
        wait_until("the server", lambda: (port_open(port) and socket_answers(socket_path)) or server.poll() is not None,
                   timeout=TIMEOUT)
        if server.poll() is not None:
            raise Failure("the server did not start: %s" % server.stderr.read().decode())
        mode = os.stat(socket_path).st_mode
        check(stat.S_ISSOCK(mode) and mode & 0o002 == 0, "the socket is world-writable: %o" % mode)
        check(run_app("server", "-o", "server-port=%d" % free_port()).returncode != 0,
              "a second server took the socket")

        # The sub-commands list what the server holds.
        printers = ["one", "two", "three"]
        for p in printers:
            os.mkdir(os.path.join(out, p))
            done = run_app("add", "-d", p, "-m", "qd5293", "-v", "file://" + os.path.join(out, p))
            check(done.returncode == 0, "add %s: %s" % (p, done.stderr))
        listed = run_app("printers")
        check(listed.returncode == 0 and sorted(listed.stdout.split()) == sorted(printers),
              "printers listed '%s'" % listed.stdout)
        check("idle" in run_app("status").stdout.lower() or run_app("status").returncode == 0, "status")
        check(run_app("devices").returncode == 0, "devices failed")

        system_uri = "ipp://localhost:%d/ipp/system" % port
        printer_uri = "ipp://localhost:%d/ipp/print/one" % port
        # nobody prints, but administers nothing: over TCP PAPPL asks for a login, the
        # socket does not let it in.
        document = os.path.join(workdir, "document-a4.pdf")
        subprocess.run([args.samples, workdir, "document-a4.pdf"], check=True, timeout=TIMEOUT)
        os.chmod(document, 0o644)
        status, _ = ipp_request(args.ipptool, printer_uri, workdir, "print", """  OPERATION Print-Job
%s
  ATTR mimeMediaType document-format application/pdf
  FILE "%s"
  STATUS successful-ok""" % (OPERATION % "printer-uri", document), user="nobody")
        check(status == "successful-ok", "nobody cannot print: %s" % status)
        refused = ("client-error-not-authenticated", "client-error-forbidden", "client-error-not-authorized")
        admin_requests = {
            "Pause-Printer": (printer_uri, """  OPERATION Pause-Printer
%s""" % (OPERATION % "printer-uri")),
            "Create-Printer": (system_uri, """  OPERATION Create-Printer
%s
  ATTR uri system-uri $uri
  GROUP printer-attributes-tag
  ATTR name printer-name intruder
  ATTR keyword smi55357-driver qd5293
  ATTR uri smi55357-device-uri socket://127.0.0.1:9100""" % (OPERATION % "system-uri")),
            "Delete-Printer": (system_uri, """  OPERATION Delete-Printer
%s
  ATTR uri system-uri $uri
  ATTR integer printer-id 1""" % (OPERATION % "system-uri")),
        }
        for operation, (uri, body) in admin_requests.items():
            status, output = ipp_request(args.ipptool, uri, workdir, operation, body, user="nobody")
            check(status in refused, "nobody's %s: %s\n%s" % (operation, status, output))
        for words in (["add", "-d", "intruder", "-m", "qd5293", "-v", "socket://127.0.0.1:9100"],
                      ["delete", "-d", "one"], ["pause", "-d", "one"]):
            done = run_app(*words, user="nobody")
            check(done.returncode != 0, "nobody's %s succeeded" % words[0])
        check(printer_state(args.ipptool, printer_uri, workdir) != "stopped", "nobody paused the printer")
        listed = run_app("printers").stdout.split()
        check(sorted(listed) == sorted(printers), "nobody changed the printers: %s" % listed)
        # root, on the same loopback interface, administers without a login.
        status, _ = ipp_request(args.ipptool, printer_uri, workdir, "pause-root", admin_requests["Pause-Printer"][1])
        check(status == "successful-ok", "root cannot pause: %s" % status)
        wait_until("the paused printer", lambda: printer_state(args.ipptool, printer_uri, workdir) == "stopped",
                   timeout=TIMEOUT)
        check(run_app("resume", "-d", "one").returncode == 0, "resume failed")

        # A printer nothing answers for is offline.
        dead_port = free_port()
        check(run_app("add", "-d", "unreachable", "-m", "qd5293", "-v",
                      "socket://127.0.0.1:%d" % dead_port).returncode == 0, "add unreachable")

        def reasons():
            _, out = ipp_request(args.ipptool, "ipp://localhost:%d/ipp/print/unreachable" % port, workdir,
                                 "reasons", """  OPERATION Get-Printer-Attributes
%s
  ATTR keyword requested-attributes printer-state-reasons""" % (OPERATION % "printer-uri"))
            return "offline" in out
        wait_until("the unreachable printer's 'offline'", reasons, timeout=10)
        check(run_app("delete", "-d", "unreachable").returncode == 0, "delete unreachable")

        # ipp-everywhere.test with its sample documents beside it.
        suite = os.path.join(workdir, "ipptool")
        os.mkdir(suite)
        for test in ("ipp-everywhere.test", "ipp-2.0.test", "ipp-1.1.test"):
            shutil.copy(os.path.join(args.test_dir, test), suite)
        with open(os.path.join(suite, "ipp-everywhere.test")) as f:
            rasters = sorted(set(re.findall(r"FILE (pwg-raster-samples\S+)", f.read())))
        subprocess.run([args.samples, suite, "document-a4.pdf", "document-letter.pdf"] + rasters,
                       check=True, timeout=TIMEOUT)
        # printer-up-time counts whole seconds and must be above zero.
        time.sleep(max(0.0, 1.1 - (time.monotonic() - started)))
        done = subprocess.run([args.ipptool, "-t", "-T", "30", "-f", "document-a4.pdf",
                               "ipp://localhost:%d/ipp/print/two" % port, "ipp-everywhere.test"],
                              cwd=suite, capture_output=True, text=True, timeout=240)
        results = re.findall(r"\[(PASS|FAIL|SKIP)\]", done.stdout)
        counts = {k: results.count(k) for k in ("PASS", "SKIP", "FAIL")}
        print("ipp-everywhere.test: %(PASS)d passed, %(SKIP)d skipped, %(FAIL)d failed" % counts)
        lines = done.stdout.splitlines()
        failed = []
        for i, line in enumerate(lines):
            if "[FAIL]" in line:
                failed += lines[i:i + 6]
        check(done.returncode == 0 and counts["FAIL"] == 0 and counts["PASS"] > 0,
              "ipp-everywhere.test failed (exit %d):\n%s\n%s" % (done.returncode, "\n".join(failed[:40]), done.stderr[-2000:]))

        # Shut down once the queued jobs are done; the socket goes with the server.
        def idle():
            jobs = run_app("jobs", "-d", "two").stdout
            return not re.search(r"\b(pending|processing|held)\b", jobs)
        wait_until("the queued jobs", idle, timeout=120)
        server.terminate()
        check(server.wait(timeout=TIMEOUT) == 0, "the server did not shut down cleanly")
        server = None
        check(not os.path.exists(socket_path), "the socket was left behind")
        return 0
    except (Failure, subprocess.SubprocessError, OSError) as e:
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                sys.stderr.write("".join(f.readlines()[-40:]))
        if server is not None and server.poll() is not None:
            print("the server ended with %d: %s" % (server.returncode, server.stderr.read().decode()[-2000:]),
                  file=sys.stderr)
        print("FAIL: %s: %s" % (type(e).__name__, e), file=sys.stderr)
        return 1
    finally:
        if server is not None and server.poll() is None:
            server.kill()
            server.wait()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
