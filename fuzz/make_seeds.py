#!/usr/bin/env python3
"""Writes the seed inputs of the spool_writes and sample_bitmap harnesses (fuzz/corpus/).

spool_writes seeds are documents in the harness's operation format (spool_writes_fuzzer.cpp):
bands of every image kind on the small page and on the A4 page, later pages, records split
over writes and sent in one write, bands with more lines than announced, an aborted job.
sample_bitmap seeds are small 24-bit and 256-colour sample pictures like the test fixtures'.
"""
import os
import struct
import sys

NAMES = {1: b"DEVMODE***", 2: b"JOBNAME***", 3: b"SATRTDOC**", 4: b"STARTPAGE*",
         5: b"RESETPAGE*", 6: b"PAPERINFO*", 7: b"COLORIMAGE", 8: b"GRAYIMAGE*",
         9: b"BLACKIMAGE", 10: b"BLACKTEXT*", 11: b"ENDPAGE***", 12: b"ENDDOC****",
         14: b"WATERMARK*", 15: b"NEXTBAND**", 16: b"COLIMGEND*", 17: b"GRAYIMGEND",
         18: b"BLKIMGEND*", 19: b"BLTXIMGEND", 20: b"IMAGESIZE*"}
COLOR, GRAY, BLACK, TEXT = 7, 8, 9, 10


def write(data):
    return struct.pack("<H", len(data)) + data


def name(record):
    return struct.pack("<HB", 0xFFFD - 1, record)


def record(record, payload):
    return struct.pack("<HBH", 0xFFFB, record, len(payload)) + payload


def lines(count, length, fill):
    return struct.pack("<HHHB", 0xFFFD, count, length, fill)


PAGE_START = struct.pack("<H", 0xFFFF)
PAGE_END = struct.pack("<H", 0xFFFE)


def line_bytes(kind, width):
    bits = {COLOR: 24, GRAY: 8}.get(kind, 1)
    return (width * bits + 31) // 32 * 4


def band(kind, rows, width, fill=0x55, extra_lines=0):
    length = line_bytes(kind, width)
    return (record(20, struct.pack("<ii", rows * length, rows)) + name(kind) +
            lines(rows + extra_lines, length, fill) + name(kind + 9))


def page(kind, width, length, height, fill=0x55, last_page_end=True):
    out = b""
    bands = (length + height - 1) // height
    for b in range(bands):
        rows = min(height, length - b * height)
        out += band(kind, rows, width, fill)
        if b == bands - 1 and last_page_end:
            out += name(11)
        out += name(15)
    return out


def head(prelude, colour_mode=0, print_mode=0, flags=0, geometry=0):
    return bytes([prelude | flags, colour_mode, print_mode, geometry])


SMALL = (61, 40, 16)
A4 = (4961, 7014, 136)


def spool_seeds():
    seeds = {}
    for kind, mode in ((COLOR, 4), (GRAY, 12), (BLACK, 8), (TEXT, 5)):
        seeds[f"small_{mode}_{kind}"] = (head(2, print_mode=mode) + page(kind, *SMALL) +
                                         PAGE_END + name(12))
    seeds["small_300_colour_compressed"] = (head(2, print_mode=2, flags=0x08, geometry=1) +
                                            page(COLOR, *SMALL) + PAGE_END + name(12))
    seeds["small_toner_save_black"] = (head(2, print_mode=10, flags=0x10) +
                                       page(BLACK, *SMALL, fill=0x0F) + PAGE_END + name(12))
    seeds["small_stamp_white_paper"] = (head(2, print_mode=4, flags=0x20 | 0x40) +
                                        page(COLOR, *SMALL, fill=0x80) + PAGE_END + name(12))
    # A second page, a reset between them, and a job name.
    paper = bytearray(100)
    struct.pack_into("<hh", paper, 2, 4, 0)
    struct.pack_into("<hhh", paper, 12, 1, 10000, 600)
    struct.pack_into("<ii", paper, 92, 61, 16)
    struct.pack_into("<ii", paper, 84, 61, 40)
    seeds["two_pages_job_name"] = (
        head(1) + record(2, "Fuzz".encode("utf-16-le")) + record(6, bytes(paper)) + name(3) +
        page(COLOR, *SMALL) + PAGE_END + PAGE_START + record(6, bytes(paper)) + name(4) +
        page(COLOR, *SMALL, fill=0x11) + PAGE_END + name(5) + name(12))
    # Records cut over writes: a name in two halves, a geometry payload in three pieces.
    seeds["split_records"] = (head(1) + write(b"PAPER") + write(b"INFO*") +
                              write(bytes(paper[:10])) + write(bytes(paper[10:60])) +
                              write(bytes(paper[60:])) + name(3) + page(COLOR, *SMALL) +
                              PAGE_END + name(12))
    # More lines than the size record announced, then a good band.
    seeds["longer_than_announced"] = (head(2) + band(COLOR, 4, 61, extra_lines=3) +
                                      band(COLOR, 16, 61) + name(15) + PAGE_END + name(12))
    seeds["bogus_sizes"] = (head(2) + record(20, struct.pack("<ii", -184, -1)) + name(COLOR) +
                            lines(2, 184, 1) + name(16) +
                            record(20, struct.pack("<ii", 0x7FFFFFF0, 16)) + name(COLOR) +
                            name(16) + PAGE_END + name(12))
    seeds["aborted_in_band"] = (head(2, flags=0x04) + record(20, struct.pack("<ii", 16 * 184, 16)) +
                                name(COLOR) + lines(5, 184, 0x33))
    # One A4 colour band at 600 dpi and one at 300 dpi.
    seeds["a4_colour_band"] = head(3, flags=0x08) + band(COLOR, 136, 4961) + name(15) + name(12)
    seeds["a4_300_grey_band"] = (head(3, print_mode=26, geometry=1) + band(GRAY, 68, 2480) +
                                 name(15) + name(12))
    return seeds


def bmp(width, height, bits, palette=None, pixel=lambda x, y: 0):
    table = b"".join(bytes([b, g, r, 0]) for r, g, b in (palette or []))
    row = (width * bits + 31) // 32 * 4
    rows = b""
    for y in range(abs(height)):
        line = b""
        for x in range(width):
            v = pixel(x, y)
            line += bytes([v % 256]) if bits == 8 else bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))
        rows += line + bytes(row - len(line))
    offset = 54 + len(table)
    size = offset + len(rows)
    header = struct.pack("<2sIHHI", b"BM", size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 3780, 3780,
                       len(palette or []), 0)
    return header + info + table + rows


def bitmap_seeds():
    return {
        "rgb_7x5.bmp": bmp(7, 5, 24, pixel=lambda x, y: (37 * x << 16) | (29 * y << 8) | 200),
        "rgb_top_down.bmp": bmp(3, -4, 24, pixel=lambda x, y: 0x102030 * (x + 1)),
        "palette_256.bmp": bmp(6, 2, 8, [(i, 255 - i, i * 7 % 256) for i in range(256)],
                               lambda x, y: x * 31 + y * 57),
        "palette_3.bmp": bmp(7, 3, 8, [(255, 0, 0), (0, 0, 255), (10, 200, 30)],
                             lambda x, y: x % 3),
    }


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    for folder, seeds in (("spool_writes", spool_seeds()), ("sample_bitmap", bitmap_seeds())):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        for file, data in seeds.items():
            with open(os.path.join(root, folder, file), "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
