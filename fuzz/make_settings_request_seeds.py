#!/usr/bin/env python3
"""Writes the seeds of the settings_request harness (fuzz/corpus/settings_request/): the
Host, Origin and token values of the server's own page and of a foreign one, each before a
real action body the page sends (settings_request_fuzzer.cpp gives the input's layout)."""
import os
import sys

PORT = 48123
TOKEN = b"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"
HOST = b"127.0.0.1:%d" % PORT

BODIES = {
    "state": b'{"type":"state"}',
    "click": b'{"type":"click","control":"h1a2b"}',
    "select": b'{"type":"select","control":"h1a2c","index":3}',
    "drop": b'{"type":"drop","control":"h1a2c","open":true}',
    "type": b'{"type":"type","text":"A4 \\u00e9\\ud83d\\ude00"}',
    "paste": b'{"type":"paste","control":"h1a30","text":"12"}',
    "key": b'{"type":"key","key":"Tab","shift":true,"ctrl":false}',
    "key_ctrl_letter": b'{"type":"key","key":"c","ctrl":true}',
    "scroll_thumb": b'{"type":"scroll","control":"h1a31","code":"thumb","position":40}',
    "scroll_line": b'{"type":"scroll","control":"h1a31","code":"lineup"}',
    "page": b'{"type":"page","index":1}',
}


def field(value):
    """A length byte and the value; None: absent."""
    if value is None:
        return b"\x80"
    return bytes([len(value)]) + value


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                              "corpus", "settings_request")
    os.makedirs(out, exist_ok=True)
    heads = {
        "own": field(HOST) + field(b"http://" + HOST) + field(TOKEN),
        "no_origin": field(HOST) + field(None) + field(TOKEN),
        "foreign": field(b"evil.example:%d" % PORT) + field(b"http://evil.example") +
                   field(TOKEN[:-1] + b"0"),
    }
    for head_name, head in heads.items():
        for body_name, body in BODIES.items():
            if head_name != "own" and body_name not in ("click", "state"):
                continue
            with open(os.path.join(out, f"{head_name}_{body_name}"), "wb") as f:
                f.write(head + body)


if __name__ == "__main__":
    main()
