#!/usr/bin/env python3
"""The printer application under cancels and a restart.

Three printers with file devices and one with a socket device (a listener of this test that
keeps what each connection brings); rounds of parallel submits of a ten-page PDF to all of
them, cancels of printing and pending jobs, and between two halves a termination request
with jobs queued and printing, then a new start that prints what was queued. The server
stays up, every printer stream decodes as complete (cancelled jobs end cleanly after the
page in progress), no job leaves a partial file, and the server's memory does not grow
from round to round. Before the rounds: asking for the state of the paused socket printer
while a job waits on it does not connect to the printer.
"""
import argparse
import concurrent.futures
import os
import socket
import sys
import threading
import time

from app_harness import (FINISHED, Failure, cancel_job, check, decode, job_attributes, print_job,
                         printer_attributes, run_test, wait_until, Server)

PRINTERS = ("a", "b", "c", "net")
JOBS_PER_PRINTER = 2  # per round
# The first job of each printer in a round is cancelled: the whole document at 600 dpi in
# colour, long enough to be printing when the cancel comes. The second prints two pages of
# the ten in grey at 300 dpi, to keep the test short.
LONG_JOB = """  ATTR keyword media iso_a4_210x297mm
  ATTR resolution printer-resolution 600dpi
  ATTR keyword print-color-mode color"""
SHORT_JOB = """  ATTR keyword media iso_a4_210x297mm
  ATTR resolution printer-resolution 300dpi
  ATTR keyword print-color-mode monochrome
  ATTR rangeOfInteger page-ranges 4-5"""


class SocketPrinter:
    """A printer on a loopback port: each connection's data go to a file of its own."""

    def __init__(self, directory):
        self.directory = directory
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.count = 0
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.count += 1
            path = os.path.join(self.directory, "connection-%d.prn" % self.count)
            threading.Thread(target=self.receive, args=(connection, path), daemon=True).start()

    @staticmethod
    def receive(connection, path):
        with connection, open(path, "wb") as f:
            while True:
                data = connection.recv(65536)
                if not data:
                    return
                f.write(data)


def submit_round(servers_ipp, pdf, tag):
    """Parallel submits: one client at a time per printer (so that each printer's jobs queue
    in order), all printers at once."""
    def submit(printer, ipp):
        return [(ipp, print_job(ipp, pdf, "%s-%s-%d" % (tag, printer, n), "application/pdf",
                                SHORT_JOB if n % 2 else LONG_JOB))
                for n in range(JOBS_PER_PRINTER)]
    with concurrent.futures.ThreadPoolExecutor(len(servers_ipp)) as pool:
        batches = [pool.submit(submit, printer, ipp) for printer, ipp in servers_ipp.items()]
        return [job for batch in batches for job in batch.result()]


def wait_all(jobs):
    for ipp, job_id in jobs:
        wait_until("job %d" % job_id,
                   lambda: job_attributes(ipp, job_id)["job-state"] in FINISHED)


def check_probe_waits(server, network, ipp, pdf):
    """A job waiting on the stopped socket printer: asking for the printer's state connects
    to nothing (the job's device is the job's), and the job prints once the printer resumes."""
    server.command("pause", "-d", "net")
    job_id = print_job(ipp, pdf, "probe-net", "application/pdf", SHORT_JOB)
    # PAPPL asks the driver for the printer's state at most once in two seconds.
    time.sleep(2.1)
    connections = network.count
    printer_attributes(ipp)
    time.sleep(0.5)
    check(network.count == connections,
          "asking for the state of a printer with a job waiting connected to its device")
    server.command("resume", "-d", "net")
    wait_until("job %d" % job_id, lambda: job_attributes(ipp, job_id)["job-state"] in FINISHED)
    state = job_attributes(ipp, job_id)["job-state"]
    check(state in ("completed", 9), "the job waiting on the paused printer: %s" % state)


def check_streams(qd5293, directory, workdir):
    """What the socket printer got: every job on it ended."""
    jobs = 0
    for name in os.listdir(directory):
        if os.path.getsize(os.path.join(directory, name)) == 0:
            continue
        report = decode(qd5293, os.path.join(directory, name), workdir)
        check(all(j["ended"] for j in report["jobs"]), "%s: a job is not ended" % name)
        jobs += len(report["jobs"])
    return jobs


