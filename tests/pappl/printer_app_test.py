#!/usr/bin/env python3
"""The printer application as IPP clients use it.

Starts qd5293-printer-app with a private state directory on a free loopback port, refuses
file devices outside their directory, adds a printer with a file device, checks its IPP
attributes against the driver set's own answers (EPD file and device capabilities), prints a
JPEG, a PNG, a PDF and a grey PWG raster page with media, colour mode, resolution, sides and
copies through ipptool, waits for each job and decodes the printer data with `qd5293 decode`;
prints a landscape page with each orientation-requested, print-scaling and media-col margins
and finds where its block lands on the sheet; prints a page range; checks that a damaged
document fails with the reason (and no server path) in the job's state message and leaves no
file; that a PDF job gives the same bytes as `qd5293 print` with the same settings; and that a
job cancelled inside its first page ends that page and its document. Runs in parallel with
other tests (see app_harness).
"""
import argparse
import os
import socket
import subprocess
import sys

from app_harness import (FINISHED, TIMEOUT, Failure, cancel_job, check, decode, ink_box,
                         job_attributes, print_job, printer_attributes, run_json, run_test,
                         wait_for_job, wait_until, Server)

# A landscape A5 page (595 x 420 pt) with a black block of 200 x 100 pt at its top left, on
# A4 at 300 dpi (2480 x 3508 pixels) with 10 mm margins (118 pixels; the printer's own are
# 5 mm): where the block lands on the sheet, as (left, top, right, bottom) pixels.
PLACEMENT_MEDIA = """  ATTR collection media-col {
    MEMBER collection media-size {
      MEMBER integer x-dimension 21000
      MEMBER integer y-dimension 29700
    }
    MEMBER integer media-left-margin %d
    MEMBER integer media-right-margin 1000
    MEMBER integer media-top-margin 1000
    MEMBER integer media-bottom-margin 1000
  }
  ATTR resolution printer-resolution 300dpi
  ATTR keyword print-color-mode monochrome"""
PLACEMENTS = [
    # name, left margin, orientation-requested, print-scaling, block
    # Fitted upright: scale 0.905, the page centred down the sheet, the block at its top left.
    ("portrait-fit", 1000, 3, "fit", (118, 963, 872, 1340)),
    # A page larger than the area: 'auto-fit' fits it.
    ("portrait-auto-fit", 1000, 3, "auto-fit", (118, 963, 872, 1340)),
    # Turned a quarter counter-clockwise (the page's top at the sheet's left): the block
    # stands at the bottom left; scale 1.284.
    ("landscape-fit", 1000, 4, "fit", (118, 2276, 653, 3346)),
    # No orientation and 'auto' on a sheet with margins: turned as the page is landscape,
    # fitted.
    ("auto", 1000, None, None, (118, 2276, 653, 3346)),
    # Turned clockwise: top right.
    ("reverse-landscape-fit", 1000, 5, "fit", (1827, 162, 2362, 1232)),
    # Upside down: bottom right of the fitted page.
    ("reverse-portrait-fit", 1000, 6, "fit", (1608, 2167, 2362, 2544)),
    # At its own size (833 x 417 pixels), centred: wider than the area, cut at its left edge.
    ("portrait-none", 1000, 3, "none", (118, 880, 834, 1297)),
    # Filling the area (scale 1.872), centred: the block's left part is cut off.
    ("portrait-fill", 1000, 3, "fill", (118, 118, 478, 898)),
    # A 2-inch left margin narrows the area: scale 0.710 from x = 600.
    ("left-margin", 5080, 3, "fit", (600, 1133, 1192, 1430)),
]


def check_placements(ipp, qd5293, out, workdir):
    for name, left_margin, orientation, scaling, block in PLACEMENTS:
        attributes = PLACEMENT_MEDIA % left_margin
        if orientation is not None:
            attributes += "\n  ATTR enum orientation-requested %d" % orientation
        if scaling is not None:
            attributes += "\n  ATTR keyword print-scaling %s" % scaling
        job_id = print_job(ipp, os.path.join(workdir, "landscape.pdf"), name, "application/pdf",
                           attributes)
        attrs = wait_for_job(ipp, job_id)
        check(attrs["job-state"] in ("completed", 9), "job %s ended %s" % (name, attrs["job-state"]))
        path = os.path.join(out, "%d-%s.prn" % (job_id, name))
        report = decode(qd5293, path, workdir, pictures="sheet")
        check(report["pages"][0]["picture"]["sheet"]["name"] == "A4", "%s: %s" % (name, report["pages"][0]))
        box = ink_box(os.path.join(workdir, os.path.basename(path) + ".pages", "page-1.png"))
        check(all(abs(a - b) <= 3 for a, b in zip(box, block)),
              "%s: the block is at %s, not %s" % (name, box, block))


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

