#!/usr/bin/env python3
"""Makes the benchmark table of scripts/bench.sh.

Reads the Google Benchmark JSON results of the bench/ programs (RESULTS/bench_*.json), then
measures in the same run what Google Benchmark cannot: the whole `qd5293 print` per print
mode, each beside a memcpy of its spool stream's bytes (bench_memcpy_bytes), and Ghostscript's
colour page-printer device beside the PDF path (the output of scripts/pdf-print-bench.sh,
when given). Prints the table in Markdown and writes it to RESULTS/table.md.
"""
import argparse
import glob
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Which results go into the table, with the memcpy baseline of the same bytes that the same
# program measured: (program, name pattern, baseline name; \1.. from the pattern).
RASTER_KERNELS = [
    ("bench_raster_kernels", r"BM_Rop3Row_Color24/(\d+)", "BM_MemcpyRow_Color24"),
    ("bench_raster_kernels", r"BM_Rop3Row_Gray8/(\d+)", "BM_MemcpyRow_Gray8"),
]
# The bit-block transfer into a band as pages use it: the row-wise fast path, beside the
# generic per-pixel routines and a memcpy of the band.
BIT_BLOCK_TRANSFERS = [
    ("bench_render_engine_blit", r"BM_(\w+)/grey:(\d)/fast:1", r"BM_MemcpyBand/grey:\2"),
]
BLOCK_CODERS = [
    ("bench_block_coders", r"BM_Xbicol(quick|fine|fine2)/(\w+)/real_time", "BM_MemcpyColourBand"),
    ("bench_block_coders", r"BM_Xmonoblk/(\w+)/real_time", "BM_MemcpyBlackBand"),
    ("bench_block_coders", r"BM_ZHHalftone/(\w+)", "BM_MemcpyGreyBand"),
    ("bench_mh_convert", r"BM_MHConvertColour/(\w+)", r"BM_MemcpyCodedColour/\1"),
    ("bench_mh_convert", r"BM_MHConvertBlack/(\w+)", r"BM_MemcpyCodedBlack/\1"),
]
SPOOL_PAGE = [
    ("bench_spool_page", r"BM_SpoolPage/(\w+)/real_time", "BM_MemcpyPage/real_time"),
]

RUNS = 3  # of each whole job; the median counts


def load_results(results):
    """The iteration results of each program by benchmark name. A program whose benchmarks
    the filter left out (--benchmark_filter) writes an empty file: it has no results."""
    by_program = {}
    for path in glob.glob(os.path.join(results, "bench_*.json")):
        program = os.path.splitext(os.path.basename(path))[0]
        if os.path.getsize(path) == 0:
            continue
        with open(path) as f:
            try:
                data = json.load(f)
            except json.JSONDecodeError as e:
                sys.exit("bench_table.py: %s is not Google Benchmark's JSON: %s" % (path, e))
        by_program[program] = {b["name"]: b for b in data.get("benchmarks", [])
                               if b.get("run_type", "iteration") == "iteration"
                               and not b.get("error_occurred")}
    return by_program


def mpx(b):
    """Megapixels per second of a result: its Mpx/s or pixels counter."""
    if "Mpx/s" in b:
        return b["Mpx/s"]
    if "pixels" in b:
        return b["pixels"] / 1e6
    if "items_per_second" in b:
        return b["items_per_second"] / 1e6
    return None


def seconds(b):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def paired(results, rules):
    rows = []
    for program, pattern, baseline in rules:
        found = results.get(program, {})
        for name, b in found.items():
            m = re.fullmatch(pattern, name)
            if not m:
                continue
            base = found.get(m.expand(baseline))
            rows.append((program, name, b, base))
    return rows


def short(name):
    name = re.sub(r"^BM_", "", name)
    return re.sub(r"/real_time$", "", name)


def rop_name(name):
    m = re.search(r"/(\d+)$", name)
    return re.sub(r"/\d+$", f"/0x{int(m.group(1)):02X}", short(name)) if m else short(name)


def ratio(a, b):
    return f"{a / b:.2f}" if a and b else "–"


def fmt(v, digits=0):
    return f"{v:,.{digits}f}" if v is not None else "–"


def size(bytes_):
    for unit, scale in (("MB", 1e6), ("kB", 1e3)):
        if bytes_ >= scale:
            return f"{bytes_ / scale:,.1f} {unit}"
    return f"{bytes_} B"


