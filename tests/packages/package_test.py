#!/usr/bin/env python3
"""The Debian packages as a user gets them: installed with apt-get, used, purged.

Usage: package_test.py PACKAGE_DIR    (as root; PACKAGE_DIR holds the .deb files)

Installs every package of PACKAGE_DIR with `apt-get install`, then
- runs `qd5293 --help`, finds every installed program's manual page with `man -w` and the
  bash completion of qd5293, and prints the test page with `qd5293 print`;
- starts a private cupsd (its own configuration and socket, the system's CUPS programs and
  filters, where the package put rastertoqd5293), finds the PPD with `lpinfo -m`, makes a
  queue with `lpadmin -m`, prints a PDF to a file device and decodes the printer data with
  the installed `qd5293 decode`;
- starts the installed printer application with the command line of its installed systemd
  unit, as the unit does (state in /var/lib, as root with the unit's capabilities, no new
  privileges, its umask, a clean environment, a private /tmp), adds a printer, prints a PDF
  to it with ipptool (its control socket not writable by everyone), decodes that output too,
  and stops it as systemd does, which removes the socket; where systemd runs, the service
  the package started is used instead;
- purges the packages and checks that nothing of them is left: no dpkg record, no file of
  theirs, no state directory, socket or service link.
The packages are purged whatever happens, so that later runs find the system as it was.

Without systemd the test runs in a mount namespace of its own, in which /var/lib and /run
are the system's except for the service's state directory and socket: those of a test
elsewhere on the machine are neither seen nor removed, and what the test leaves there would
be found.
"""
import glob
import json
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cups"))
sys.path.insert(0, os.path.join(HERE, "..", "pappl"))
import cups_queue_test  # noqa: E402  (its PDF writer)
import app_harness as app_test  # noqa: E402  (the printer application tests' IPP client and waits)

PACKAGES = ["qd5293-driver", "qd5293-tools", "printer-driver-qd5293", "qd5293-printer-app"]
UNIT = "/lib/systemd/system/qd5293-printer-app.service"
STATE = "/var/lib/qd5293-printer-app"
SOCKET = "/run/qd5293-printer-app.sock"
ENABLED = "/etc/systemd/system/multi-user.target.wants/qd5293-printer-app.service"
PPD_NAME = "lsb/usr/qd5293/QD5293.ppd"
# The installed programs, whatever else is on the PATH.
QD5293 = "/usr/bin/qd5293"
APP = "/usr/bin/qd5293-printer-app"
TIMEOUT = 60
PAGES = 2
# Where what the packages leave behind would be; names of other runs' test sockets are not
# theirs.
SEARCHED = ["/etc", "/usr", "/lib", "/var/lib", "/var/cache", "/opt", "/run"]
NOT_OURS = re.compile(r"qd5293-printer-app-\d+\.sock$")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(command, timeout=TIMEOUT, env=None, check_status=True):
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, env=env)
    if check_status and done.returncode != 0:
        raise Failure("%s exited with %d: %s%s" % (" ".join(command), done.returncode,
                                                   done.stdout[-1500:], done.stderr[-1500:]))
    return done


def apt(*words):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    # Waits for another apt or dpkg to finish rather than failing at once.
    return run(["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300", *words], timeout=900,
               env=env)


def known_to_dpkg(names):
    """The packages of names that dpkg has in any state but not installed (its state too)."""
    done = run(["dpkg-query", "-W", "-f", "${Package} ${db:Status-Status}\n", *names],
               check_status=False)
    return [line for line in done.stdout.split("\n")
            if line and not line.endswith(" not-installed")]


def ours_on_disk(exclude):
    """Every path in SEARCHED whose name has qd5293 in it."""
    found = set()
    for top in SEARCHED:
        for root, dirs, files in os.walk(top):
            dirs[:] = [d for d in dirs if os.path.join(root, d) not in exclude]
            for name in dirs + files:
                if "qd5293" in name and not NOT_OURS.search(name):
                    found.add(os.path.join(root, name))
    return found


def decode(path, workdir, pages):
    check(os.path.exists(path), "no printer data at " + path)
    done = run([QD5293, "decode", "--json", "-o", os.path.join(workdir, "decoded-" +
                os.path.basename(path)), path])
    report = json.loads(done.stdout)
    check(report["complete"] and report["error"] is None,
          "%s does not decode completely: %s" % (path, report["error"]))
    check(len(report["pages"]) == pages and all(p["complete"] for p in report["pages"]),
          "%s: %d pages, not %d complete ones" % (path, len(report["pages"]), pages))
    return report