def check_outputs(qd5293, out, workdir):
    """Every file is a stream that ends; a job that completed has all its pages. Gives the
    count of files and of cancelled jobs' files."""
    names = os.listdir(out)
    check(not any(n.startswith(".") or n.endswith(".failed.prn") for n in names),
          "partial or failed outputs: %s" % names)
    for name in names:
        report = decode(qd5293, os.path.join(out, name), workdir)
        check(all(j["ended"] for j in report["jobs"]), "%s: a job is not ended" % name)
        if not name.endswith(".canceled.prn"):
            pages = 10 if name.endswith("-0.prn") else 2
            check(report["jobs"][0]["pages"] == pages,
                  "%s: %d pages, not %d" % (name, report["jobs"][0]["pages"], pages))
    return len(names), sum(n.endswith(".canceled.prn") for n in names)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--app", "--qd5293", "--samples", "--ipptool", "--driver"):
        parser.add_argument(option, required=True)
    parser.add_argument("--rounds", type=int, default=5, help="rounds of jobs on each side of the restart")
    args = parser.parse_args()
    rounds = args.rounds

    def body(workdir, servers):
        server = Server(args.app, args.driver, workdir)
        servers.append(server)
        server.start()
        for printer in PRINTERS:
            directory = os.path.join(server.out, printer)
            os.mkdir(directory)
            if printer == "net":
                network = SocketPrinter(directory)
                uri = "socket://127.0.0.1:%d" % network.port
            else:
                uri = "file://" + directory
            server.command("add", "-d", printer, "-m", "qd5293", "-v", uri)
        pdf = os.path.join(workdir, "ten-pages.pdf")
        check_probe_waits(server, network, server.ipp(args.ipptool, "net"), pdf)

        def half(tag):
            ipps = {p: server.ipp(args.ipptool, p) for p in PRINTERS}
            memory = []
            for round_number in range(rounds):
                jobs = submit_round(ipps, pdf, "%s%d" % (tag, round_number))
                # Cancel the first job of each printer (printing, or waiting for the driver
                # set), the second prints.
                time.sleep(0.3)
                for ipp, job_id in jobs[0::2]:
                    cancel_job(ipp, job_id)
                wait_all(jobs)
                check(server.alive(), "the server died in round %d" % round_number)
                memory.append(server.rss_kib())
            return memory

        started = time.monotonic()
        memory = half("r")
        # A termination request while jobs print and wait: the printing one stops at a page
        # boundary, the server is gone within seconds, the queued ones print after a start.
        ipps = {p: server.ipp(args.ipptool, p) for p in PRINTERS}
        queued = submit_round(ipps, pdf, "queued")
        time.sleep(0.3)
        status, seconds = server.stop()
        check(status == 0 and seconds < 10, "stopping took %.1f s (status %s)" % (seconds, status))
        server.start()
        ipps = {p: server.ipp(args.ipptool, p) for p in PRINTERS}
        wait_all([(ipps[ipp.uri.rsplit("/", 1)[1]], job_id) for ipp, job_id in queued])
        states = [job_attributes(ipps[ipp.uri.rsplit("/", 1)[1]], job_id)["job-state"]
                  for ipp, job_id in queued]
        completed = sum(state in ("completed", 9) for state in states)
        check(completed >= len(queued) - len(PRINTERS),
              "only %d of %d queued jobs printed after the restart: %s" % (completed, len(queued), states))
        memory += half("s")

        counts = [check_outputs(args.qd5293, os.path.join(server.out, p), workdir)
                  for p in PRINTERS if p != "net"]
        outputs = sum(files for files, _ in counts)
        check(sum(cancelled for _, cancelled in counts) > 0, "no printing job was cancelled")
        # The socket printer's connections close once its queue is empty.
        time.sleep(0.5)
        network_jobs = check_streams(args.qd5293, os.path.join(server.out, "net"), workdir)
        check(network_jobs >= rounds, "the socket printer got %d jobs" % network_jobs)
        # The first round loads fonts, colour tables and MuPDF's caches, and the allocator
        # keeps what the busiest moment took (its high-water mark moves by tens of MB with how
        # the jobs of the four printers meet). Retained pages would add about 9 MB a job, 8
        # jobs a round; lost memory is LeakSanitizer's to find (this test runs under it too).
        for first, last in ((memory[1], memory[rounds - 1]), (memory[rounds + 1], memory[-1])):
            check(last <= first * 1.5 + 32768,
                  "the server's memory grew from %d KiB to %d KiB: %s" % (first, last, memory))
        status, seconds = server.stop()
        check(status == 0, "the server did not shut down cleanly")
        print("soak: %d outputs and %d socket jobs decoded in %.1f s, server RSS by round %s KiB"
              % (outputs, network_jobs, time.monotonic() - started, memory))

    return run_test(body, args.samples)


if __name__ == "__main__":
    sys.exit(main())
