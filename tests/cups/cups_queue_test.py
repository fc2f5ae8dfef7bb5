#!/usr/bin/env python3
"""A real CUPS prints to the QD5293: a private cupsd, a queue with the generated PPD and the
installed filter, a three-page PDF submitted with lp and options, and the printer data read
back by the decoder.

Usage: cups_queue_test.py BUILD_DIR QDFILE_BACKEND

The driver set is installed (cmake --install) into a private prefix, so the queue runs the
filter exactly as installed. cupsd listens only on a socket in the private directory, so
parallel runs cannot meet. Run as root, cupsd runs filters and backends as its user "lp";
run as anyone else, as that user. The test skips (exit 77) when CUPS is not installed, except
on CI ($CI set), where a missing CUPS is a failure.
"""

import grp
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
SYSTEM_SERVERBIN = "/usr/lib/cups"
JOB_TIMEOUT = 60.0  # seconds; a job takes about one
PAGES = 3


def fail(message, base=None):
    print("FAIL: " + message, file=sys.stderr)
    if base is not None:
        log = os.path.join(base, "log", "error_log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                lines = f.readlines()
            print("--- the end of cupsd's error_log ---", file=sys.stderr)
            sys.stderr.writelines(lines[-60:])
    sys.exit(1)


def find_cups():
    """The CUPS programs, or a reason why CUPS cannot run here."""
    programs = {}
    for name in ("cupsd", "lpadmin", "lp", "lpstat", "cancel"):
        path = shutil.which(name, path=os.environ.get("PATH", "") + ":/usr/sbin:/usr/bin")
        if path is None:
            return None, name + " is not installed (Debian packages cups and cups-filters)"
        programs[name] = path
    for filt in ("pdftopdf", "gstoraster"):
        if not os.path.exists(os.path.join(SYSTEM_SERVERBIN, "filter", filt)):
            return None, "CUPS' filter " + filt + " is missing (Debian package cups-filters)"
    return programs, None


def pdf_document(pages):
    """A PDF of pages A4 pages, each with a coloured block and its number in Helvetica."""
    colours = ["0.8 0.1 0.1", "0.1 0.5 0.8", "0.2 0.6 0.2"]
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", None,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    kids = []
    for n in range(pages):
        content = ("%s rg 100 400 395 300 re f 0 g BT /F1 48 Tf 100 300 Td (Page %d) Tj ET"
                   % (colours[n % len(colours)], n + 1)).encode()
        objects.append("<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content.decode()))
        content_ref = len(objects)
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                       "/Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % content_ref)
        kids.append("%d 0 R" % len(objects))
    objects[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), pages)
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for i, body in enumerate(objects):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (i + 1, body.encode())
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def write(path, text, mode=0o644):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


def read_if_there(path):
    """The bytes of a file, or None when there is none."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def install_privately(build, prefix):
    """Installs the build into prefix as a user would (cmake --install), leaving the build's
    install_manifest.txt as it was: it lists what the user installed, and is how they remove
    it again."""
    manifest = os.path.join(build, "install_manifest.txt")
    kept = read_if_there(manifest)
    try:
        install = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                                 capture_output=True, text=True)
    finally:
        if kept is None:
            if os.path.exists(manifest):
                os.remove(manifest)
        else:
            with open(manifest, "wb") as f:
                f.write(kept)
    if install.returncode != 0:
        fail("cmake --install: " + install.stderr.strip())


def link_missing(source, target):
    """Links every entry of the directory source into target, except those target has: the
    private installation's own files come first (the system may hold an installed filter of
    the same name)."""
    for entry in os.listdir(source):
        if not os.path.lexists(os.path.join(target, entry)):
            os.symlink(os.path.join(source, entry), os.path.join(target, entry))


def server_bin(base, prefix, backend, system=SYSTEM_SERVERBIN):
    """CUPS' program directory of the private server: the system's programs, with the
    installed filter among the system filters and the test's file backend."""
    serverbin = os.path.join(prefix, "lib", "cups")
    os.mkdir(os.path.join(serverbin, "backend"), 0o755)
    link_missing(system, serverbin)
    filters = os.path.join(serverbin, "filter")
    link_missing(os.path.join(system, "filter"), filters)
    shutil.copy(backend, os.path.join(serverbin, "backend", "qdfile"))
    os.chmod(os.path.join(serverbin, "backend", "qdfile"), 0o755)
    return serverbin