def check_programs(workdir):
    """Help, manual pages and completion of what the packages installed, and the test page
    printed with the installed qd5293 in a platform home of its own."""
    help_text = run([QD5293, "--help"]).stdout
    check("commands:" in help_text, "qd5293 --help lists no commands")
    installed = run(["dpkg", "-L", *PACKAGES]).stdout.split("\n")
    programs = [p for p in installed
                if re.match(r"^/usr/(s?bin|lib/cups/(filter|backend|driver))/[^/]+$", p)]
    check(len(programs) >= 3, "the packages installed only %s" % programs)
    commands = re.findall(r"^  ([a-z][a-z-]*)  ", help_text, re.M)
    for name in [os.path.basename(p) for p in programs] + ["qd5293-" + c for c in commands]:
        page = run(["man", "-w", name]).stdout.strip()
        check(page.startswith("/usr/share/man/"), "man -w %s: %s" % (name, page))
    completion = "/usr/share/bash-completion/completions/qd5293"
    done = run(["bash", "-c", 'source %s; COMP_WORDS=(qd5293 de); COMP_CWORD=1; _qd5293; '
                'echo "${COMPREPLY[*]}"' % completion])
    check(done.stdout.split() == ["devmode", "decode"],
          "the completion of 'qd5293 de' is '%s'" % done.stdout.strip())
    output = os.path.join(workdir, "testpage.prn")
    run([QD5293, "print", "-o", output],
        env=dict(os.environ, QD5293_HOME=os.path.join(workdir, "home")))
    decode(output, workdir, 2)


def cups_config(base):
    for d in ("etc", "etc/ppd", "etc/ssl", "spool", "spool/tmp", "cache", "run", "log", "out"):
        os.makedirs(os.path.join(base, d), 0o755, exist_ok=True)
    os.chmod(os.path.join(base, "out"), 0o777)
    cups_queue_test.write(os.path.join(base, "etc", "cups-files.conf"), "\n".join([
        "ServerRoot %s/etc" % base, "ServerBin /usr/lib/cups", "DataDir /usr/share/cups",
        "RequestRoot %s/spool" % base, "TempDir %s/spool/tmp" % base,
        "StateDir %s/run" % base, "CacheDir %s/cache" % base,
        "AccessLog %s/log/access_log" % base, "ErrorLog %s/log/error_log" % base,
        "PageLog %s/log/page_log" % base, "Printcap %s/run/printcap" % base,
        "FileDevice Yes", "Sandboxing relaxed"]) + "\n")
    cups_queue_test.write(os.path.join(base, "etc", "cupsd.conf"), "\n".join([
        "Listen %s/cups.sock" % base, "Browsing Off", "BrowseLocalProtocols none",
        "DefaultAuthType None", "LogLevel debug", "WebInterface No",
        "<Location />", "  Order allow,deny", "  Allow all", "</Location>",
        "<Policy default>", "  <Limit All>", "    Order allow,deny", "    Allow all",
        "  </Limit>", "</Policy>"]) + "\n")