def table(title, header, rows):
    out = [f"**{title}**", "", "| " + " | ".join(header) + " |",
           "|" + "|".join("---" if i == 0 else "---:" for i in range(len(header))) + "|"]
    out += ["| " + " | ".join(str(c) for c in r) + " |" for r in rows]
    if not rows:
        out = out[:2] + ["No benchmark of this table ran (see --benchmark_filter)."]
    return out + [""]


def blit_rows(results):
    rows = []
    for program, name, b, base in paired(results, BIT_BLOCK_TRANSFERS):
        generic = results.get(program, {}).get(name.replace("/fast:1", "/fast:0"))
        band = "grey" if "/grey:1" in name else "colour"
        rows.append((f"{short(name).split('/')[0]} ({band})", fmt(mpx(b)),
                     fmt(mpx(generic)) if generic else "–", fmt(mpx(base)) if base else "–",
                     ratio(mpx(base) if base else None, mpx(b))))
    return rows


def pixel_rows(results, rules, namer=short):
    rows = []
    for _, name, b, base in paired(results, rules):
        if b.get("bytes_per_second", 1) == 0:
            continue  # nothing to code (no run of a blank band reaches the coder)
        rows.append((namer(name), fmt(mpx(b)), fmt(mpx(base)) if base else "–",
                     ratio(mpx(base) if base else None, mpx(b))))
    return rows


def spool_rows(results):
    rows = []
    for _, name, b, base in paired(results, SPOOL_PAGE):
        t, tb = seconds(b), seconds(base) if base else None
        rows.append((short(name), fmt(t * 1e3, 1), fmt(60 / t), fmt(tb * 1e3, 2) if tb else "–",
                     ratio(t, tb)))
    return rows


def run(args, env, timeout=600, **kw):
    return subprocess.run(args, env=env, timeout=timeout, capture_output=True, **kw)


def timed(args, env):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        r = run(args, env)
        times.append(time.perf_counter() - start)
        if r.returncode != 0:
            return None, r.stderr.decode(errors="replace").strip()
    return statistics.median(times), ""


def memcpy_baselines(build, sizes, results):
    """Seconds of a memcpy of each byte count, measured now by bench_memcpy_bytes."""
    sizes = sorted({s for s in sizes if s > 0})
    if not sizes:
        return {}
    out = os.path.join(results, "memcpy_bytes.json")
    r = subprocess.run([os.path.join(build, "bench", "bench_memcpy_bytes"),
                        "--bytes=" + ",".join(map(str, sizes)), "--benchmark_min_time=0.2",
                        "--benchmark_format=json", "--benchmark_out=" + out],
                       capture_output=True)
    if r.returncode != 0:
        return {}
    with open(out) as f:
        data = json.load(f)
    return {int(b["name"].split("/")[1]): seconds(b) for b in data["benchmarks"]}


def device_modes(build):
    """Job settings to try, as --set lists: every resolution the shipped EPD file names
    (its Res... values), in colour with and without the black-text plane and in black. Jobs
    of the same print mode are measured once."""
    resolutions = []
    try:
        with open(os.path.join(build, "driver", "QD5293.epd"), encoding="latin-1") as f:
            for line in f:
                m = re.match(r"\s*#define\s+Res\w*\s+(-?\d+)", line)
                if m and int(m.group(1)) not in resolutions:
                    resolutions.append(int(m.group(1)))
    except OSError:
        pass
    modes = []
    for res in resolutions:
        for label, settings in (("colour", ["dmColor=2", "SpecialText=1"]),
                                ("colour, black text", ["dmColor=2", "SpecialText=0"]),
                                ("black", ["dmColor=1", "ColorMode=5"])):
            modes.append((f"Resolution={res}, {label}",
                          [a for s in [f"Resolution={res}"] + settings for a in ("--set", s)]))
    return modes


def walk(node):
    if isinstance(node, dict):
        for k, v in node.items():
            yield k, v
            yield from walk(v)
    elif isinstance(node, list):
        for v in node:
            yield from walk(v)


def spool_facts(qd5293, env, base_args, directory):
    """Print mode, page count and bytes of the job's spool stream."""
    spool = os.path.join(directory, "job.spool")
    r = run(base_args + ["--raw-spool", "-o", spool], env)
    if r.returncode != 0:
        return None
    d = run([qd5293, "spool-dump", "--json", spool], env)
    if d.returncode != 0:
        return None
    dump = json.loads(d.stdout)
    modes = [v for k, v in walk(dump) if k == "PrintMode"]
    pages = sum(1 for k, v in walk(dump)
                if k in ("record", "name", "id") and v in ("SATRTDOC**", "STARTPAGE*"))
    return {"mode": modes[0] if modes else None, "pages": max(pages, 1),
            "bytes": os.path.getsize(spool)}