def check_installed_filter_comes_first(base, backend):
    """A system that holds a filter of the same name (the driver set installed into /usr, as
    the README says) must neither break the private program directory nor run instead of the
    installation under test."""
    system = os.path.join(base, "system-cups")
    prefix = os.path.join(base, "trial-prefix")
    for d in (os.path.join(system, "filter"), os.path.join(system, "backend"),
              os.path.join(prefix, "lib", "cups", "filter")):
        os.makedirs(d)
    for path in (os.path.join(system, "filter", "rastertoqd5293"),
                 os.path.join(system, "filter", "pdftopdf"),
                 os.path.join(prefix, "lib", "cups", "filter", "rastertoqd5293")):
        write(path, "#!/bin/sh\nexit 1\n", 0o755)
    filters = os.path.join(server_bin(base, prefix, backend, system), "filter")
    ours = os.path.join(filters, "rastertoqd5293")
    if os.path.islink(ours):
        fail("the system's rastertoqd5293 stands in for the installed one")
    if os.path.realpath(os.path.join(filters, "pdftopdf")) != \
            os.path.join(system, "filter", "pdftopdf"):
        fail("the system's filters are not in the private program directory")


def configure(base, serverbin):
    root = os.getuid() == 0
    user = pwd.getpwuid(os.getuid()).pw_name
    group = grp.getgrgid(os.getgid()).gr_name
    for d in ("etc", "etc/ppd", "etc/ssl", "spool", "spool/tmp", "cache", "run", "log"):
        os.makedirs(os.path.join(base, d), 0o755, exist_ok=True)
    files = [
        "ServerRoot %s/etc" % base,
        "ServerBin %s" % serverbin,
        "DataDir /usr/share/cups",
        "DocumentRoot /usr/share/cups/doc-root",
        "RequestRoot %s/spool" % base,
        "TempDir %s/spool/tmp" % base,
        "StateDir %s/run" % base,
        "CacheDir %s/cache" % base,
        "AccessLog %s/log/access_log" % base,
        "ErrorLog %s/log/error_log" % base,
        "PageLog %s/log/page_log" % base,
        "Printcap %s/run/printcap" % base,
        "FileDevice No",
        "Sandboxing relaxed",
        "PassEnv ASAN_OPTIONS",
        "PassEnv UBSAN_OPTIONS",
        "PassEnv LSAN_OPTIONS",
    ]
    if not root:
        # An unprivileged cupsd runs its children as the user it is.
        files += ["User %s" % user, "Group %s" % group, "SystemGroup %s" % group]
    write(os.path.join(base, "etc", "cups-files.conf"), "\n".join(files) + "\n")
    write(os.path.join(base, "etc", "cupsd.conf"), "\n".join([
        "Listen %s/cups.sock" % base,
        "Browsing Off",
        "BrowseLocalProtocols none",
        "DefaultAuthType None",
        "LogLevel debug",
        "MaxLogSize 0",
        "PreserveJobHistory Yes",
        "PreserveJobFiles No",
        "WebInterface No",
        "<Location />",
        "  Order allow,deny",
        "  Allow all",
        "</Location>",
        "<Policy default>",
        "  <Limit All>",
        "    Order allow,deny",
        "    Allow all",
        "  </Limit>",
        "</Policy>",
    ]) + "\n")


def run(programs, base, name, *args, check=True):
    env = dict(os.environ, CUPS_SERVER=os.path.join(base, "cups.sock"),
               CUPS_SERVERROOT=os.path.join(base, "etc"), CUPS_USER="qdtest")
    result = subprocess.run([programs[name], *args], env=env, capture_output=True, text=True,
                            timeout=30)
    if check and result.returncode != 0:
        fail("%s %s: %s" % (name, " ".join(args), result.stderr.strip()), base)
    return result