def print_through_cups(workdir, document):
    base = os.path.join(workdir, "cups")
    os.makedirs(base)
    cups_config(base)
    env = dict(os.environ, CUPS_SERVER=os.path.join(base, "cups.sock"),
               CUPS_SERVERROOT=os.path.join(base, "etc"))
    cupsd = subprocess.Popen(["/usr/sbin/cupsd", "-f", "-c", os.path.join(base, "etc/cupsd.conf"),
                              "-s", os.path.join(base, "etc/cups-files.conf")],
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, start_new_session=True)
    try:
        def ready():
            if cupsd.poll() is not None:
                raise Failure("cupsd ended: " + cupsd.stderr.read().decode())
            return run(["lpstat", "-r"], env=env, check_status=False).returncode == 0
        app_test.wait_until("cupsd", ready, TIMEOUT)
        models = run(["lpinfo", "-m"], env=env).stdout
        check(any(line.startswith(PPD_NAME + " ") for line in models.split("\n")),
              "lpinfo -m does not list %s" % PPD_NAME)
        output = os.path.join(base, "out", "cups.prn")
        run(["lpadmin", "-p", "qd5293", "-E", "-v", "file://" + output, "-m", PPD_NAME],
            env=env)
        words = run(["lp", "-d", "qd5293", "-o", "media=A4", "-o", "ColorModel=RGB",
                     document], env=env).stdout.split()
        check(words[:3] == ["request", "id", "is"], "lp made no job: %s" % words)
        job = words[3]

        def finished():
            printers = run(["lpstat", "-p"], env=env, check_status=False).stdout
            check("disabled" not in printers, "the queue stopped: " + printers)
            return job in run(["lpstat", "-W", "completed", "-o"], env=env,
                              check_status=False).stdout.split()
        app_test.wait_until("the CUPS job", finished, TIMEOUT)
        decode(output, workdir, PAGES)
    except Failure:
        log = os.path.join(base, "log", "error_log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                sys.stderr.writelines(f.readlines()[-40:])
        raise
    finally:
        if cupsd.poll() is None:
            os.killpg(cupsd.pid, signal.SIGTERM)
            cupsd.wait(timeout=20)


# What of the unit the test does as systemd would: the umask, no new privileges, the
# capabilities, a private /tmp.
UNIT_SETTINGS = ["UMask=0077", "NoNewPrivileges=yes", "PrivateTmp=yes"]


def unit_lines():
    """The installed unit's lines, a line ending in a backslash joined to the next."""
    with open(UNIT) as f:
        text = f.read().replace("\\\n", " ")
    return [line.strip() for line in text.split("\n")]


def unit_command():
    """The service's command line, with the specifiers it uses expanded as systemd does, run
    with the unit's umask, privileges and /tmp."""
    lines = unit_lines()
    starts = [l for l in lines if l.startswith("ExecStart=")]
    check(len(starts) == 1, "%s has %d ExecStart lines" % (UNIT, len(starts)))
    for setting in UNIT_SETTINGS:
        check(setting in lines, "the unit has no %s" % setting)
    bounds = [l for l in lines if l.startswith("CapabilityBoundingSet=")]
    check(len(bounds) == 1, "%s has %d CapabilityBoundingSet lines" % (UNIT, len(bounds)))
    capabilities = "".join(",+" + c[len("CAP_"):].lower()
                           for c in bounds[0][len("CapabilityBoundingSet="):].split())
    command = starts[0][len("ExecStart="):].replace("%S", "/var/lib").replace("%t", "/run")
    check("%" not in command, "the unit's command uses a specifier this test does not know: "
          + command)
    return ["unshare", "--mount", "--propagation", "private", "sh", "-c",
            'mount -n -t tmpfs -o mode=1777 tmpfs /tmp && umask 0077 && exec "$@"', "unit",
            "setpriv", "--no-new-privs", "--bounding-set=-all" + capabilities,
            "--inh-caps=-all",
            *command.split()]


def print_to_app(port, env, workdir, document):
    """Adds a printer to the running printer application, prints the PDF and decodes it."""
    mode = stat.S_IMODE(os.stat(SOCKET).st_mode)
    check(mode & 0o002 == 0, "everyone may write to the control socket (mode %o)" % mode)
    output = os.path.join(STATE, "output")
    run([APP, "add", "-d", "qd5293", "-m", "qd5293", "-v", "file://" + output], env=env)
    ipp = app_test.Ipp("ipptool", "ipp://localhost:%d/ipp/print/qd5293" % port, workdir)
    job = app_test.print_job(ipp, document, "report", "application/pdf",
                             "  ATTR keyword media iso_a4_210x297mm")
    attrs = app_test.wait_for_job(ipp, job)
    check(attrs["job-state"] in ("completed", 9), "the job ended %s: %s"
          % (attrs["job-state"], attrs.get("job-state-message")))
    # The printer application names a file device's output by job id and title.
    outputs = glob.glob(os.path.join(output, "%d-report.prn" % job))
    check(len(outputs) == 1, "no output of job %d in %s: %s" % (job, output, os.listdir(output)))
    decode(outputs[0], workdir, PAGES)


def unit_port():
    return int(re.search(r"server-port=(\d+)", " ".join(unit_lines())).group(1))


def print_through_app(workdir, document):
    """Without systemd: the unit's command, started as the unit starts it."""
    command = unit_command()
    port = unit_port()
    check(not app_test.port_open(port), "port %d is taken: is the service running?" % port)
    # The unit's environment: systemd's, not the caller's.
    env = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
           "LANG": "C.UTF-8", "STATE_DIRECTORY": STATE}
    os.makedirs(STATE, 0o700, exist_ok=True)
    log = os.path.join(workdir, "app.log")
    with open(log, "w") as log_file:
        server = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log_file,
                                  stderr=subprocess.STDOUT, cwd="/")
    try:
        # A client sub-command that finds no server socket would start a server of its own.
        app_test.wait_until("the printer application on port %d" % port,
                            lambda: (app_test.port_open(port) and os.path.exists(SOCKET))
                            or server.poll() is not None, TIMEOUT)
        check(server.poll() is None, "the printer application ended at start")
        print_to_app(port, env, workdir, document)
        # systemd stops the service with SIGTERM.
        server.send_signal(signal.SIGTERM)
        check(server.wait(timeout=TIMEOUT) == 0, "the printer application did not stop cleanly")
        check(not os.path.lexists(SOCKET), "the stopped printer application left its socket")
    except (Failure, app_test.Failure):
        with open(log, errors="replace") as f:
            sys.stderr.writelines(f.readlines()[-40:])
        raise
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()


def print_through_service(workdir, document):
    """With systemd: the service the package started."""
    port = unit_port()
    app_test.wait_until("the service on port %d" % port,
                        lambda: app_test.port_open(port) and os.path.exists(SOCKET), TIMEOUT)
    active = run(["systemctl", "is-active", "qd5293-printer-app"], check_status=False)
    check(active.stdout.strip() == "active", "the service is %s" % active.stdout.strip())
    print_to_app(port, dict(os.environ), workdir, document)


