#!/usr/bin/env python3
"""bench/bench_table.py reads what the bench programs write when scripts/bench.sh gives them a
--benchmark_filter: the results of the benchmarks it matched, and an empty JSON file from a
program of which it matched none; the tables show what ran and say when nothing did.

Usage: bench_table_test.py BUILD_DIR
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import bench_table  # noqa: E402

# (program, filter) as scripts/bench.sh runs them; what the tables must then show.
RUNS = [
    ("bench_raster_kernels", "BM_Rop3Row_Color24/204$|BM_MemcpyRow_Color24"),
    ("bench_block_coders", "NoSuchBenchmark"),
]


def main():
    build = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory(prefix="qdbench-") as results:
        for program, regex in RUNS:
            r = subprocess.run([os.path.join(build, "bench", program),
                                "--benchmark_min_time=0.01", "--benchmark_filter=" + regex,
                                "--benchmark_out=" + os.path.join(results, program + ".json"),
                                "--benchmark_out_format=json"],
                               capture_output=True, text=True, timeout=120)
            if r.returncode != 0:
                problems.append("%s failed: %s" % (program, r.stderr.strip()))
        loaded = bench_table.load_results(results)
        if "bench_block_coders" in loaded:
            problems.append("a program that matched nothing has results")
        kernels = bench_table.pixel_rows(loaded, bench_table.RASTER_KERNELS, bench_table.rop_name)
        if [row[0] for row in kernels] != ["Rop3Row_Color24/0xCC"]:
            problems.append("raster kernel rows: %r" % kernels)
        elif "–" in kernels[0]:
            problems.append("the kernel row lacks a figure: %r" % (kernels[0],))
        coders = bench_table.table("Block coders", ["coder", "MP/s"],
                                   bench_table.pixel_rows(loaded, bench_table.BLOCK_CODERS))
        if not any(line.startswith("No benchmark of this table ran") for line in coders):
            problems.append("the empty table does not say so: %r" % coders)
    if problems:
        print("FAIL: " + "; ".join(problems), file=sys.stderr)
        return 1
    print("PASS: the tables of a filtered run")
    return 0


if __name__ == "__main__":
    sys.exit(main())