def wait_for(what, condition, base, timeout):
    deadline = time.monotonic() + timeout
    delay = 0.01
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            fail("timed out after %.0f s waiting for %s" % (timeout, what), base)
        time.sleep(delay)
        delay = min(delay * 2, 0.2)


# The queues' jobs: lp's options, and what the decoded printer data must show.
JOBS = [
    ("qd5293-grey",
     ["-n", "2", "-o", "media=Letter", "-o", "ColorModel=Gray", "-o", "Resolution=300dpi",
      "-o", "Duplex=DuplexNoTumble", "-o", "ImageCompression=False"],
     {"copies": 2, "paper": "Letter", "resolution": 300, "duplex": True, "compressed": False,
      "planes": ["black"]}),
    ("qd5293-colour",
     ["-o", "media=A4", "-o", "ColorModel=RGB", "-o", "Resolution=600dpi", "-o", "TonerSave=True",
      "-o", "Stamp=DRAFT"],
     {"copies": 1, "paper": "A4", "resolution": 600, "duplex": False, "toner_save": True,
      "compressed": True, "colour": True}),
] + [
    # Every combination of copies and collation. The printer repeats each page, so it makes
    # the uncollated copies (the job's copy count); collated ones CUPS makes, sending the
    # document that many times with a copy count of 1.
    ("qd5293-copies-%d-%s" % (copies, collate or "unsaid"),
     ["-n", str(copies)] + (["-o", "collate=" + collate] if collate else []),
     {"copies": 1 if collate == "true" else copies,
      "pages": PAGES * copies if collate == "true" else PAGES})
    for copies in (1, 2) for collate in (None, "true", "false")
] + [
    # Two-sided collated copies: each copy starts on a sheet of its own, so an odd document
    # gets a blank back page.
    ("qd5293-copies-2-true-duplex",
     ["-n", "2", "-o", "collate=true", "-o", "Duplex=DuplexNoTumble"],
     {"copies": 1, "duplex": True, "pages": 2 * (PAGES + PAGES % 2)}),
]


def check_job(queue, prefix, output, wanted, base):
    """What is wrong with the printer data of a queue's job."""
    if not os.path.exists(output):
        return [queue + ": the job completed without printer data"]
    decode = subprocess.run([os.path.join(prefix, "bin", "qd5293"), "decode", "--json",
                             "-o", os.path.join(base, queue + ".pages"), output],
                            capture_output=True, text=True)
    if decode.returncode != 0:
        return [queue + ": the printer data do not decode: " + decode.stderr.strip()]
    report = json.loads(decode.stdout)
    settings = report["jobs"][0]["settings"]
    compression = report["jobs"][0]["compression"]
    problems = []

    def expect(what, got, value):
        if got != value:
            problems.append("%s: %s is %r, not %r" % (queue, what, got, value))
    expect("the page count", len(report["pages"]), wanted.get("pages", PAGES))
    expect("complete", report["complete"], True)
    expect("copies", settings["copies"], wanted["copies"])
    if "paper" in wanted:
        expect("paper", settings["paper"]["name"], wanted["paper"])
    if "resolution" in wanted:
        expect("resolution", settings["print_mode"]["resolution"], wanted["resolution"])
    if "duplex" in wanted:
        expect("duplex", settings["duplex"], wanted["duplex"])
    if "toner_save" in wanted:
        expect("toner save", settings["toner_save"], wanted["toner_save"])
    if "compressed" in wanted:
        expect("compressed image commands", compression["compressed_commands"] > 0,
               wanted["compressed"])
    for page in report["pages"]:
        expect("page %d complete" % page["page"], page["complete"], True)
        if "planes" in wanted:
            expect("the planes of page %d" % page["page"], page["planes"], wanted["planes"])
        if wanted.get("colour") and page["colour_block_rows"] == 0:
            problems.append("%s: page %d has no colour image data" % (queue, page["page"]))
    return problems