# A4 with media-col margins that leave exactly the printer's printable area at 600 dpi
# (4724 x 6802 pixels from (118, 118)), so that pages are placed as `qd5293 print` places
# them. PAPPL's default media-source is the printer's first tray.
PRINTABLE_A4_600 = """  ATTR collection media-col {
    MEMBER collection media-size {
      MEMBER integer x-dimension 21000
      MEMBER integer y-dimension 29700
    }
    MEMBER integer media-left-margin 500
    MEMBER integer media-right-margin 505
    MEMBER integer media-top-margin 500
    MEMBER integer media-bottom-margin 406
  }
  ATTR resolution printer-resolution 600dpi
  ATTR keyword print-color-mode color"""
PRINT_SETTINGS = ["--set", "Resolution=-4", "--set", "dmDefaultSource=1"]


def check_same_as_print(ipp, qd5293, server, workdir):
    """A PDF job gives the same printer data as `qd5293 print` with the same settings: both
    draw the pages through the same strip pipeline (a page filled by a photograph, whose
    picture the strips decode once)."""
    env = dict(server.env, QD5293_HOME=os.path.join(workdir, "print-home"))
    for name in ("photo-page",):
        pdf = os.path.join(workdir, name + ".pdf")
        job_id = print_job(ipp, pdf, "same-" + name, "application/pdf", PRINTABLE_A4_600)
        attrs = wait_for_job(ipp, job_id)
        check(attrs["job-state"] in ("completed", 9), "job same-%s ended %s" % (name, attrs["job-state"]))
        expected = os.path.join(workdir, name + ".prn")
        done = subprocess.run([qd5293, "print", pdf, "-o", expected] + PRINT_SETTINGS, env=env,
                              capture_output=True, timeout=60)
        check(done.returncode == 0, "qd5293 print %s failed: %s" % (name, done.stderr.decode()))
        with open(os.path.join(server.out, "%d-same-%s.prn" % (job_id, name)), "rb") as f:
            printed = f.read()
        with open(expected, "rb") as f:
            check(printed == f.read(), "%s: the printer application's data differ from qd5293 print's" % name)


