#!/usr/bin/env python3
"""The printer application as IPP clients use it.

Starts qd5293-printer-app with a private state directory on a free loopback port, adds a
printer with a file device, checks its IPP attributes against the driver set's own answers
(EPD file and device capabilities), prints a JPEG, a PNG, a PDF and a grey PWG raster page
with media, colour mode, resolution, sides and copies through ipptool, waits for each job and decodes the printer data with
`qd5293 decode`, and checks that a damaged document fails with the reason in the job's state
message. Runs in parallel with other tests: its own port, state directory, temporary
directory and server socket name.
"""
import argparse
import json
import os
import plistlib
import shutil
import socket
import subprocess
import sys
import tempfile
import time

TIMEOUT = 40  # seconds for the whole wait of one step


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


class Ipp:
    def __init__(self, ipptool, uri, workdir):
        self.ipptool = ipptool
        self.uri = uri
        self.workdir = workdir
        self.count = 0

    def run(self, body):
        """Runs one request (ipptool test body) and returns its response groups."""
        self.count += 1
        path = os.path.join(self.workdir, "request-%d.test" % self.count)
        with open(path, "w") as f:
            f.write("{\n" + body + "\n}\n")
        done = subprocess.run([self.ipptool, "-X", "-T", "20", self.uri, path],
                              capture_output=True, timeout=TIMEOUT)
        try:
            report = plistlib.loads(done.stdout)
        except Exception:
            raise Failure("ipptool gave no report: %s %s" % (done.stdout[:500], done.stderr[:500]))
        test = report["Tests"][0]
        check(test.get("Successful"), "IPP request failed: %s\n%s" % (test.get("StatusCode"), body))
        groups = {}
        for group in test.get("ResponseAttributes", []):
            groups.update(group)
        return groups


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


def wait_for_job(ipp, job_id):
    def finished():
        attrs = job_attributes(ipp, job_id)
        return attrs if attrs["job-state"] in ("completed", "canceled", "aborted", 7, 8, 9) else None
    return wait_until("job %d" % job_id, finished)


def keyword_of(label):
    out, gap = "", False
    for c in label.lower():
        if c.isalnum() and c.isascii():
            if gap and out:
                out += "-"
            out += c
            gap = False
        else:
            gap = True
    return out


def run_json(command):
    done = subprocess.run(command, capture_output=True, timeout=TIMEOUT)
    check(done.returncode == 0, "%s failed: %s" % (command[0:2], done.stderr.decode()[:800]))
    return json.loads(done.stdout)


def check_attributes(attrs, caps, epd):
    """The printer offers what the driver set says: papers, custom sizes, sources, media
    types, resolutions, colour and duplex."""
    dc = caps["capabilities"]
    codes = dc["DC_PAPERS"]["codes"]
    sizes = dc["DC_PAPERSIZE"]["sizes"]
    papers = [(s["width"] * 10, s["length"] * 10) for c, s in zip([c for c in codes if c != 256], sizes)]
    offered = [(m["x-dimension"], m["y-dimension"]) for m in attrs["media-size-supported"]
               if isinstance(m["x-dimension"], int)]
    # PWG names carry their sizes, which may round the driver's tenths of a millimetre.
    check(len(offered) == len(papers) and
          all(abs(a - c) <= 100 and abs(b - d) <= 100 for (a, b), (c, d) in zip(offered, papers)),
          "media-size-supported %s is not the driver's %s" % (offered, papers))
    check(len(attrs["media-supported"]) == len(papers) + (2 if 256 in codes else 0),
          "media-supported: %s" % attrs["media-supported"])
    if 256 in codes:
        low, high = dc["DC_MINEXTENT"]["extent"], dc["DC_MAXEXTENT"]["extent"]
        ranges = [m for m in attrs["media-size-supported"] if not isinstance(m["x-dimension"], int)]
        check(len(ranges) == 1, "no custom size range in %s" % attrs["media-size-supported"])
        check(ranges[0]["x-dimension"] == {"lower": low["width"] * 10, "upper": high["width"] * 10}
              or ranges[0]["x-dimension"] == [low["width"] * 10, high["width"] * 10]
              or str(ranges[0]["x-dimension"]).replace(" ", "") ==
              "%d-%d" % (low["width"] * 10, high["width"] * 10),
              "custom width range %s" % ranges[0])
    sources = set(attrs["media-source-supported"])
    bins = dc["DC_BINNAMES"]["names"]
    for name in bins:
        keyword = "auto" if name.lower().startswith("auto") else keyword_of(name)
        check(keyword in sources, "media-source %s of bin '%s' missing in %s" % (keyword, name, sources))
    media_types = epd["logical"]["lists"]["PaperMedia"]
    check(len(attrs["media-type-supported"]) == len(media_types),
          "media-type-supported %s for %s" % (attrs["media-type-supported"], media_types))
    check("stationery" in attrs["media-type-supported"], "plain paper is not 'stationery'")
    resolutions = sorted(r["xres"] for r in attrs["printer-resolution-supported"])
    check(resolutions == [300, 600], "printer-resolution-supported %s" % resolutions)
    modes = set(attrs["print-color-mode-supported"])
    check({"color", "monochrome"} <= modes, "print-color-mode-supported %s" % modes)
    sides = set(attrs["sides-supported"])
    want = {"one-sided"} | ({"two-sided-long-edge", "two-sided-short-edge"}
                            if dc["DC_DUPLEX"]["answer"] == 1 else set())
    check(sides == want, "sides-supported %s, want %s" % (sides, want))
    formats = set(attrs["document-format-supported"])
    check({"application/pdf", "image/jpeg", "image/png", "image/pwg-raster"} <= formats,
          "document-format-supported %s" % formats)
    check(attrs["printer-state"] in ("idle", 3), "printer-state %s" % attrs["printer-state"])