def main():
    if len(sys.argv) != 3:
        print("usage: cups_queue_test.py BUILD_DIR QDFILE_BACKEND", file=sys.stderr)
        return 2
    build, backend = sys.argv[1], sys.argv[2]
    programs, missing = find_cups()
    if programs is None:
        if os.environ.get("CI"):
            fail("CUPS cannot run on CI: " + missing)
        print("SKIP: CUPS cannot run here: " + missing)
        return SKIP

    base = tempfile.mkdtemp(prefix="qdcups-")
    # cupsd as root runs the filter as "lp", which must reach everything in here.
    os.chmod(base, 0o755)
    cupsd = None
    try:
        prefix = os.path.join(base, "prefix")
        manifest = os.path.join(build, "install_manifest.txt")
        manifest_before = read_if_there(manifest)
        install_privately(build, prefix)
        if read_if_there(manifest) != manifest_before:
            fail("installing for the test changed " + manifest)
        check_installed_filter_comes_first(base, backend)
        ppd = os.path.join(prefix, "share", "ppd", "qd5293", "QD5293.ppd")
        if not os.path.exists(ppd):
            fail("the installation has no PPD at " + ppd)
        serverbin = server_bin(base, prefix, backend)
        configure(base, serverbin)
        outdir = os.path.join(base, "out")
        os.mkdir(outdir)
        os.chmod(outdir, 0o777)
        document = os.path.join(base, "report.pdf")
        with open(document, "wb") as f:
            f.write(pdf_document(PAGES))

        cupsd = subprocess.Popen(
            [programs["cupsd"], "-f", "-c", os.path.join(base, "etc", "cupsd.conf"),
             "-s", os.path.join(base, "etc", "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            start_new_session=True)
        socket_path = os.path.join(base, "cups.sock")

        def ready():
            if cupsd.poll() is not None:
                fail("cupsd ended at start: " + cupsd.stderr.read().decode(errors="replace"),
                     base)
            return os.path.exists(socket_path) and \
                run(programs, base, "lpstat", "-r", check=False).returncode == 0
        wait_for("cupsd to answer", ready, base, 20)

        # Queues on the same PPD, one job each, printing side by side.
        jobs = []
        for queue, options, wanted in JOBS:
            output = os.path.join(outdir, queue + ".prn")
            run(programs, base, "lpadmin", "-p", queue, "-E", "-v", "qdfile:" + output,
                "-P", ppd)
            submitted = run(programs, base, "lp", "-d", queue, "-t", "Quarterly report", *options,
                            document)
            words = submitted.stdout.split()
            if len(words) < 4 or words[:3] != ["request", "id", "is"]:
                fail("lp did not say which job it made: " + submitted.stdout)
            jobs.append((queue, words[3], output, wanted))

        def finished():
            done = run(programs, base, "lpstat", "-W", "completed", "-o", check=False).stdout
            printers = run(programs, base, "lpstat", "-p", check=False).stdout
            if "disabled" in printers:
                fail("a queue stopped: " + printers.strip(), base)
            return all(job in done.split() for _, job, _, _ in jobs)
        wait_for("the jobs", finished, base, JOB_TIMEOUT)

        problems = []
        for queue, job, output, wanted in jobs:
            problems += check_job(queue, prefix, output, wanted, base)
        if problems:
            fail("; ".join(problems), base)
        print("PASS: %d jobs of %d pages through cupsd, CUPS' filters, rastertoqd5293 and the "
              "backend, decoded with the requested settings and copies" % (len(jobs), PAGES))
        return 0
    finally:
        if cupsd is not None and cupsd.poll() is None:
            os.killpg(cupsd.pid, signal.SIGTERM)
            try:
                cupsd.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(cupsd.pid, signal.SIGKILL)
                cupsd.wait()
        if os.environ.get("QD_KEEP_CUPS_TEST"):
            print("kept " + base, file=sys.stderr)
        else:
            shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