def print_rows(build, results_dir):
    qd5293 = os.path.join(build, "bin", "qd5293")
    if not os.access(qd5293, os.X_OK):
        return [], "qd5293 is not built"
    home = tempfile.mkdtemp(prefix="qd5293-bench-home-")
    try:
        env = dict(os.environ, QD5293_HOME=home,
                   QD5293_DRIVER_DIR=os.path.join(build, "driver"))
        # The built-in test page when `qd5293 print` has a default input, else a blank page.
        probe = run([qd5293, "print", "-o", os.devnull], env)
        document, what = ([], "the built-in test page") if probe.returncode == 0 else \
            (["--blank", "1"], "one blank page (`--blank 1`; this build has no default input)")
        jobs = []
        for label, settings in device_modes(build):
            args = [qd5293, "print"] + document + settings
            facts = spool_facts(qd5293, env, args, home)
            if facts is None or any(j[1]["mode"] == facts["mode"] for j in jobs):
                continue
            t, error = timed(args + ["-o", os.devnull], env)
            if t is not None:
                jobs.append((label, facts, t))
        baselines = memcpy_baselines(build, [j[1]["bytes"] for j in jobs], results_dir)
        rows = []
        for label, facts, t in jobs:
            base = baselines.get(facts["bytes"])
            rows.append((f"print mode {facts['mode']} ({label})", facts["pages"], fmt(t, 2),
                         fmt(facts["pages"] * 60 / t, 1), size(facts["bytes"]),
                         fmt(base * 1e6, 1) if base else "–"))
        return rows, what
    finally:
        shutil.rmtree(home, ignore_errors=True)


def machine():
    model, cores = "unknown", os.cpu_count()
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True).stdout
        for line in out.splitlines():
            if line.startswith("Model name:"):
                model = line.split(":", 1)[1].strip()
    except OSError:
        pass
    return model, cores


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--results", required=True)
    parser.add_argument("--pdf-speed", help="output of scripts/pdf-print-bench.sh to include")
    a = parser.parse_args()
    results = load_results(a.results)
    model, cores = machine()
    lines = [f"Measured {time.strftime('%Y-%m-%d', time.gmtime())} on {model}, {cores} cores "
             f"(`lscpu`); memcpy baselines of the same bytes measured in the same run.", ""]
    lines += table("Raster kernels called once a pixel (the generic routines): one 4,724-pixel "
                   "band row, ROP3 code", [
        "kernel", "MP/s", "memcpy MP/s", "memcpy ÷ kernel"],
        pixel_rows(results, RASTER_KERNELS, rop_name))
    lines += table("Bit-block transfers into one 4,724 x 148 band (QD5293ra)", [
        "transfer (band)", "MP/s", "generic MP/s", "memcpy MP/s", "memcpy ÷ transfer"],
        blit_rows(results))
    lines += table("Block coders and MH: A4 600 dpi bands (photo, text, blank)", [
        "coder / band", "MP/s", "memcpy MP/s", "memcpy ÷ coder"],
        pixel_rows(results, BLOCK_CODERS))
    lines += table("Spool side: one A4 600 dpi colour page through RB3817um.so", [
        "page", "ms/page", "pages/min", "memcpy of the page, ms", "÷ memcpy"],
        spool_rows(results))
    rows, what = print_rows(a.build, a.results)
    lines += table(f"Whole `qd5293 print` per print mode: {what}, process start included, "
                   f"median of {RUNS}", ["print mode", "pages", "s/job", "pages/min",
                                         "spool stream", "memcpy of the stream, µs"], rows)
    if a.pdf_speed and os.path.exists(a.pdf_speed):
        with open(a.pdf_speed) as f:
            lines += ["**PDF → printer data beside Ghostscript's `cljet5c` device at 600 dpi "
                      "(scripts/pdf-print-bench.sh, same documents, medians)**", "", "```",
                      f.read().rstrip(), "```", ""]
    else:
        lines += ["PDF → printer data beside Ghostscript: not measured (no "
                  "scripts/pdf-print-bench.sh, or it failed).", ""]
    text = "\n".join(lines)
    with open(os.path.join(a.results, "table.md"), "w") as f:
        f.write(text + "\n")
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