def check_output(qd5293, path, workdir, expected):
    check(os.path.exists(path), "no printer data at %s (have %s)" % (path, os.listdir(os.path.dirname(path))))
    report = run_json([qd5293, "decode", "--json", "--image-only", "-o",
                       os.path.join(workdir, os.path.basename(path) + ".pages"), path])
    check(report["complete"] and report["error"] is None, "%s does not decode: %s" % (path, report["error"]))
    check(len(report["jobs"]) == 1, "%s: %d jobs" % (path, len(report["jobs"])))
    job = report["jobs"][0]
    settings = job["settings"]
    check(job["pages"] == expected["pages"], "%s: %d pages, want %d" % (path, job["pages"], expected["pages"]))
    check(settings["paper"]["code"] == expected["paper"], "%s: paper %s" % (path, settings["paper"]))
    mode = settings["print_mode"]
    check(mode["resolution"] == expected["dpi"], "%s: resolution %s" % (path, mode))
    for page in report["pages"]:
        colour = any(p in page["planes"] for p in ("cyan", "magenta", "yellow"))
        check(colour == expected["colour"], "%s: page %d planes %s" % (path, page["page"], page["planes"]))
        # Something was drawn: a blank page codes no block rows.
        check(page["colour_block_rows"] + page["black_block_rows"] > 0, "%s: page %d is blank" % (path, page["page"]))
    for number, planes in expected.get("planes", {}).items():
        page = report["pages"][number - 1]
        for plane, present in planes.items():
            check((plane in page["planes"]) == present, "%s: page %d planes %s" % (path, number, page["planes"]))
    check(settings["duplex"] == expected["duplex"], "%s: duplex %s" % (path, settings["duplex"]))
    check(settings["copies"] == expected.get("copies", 1), "%s: copies %s" % (path, settings["copies"]))
    if "media" in expected:
        check(settings["media"]["code"] == expected["media"], "%s: media %s" % (path, settings["media"]))