def check_cancel_ends_document(ipp_for, qd5293, server, workdir):
    """A job cancelled while it prints its first page ends that page and the document: the
    printer, a listener of the test that reads nothing until the cancel has come (so that
    the job waits inside its first page, whose data pass what the sockets hold), gets a
    stream that ends after that page."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(TIMEOUT)
    server.command("add", "-d", "held", "-m", "qd5293", "-v",
                   "socket://127.0.0.1:%d" % listener.getsockname()[1])
    ipp = ipp_for("held")
    job_id = print_job(ipp, os.path.join(workdir, "photo-pages.pdf"), "held", "application/pdf",
                       "  ATTR keyword media iso_a4_210x297mm\n"
                       "  ATTR resolution printer-resolution 600dpi\n"
                       "  ATTR keyword print-color-mode color")
    connection, _ = listener.accept()
    listener.close()
    wait_until("the job to print", lambda: job_attributes(ipp, job_id)["job-state"] in ("processing", 5))
    cancel_job(ipp, job_id)
    connection.settimeout(TIMEOUT)
    received = []
    while True:
        data = connection.recv(1 << 20)
        if not data:
            break
        received.append(data)
        # The device stays open while PAPPL has jobs: the stream is whole once the job is.
        if job_attributes(ipp, job_id)["job-state"] in FINISHED:
            connection.settimeout(1)
            try:
                while True:
                    data = connection.recv(1 << 20)
                    if not data:
                        break
                    received.append(data)
            except socket.timeout:
                pass
            break
    connection.close()
    check(job_attributes(ipp, job_id)["job-state"] in ("canceled", 7), "the held job was not cancelled")
    path = os.path.join(workdir, "held.prn")
    with open(path, "wb") as f:
        f.write(b"".join(received))
    report = decode(qd5293, path, workdir)
    check(len(report["jobs"]) == 1 and report["jobs"][0]["ended"], "the cancelled job's stream does not end")
    check(report["jobs"][0]["pages"] == 1, "the cancelled job printed %d pages" % report["jobs"][0]["pages"])


def check_output(qd5293, path, workdir, expected):
    check(os.path.exists(path), "no printer data at %s (have %s)" % (path, os.listdir(os.path.dirname(path))))
    report = decode(qd5293, path, workdir)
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

    def body(workdir, servers):
        server = Server(args.app, args.driver, workdir)
        servers.append(server)
        server.start()
        out = server.out

        # File devices write only into directories below their directory; the client is
        # told why.
        for uri in ("file://" + workdir, "file://" + out + "/../state", "file://" + out + "/x.prn"):
            refused = server.command("add", "-d", "elsewhere", "-m", "qd5293", "-v", uri,
                                     expect_success=False)
            check(refused.returncode != 0, "a printer writing to %s was added" % uri)
        server.command("add", "-d", "qd", "-m", "qd5293", "-v", "file://" + out)
        check("qd" in server.command("printers").stdout.decode().split(), "the printer is not listed")

        ipp = server.ipp(args.ipptool, "qd")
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
                check_output(args.qd5293, os.path.join(out, "%d-%s.prn" % (job_id, name)),
                             workdir, expected)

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
            # The message names the document (by the job's name, not the spool file) and
            # the fault.
            check("broken" in message and message.rsplit(":", 1)[-1].strip() != "",
                  "the job's state message gives no reason: '%s'" % message)
            check("spool" not in message and workdir not in message,
                  "the job's state message shows a server path: '%s'" % message)
        check(printer_attributes(ipp)["printer-state"] in ("idle", 3), "the printer did not go on")

        check_placements(ipp, args.qd5293, out, workdir)

        # A page range (PAPPL 1.3 takes one range per job).
        job_id = print_job(ipp, os.path.join(workdir, "ten-pages.pdf"), "ranges", "application/pdf",
                           """  ATTR keyword media iso_a4_210x297mm
  ATTR resolution printer-resolution 300dpi
  ATTR rangeOfInteger page-ranges 2-4""")
        check(wait_for_job(ipp, job_id)["job-impressions-completed"] == 3, "page-ranges: impressions")
        report = decode(args.qd5293, os.path.join(out, "%d-ranges.prn" % job_id), workdir)
        check(report["jobs"][0]["pages"] == 3, "page-ranges 2-4: %d pages" % report["jobs"][0]["pages"])
        # Page 2 has a magenta block, page 3 a yellow one, page 4 a cyan one.
        planes = [p["planes"] for p in report["pages"]]
        check("magenta" in planes[0] and "yellow" in planes[1] and "cyan" in planes[2] and
              "yellow" not in planes[0] and "cyan" not in planes[1],
              "page-ranges printed the pages %s" % planes)

        # A job that failed before it had data leaves no file; two jobs of one title do not
        # overwrite each other; nothing is left half-written.
        names = sorted(os.listdir(out))
        check(not any("broken" in n for n in names), "a failed job left %s" % names)
        check(not any(n.startswith(".") for n in names), "a job's partial file is left: %s" % names)
        check(len(names) == len(jobs) + len(PLACEMENTS) + 1,
              "outputs %s for %d jobs" % (names, len(jobs) + len(PLACEMENTS) + 1))

        check_same_as_print(ipp, args.qd5293, server, workdir)
        check_cancel_ends_document(lambda name: server.ipp(args.ipptool, name), args.qd5293,
                                   server, workdir)

        # A termination request shuts the server down.
        status, seconds = server.stop()
        check(status == 0, "the server did not shut down cleanly")
        print("printer application: %d IPP requests, %d jobs printed and decoded in %.1f s"
              % (ipp.count, len(jobs), seconds))

    return run_test(body, args.samples)


if __name__ == "__main__":
    sys.exit(main())