def hide(path):
    """In this mount namespace: path's directory is the system's, less path itself. A tmpfs
    over the directory takes every other entry back from the system's by a bind mount."""
    parent, name = os.path.split(path)
    real = tempfile.mkdtemp(dir=os.environ["QD_PACKAGE_TEST_MOUNTS"])
    run(["mount", "-n", "--bind", parent, real])
    run(["mount", "-n", "-t", "tmpfs", "-o", "mode=0755", "tmpfs", parent])
    for entry in os.listdir(real):
        # (mount keeps its own records in /run/mount.)
        if entry == name or os.path.lexists(os.path.join(parent, entry)):
            continue
        source, target = os.path.join(real, entry), os.path.join(parent, entry)
        if os.path.islink(source):
            os.symlink(os.readlink(source), target)
            continue
        if os.path.isdir(source):
            os.mkdir(target)
        else:
            open(target, "w").close()
        run(["mount", "-n", "--bind", source, target])


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    check(os.getuid() == 0, "the packages are installed as root")
    # Where systemd runs, the package starts the service and the test prints to it; elsewhere
    # the test starts the unit's command itself, in a mount namespace.
    systemd = os.path.isdir("/run/systemd/system")
    if not systemd and "QD_PACKAGE_TEST_MOUNTS" not in os.environ:
        mounts = tempfile.mkdtemp(prefix="qdpackages-mounts.")
        try:
            env = dict(os.environ, QD_PACKAGE_TEST_MOUNTS=mounts)
            return subprocess.run(["unshare", "--mount", "--propagation", "private",
                                   sys.executable, os.path.abspath(__file__), *sys.argv[1:]],
                                  env=env).returncode
        finally:
            shutil.rmtree(mounts, ignore_errors=True)
    if not systemd:
        hide(STATE)
        hide(SOCKET)
    debs = sorted(glob.glob(os.path.join(os.path.abspath(sys.argv[1]), "*.deb")))
    names = sorted(os.path.basename(d).split("_")[0] for d in debs)
    check(sorted(n for n in names if not n.endswith("-dbgsym")) == sorted(PACKAGES),
          "%s holds %s, not the packages %s" % (sys.argv[1], names, PACKAGES))
    # Nothing of this run (the source tree, the packages, its temporary files) counts.
    exclude = {os.path.abspath(os.path.join(HERE, "..", "..")), os.path.abspath(sys.argv[1]),
               "/var/lib/dpkg", "/var/cache/apt", "/var/lib/apt"}
    present = known_to_dpkg(names)
    check(not present and not os.path.exists(STATE),
          "the packages or the service's state are here already (purge them first): %s"
          % present)
    before = ours_on_disk(exclude)
    port = None
    workdir = tempfile.mkdtemp(prefix="qdpackages.")
    os.chmod(workdir, 0o755)
    started = time.monotonic()
    try:
        apt("install", "--no-install-recommends", *debs)
        installed = set(run(["dpkg", "-L", *names]).stdout.split("\n")) - {""}
        check_programs(workdir)
        document = os.path.join(workdir, "report.pdf")
        with open(document, "wb") as f:
            f.write(cups_queue_test.pdf_document(PAGES))
        check(os.path.islink(ENABLED), "the package did not enable the service")
        port = unit_port()
        print_through_cups(workdir, document)
        if systemd:
            print_through_service(workdir, document)
        else:
            print_through_app(workdir, document)
    finally:
        apt("purge", *names)
        shutil.rmtree(workdir, ignore_errors=True)
    status = known_to_dpkg(names)
    check(not status, "dpkg still knows the packages: %s" % status)
    left = sorted(p for p in installed if os.path.lexists(p) and not os.path.isdir(p))
    check(not left, "files of the packages are left: %s" % left)
    new = sorted(ours_on_disk(exclude) - before)
    check(not new, "the packages left behind: %s" % new)
    check(not os.path.exists(STATE) and not os.path.exists(SOCKET),
          "the service's state or socket is left")
    check(port is not None and not app_test.port_open(port),
          "the service still runs after the purge")
    print("PASS: packages installed, the test page printed with qd5293, a PDF through cupsd and "
          "through the printer application, all decoded; programs documented; purged without "
          "leftovers (%.0f s)"
          % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failure, app_test.Failure, subprocess.SubprocessError, OSError, KeyError) as e:
        if e.__context__ is not None:
            print("FAIL: %s: %s" % (type(e.__context__).__name__, e.__context__),
                  file=sys.stderr)
        print("FAIL: %s: %s" % (type(e).__name__, e), file=sys.stderr)
        sys.exit(1)