def main():
    parser = argparse.ArgumentParser()
    for option in ("--app", "--qd5293", "--samples", "--ipptool", "--driver"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    workdir = tempfile.mkdtemp(prefix="qdpappl.")
    server = None
    log = os.path.join(workdir, "server.log")
    try:
        env = dict(os.environ, TMPDIR=workdir, HOME=workdir, QD5293_DRIVER_DIR=args.driver)
        env.pop("QD5293_HOME", None)
        # Under LeakSanitizer: what PAPPL itself leaks is not ours to report.
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        env["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"),
                                                      "suppressions=" + suppressions]))
        # PAPPL names its control socket after the program (in /run as root): a name of this
        # run's own keeps parallel runs apart.
        app = os.path.join(workdir, "qd5293-printer-app-%d" % os.getpid())
        os.symlink(os.path.abspath(args.app), app)
        subprocess.run([args.samples, workdir], check=True, timeout=TIMEOUT)
        port = free_port()
        out = os.path.join(workdir, "out")
        os.mkdir(out)
        server = subprocess.Popen(
            [app, "server", "-o", "state-directory=" + os.path.join(workdir, "state"),
             "-o", "file-device-directory=" + out,
             "-o", "server-port=%d" % port, "-o", "log-file=" + log, "-o", "log-level=debug"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        wait_until("the server on port %d" % port,
                   lambda: port_open(port) or server.poll() is not None)
        if server.poll() is not None:
            raise Failure("the server did not start: %s" % server.stderr.read().decode())

        def app_command(*words):
            done = subprocess.run([app] + list(words), env=env, capture_output=True, timeout=TIMEOUT)
            check(done.returncode == 0, "%s failed: %s" % (" ".join(words), done.stderr.decode()))
            return done.stdout.decode()

        # File devices write only below their directory.
        for uri in ("file://" + workdir, "file://" + out + "/../state/state"):
            refused = subprocess.run([app, "add", "-d", "elsewhere", "-m", "qd5293", "-v", uri],
                                     env=env, capture_output=True, timeout=TIMEOUT)
            check(refused.returncode != 0, "a printer writing to %s was added" % uri)
        app_command("add", "-d", "qd", "-m", "qd5293", "-v", "file://" + out)
        check("qd" in app_command("printers").split(), "the printer is not listed")

        ipp = Ipp(args.ipptool, "ipp://localhost:%d/ipp/print/qd" % port, workdir)
        caps = run_json([args.qd5293, "caps", "--json", "--driver", args.driver])
        epd = run_json([args.qd5293, "epd", "--json", os.path.join(args.driver, "QD5293.epd")])
        check_attributes(printer_attributes(ipp), caps, epd)

        jobs = [
            ("photo", os.path.join(workdir, "photo.jpg"), "image/jpeg",
             """  ATTR keyword media iso_a4_210x297mm
  ATTR keyword print-color-mode color
  ATTR resolution printer-resolution 300dpi
  ATTR keyword sides one-sided
  ATTR integer copies 2""",
             {"pages": 2, "paper": 9, "dpi": 300, "colour": True, "duplex": False, "impressions": 2}),
            ("picture", os.path.join(workdir, "picture.png"), "image/png",
             """  ATTR collection media-col {
    MEMBER collection media-size {
      MEMBER integer x-dimension 21590
      MEMBER integer y-dimension 27940
    }
    MEMBER keyword media-source tray-2
    MEMBER keyword media-type stationery-heavyweight
  }
  ATTR keyword print-color-mode monochrome
  ATTR resolution printer-resolution 600dpi
  ATTR keyword sides two-sided-long-edge""",
             {"pages": 1, "paper": 1, "dpi": 600, "colour": False, "duplex": True, "media": 2}),
            ("blocks", os.path.join(workdir, "blocks.pdf"), "application/pdf",
             """  ATTR keyword media jis_b5_182x257mm
  ATTR keyword print-color-mode color
  ATTR resolution printer-resolution 600dpi
  ATTR keyword sides two-sided-short-edge
  ATTR integer copies 3""",
             # A blue block on page 1, a green one on page 2.
             {"pages": 2, "paper": 13, "dpi": 600, "colour": True, "duplex": True, "copies": 3,
              "impressions": 6,
              "planes": {1: {"cyan": True, "magenta": True, "yellow": False}, 2: {"yellow": True}}}),
            ("postcard", os.path.join(workdir, "postcard.pwg"), "image/pwg-raster",
             """  ATTR keyword print-color-mode monochrome
  ATTR keyword sides one-sided""",
             {"pages": 1, "paper": 43, "dpi": 300, "colour": False, "duplex": False}),
        ]
        # Documents are spooled and queued; PAPPL streams raster jobs, which it takes only
        # while the printer is idle, so that one goes last.
        for batch in (jobs[:3], jobs[3:]):
            submitted = [(name, print_job(ipp, path, name, fmt, attrs), expected)
                         for name, path, fmt, attrs, expected in batch]
            for name, job_id, expected in submitted:
                attrs = wait_for_job(ipp, job_id)
                check(attrs["job-state"] in ("completed", 9),
                      "job %s ended %s: %s" % (name, attrs["job-state"], attrs.get("job-state-message")))
                check(attrs.get("job-impressions-completed") == expected.get("impressions", expected["pages"]),
                      "job %s: %s impressions" % (name, attrs.get("job-impressions-completed")))
                check_output(args.qd5293, os.path.join(out, name + ".prn"), workdir, expected)

        # Damaged documents fail, and the job says why; the printer goes on.
        for source, damaged, document_format in (("blocks.pdf", "broken.pdf", "application/pdf"),
                                                 ("picture.png", "broken.png", "image/png")):
            with open(os.path.join(workdir, source), "rb") as f:
                whole = f.read()
            broken = os.path.join(workdir, damaged)
            with open(broken, "wb") as f:
                f.write(whole[:24] + bytes(range(256)) * 2)
            job_id = print_job(ipp, broken, damaged, document_format,
                               "  ATTR keyword media iso_a4_210x297mm")
            attrs = wait_for_job(ipp, job_id)
            check(attrs["job-state"] in ("aborted", 8), "%s ended %s" % (damaged, attrs["job-state"]))
            message = attrs.get("job-state-message", "")
            # The message names the document (by its spool file) and the fault.
            check("broken" in message and message.rsplit(":", 1)[-1].strip() != "",
                  "the job's state message gives no reason: '%s'" % message)
        check(printer_attributes(ipp)["printer-state"] in ("idle", 3), "the printer did not go on")

        # A termination request shuts the server down (the shutdown sub-command lets it wait
        # half a minute for idle clients).
        server.terminate()
        check(server.wait(timeout=TIMEOUT) == 0, "the server did not shut down cleanly")
        server = None
        print("printer application: %d IPP requests, %d jobs printed and decoded" % (ipp.count, len(jobs)))
        return 0
    except (Failure, subprocess.SubprocessError, OSError, KeyError) as e:
        print("FAIL: %s: %s" % (type(e).__name__, e), file=sys.stderr)
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                lines = [l for l in f if "response:" not in l and "request:" not in l]
            sys.stderr.write("".join(lines[-60:]))
        return 1
    finally:
        if server is not None and server.poll() is None:
            server.kill()
            server.wait()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
