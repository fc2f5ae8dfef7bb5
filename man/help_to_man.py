#!/usr/bin/env python3
"""Writes a manual page from a program's --help text, so that the two cannot differ.

Usage: help_to_man.py --name NAME --section N (--summary TEXT | --summary-of COMMAND)
                      [--extra FILE] [--version V] -o OUTPUT -- PROGRAM [ARGS...]

PROGRAM ARGS is run (for example `qd5293 print --help`) and its standard output is read as
the tools of this project write their help:

    usage: LINE              the synopsis; indented lines continue it
           LINE
    Sentences.               paragraphs of the description
      TERM   text            a list: a term, two or more spaces, its text; lines indented
             text            to the text continue it, lines indented deeper make a list
                             inside it; an indented line without such a gap is shown as
                             it stands
    Heading:                 a line ending in a colon before a list is the list's heading
    Exit status: ...         the paragraph becomes the EXIT STATUS section

The first list of the help is the OPTIONS section, later ones follow under their headings.
The roff of --extra FILE (FILES, ENVIRONMENT, SEE ALSO, ...) is added at the end. The date
is that of SOURCE_DATE_EPOCH when it is set, for reproducible builds.
"""
import argparse
import datetime
import os
import re
import subprocess
import sys

ITEM = re.compile(r"^(\S.*?)\s{2,}(\S.*)$")
# "Label: text" starts a paragraph of its own.
LABEL = re.compile(r"^[A-Z][\w -]*: \S")


def roff(text):
    """Text escaped for roff: backslashes, option dashes, and a leading dot or quote."""
    text = text.replace("\\", "\\e")
    text = re.sub(r"(?<![A-Za-z0-9])-", r"\\-", text)
    text = re.sub(r"(?<=\\-)-", r"\\-", text)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


def split_usage(lines):
    """The synopsis lines (without 'usage: ') and the rest."""
    if not lines or not lines[0].lower().startswith("usage:"):
        raise SystemExit("help_to_man: the help does not start with 'usage:'")
    first = lines[0][len("usage:"):]
    margin = indent_of(first) + len("usage:")
    synopsis = [first.strip()]
    rest = 1
    while rest < len(lines) and lines[rest].startswith(" "):
        # Alternative forms line up with the first; deeper lines continue the form before.
        line = lines[rest]
        if indent_of(line) <= margin:
            synopsis.append(line.strip())
        else:
            synopsis[-1] += "\n    " + line.strip()
        rest += 1
    return synopsis, lines[rest:]


def parse_list(lines):
    """Items of an indented list: (term, text lines, nested items) or (None, verbatim line)."""
    base = min(indent_of(l) for l in lines)
    items = []
    i = 0
    while i < len(lines):
        line = lines[i]
        body = line.strip()
        match = ITEM.match(body)
        following = lines[i + 1:]
        if match:
            term, first = match.group(1), match.group(2)
            column = indent_of(line) + line.strip().find(first, len(term))
            text, i = [first], i + 1
        elif following and indent_of(following[0]) > base:
            # A term as long as its column leaves one space before its text; the next line
            # shows where the text starts.
            column = indent_of(following[0])
            if len(line) > column and line[column - 1] == " " and line[column] != " ":
                term, text = line[:column].strip(), [line[column:].strip()]
            else:
                term, text = body, []
            i += 1
        else:
            items.append((None, body, []))
            i += 1
            continue
        nested = []
        while i < len(lines) and indent_of(lines[i]) > base:
            if indent_of(lines[i]) > column or nested:
                nested.append(lines[i])
            else:
                text.append(lines[i].strip())
            i += 1
        items.append((term, " ".join(text), parse_list(nested) if nested else []))
    return items


def list_roff(items):
    out = []
    verbatim = False
    for term, text, nested in items:
        if term is None:
            if not verbatim:
                out += [".PP", ".nf"]
                verbatim = True
            out.append(roff(text))
            continue
        if verbatim:
            out.append(".fi")
            verbatim = False
        out += [".TP", ".B " + roff(term), roff(text)] if text else [".TP", ".B " + roff(term)]
        if nested:
            out += [".RS"] + list_roff(nested) + [".RE"]
    if verbatim:
        out.append(".fi")
    return out


def blocks(lines):
    """Paragraphs (text) and lists, each a list's heading kept with it."""
    result = []
    i = 0
    while i < len(lines):
        if not lines[i].strip():
            i += 1
            continue
        if lines[i].startswith(" "):
            start = i
            while i < len(lines) and (lines[i].startswith(" ") or not lines[i].strip()):
                i += 1
            listed = [l for l in lines[start:i] if l.strip()]
            heading = None
            if result and result[-1][0] == "text" and result[-1][1][-1].endswith(":"):
                paragraph = result.pop()[1]
                heading = paragraph[-1][:-1]
                if paragraph[:-1]:
                    result.append(("text", paragraph[:-1]))
            result.append(("list", heading, parse_list(listed)))
            continue
        start = i
        i += 1
        while (i < len(lines) and lines[i].strip() and not lines[i].startswith(" ")
               and not LABEL.match(lines[i])):
            i += 1
        result.append(("text", lines[start:i]))
    return result


def man_page(args, help_text):
    lines = help_text.rstrip("\n").split("\n")
    synopsis, rest = split_usage(lines)
    date = datetime.datetime.fromtimestamp(
        int(os.environ.get("SOURCE_DATE_EPOCH", "0")) or datetime.datetime.now().timestamp(),
        datetime.timezone.utc).strftime("%Y-%m-%d")
    out = ['.TH "%s" "%s" "%s" "qd5293 %s" "QD5293 driver set"'
           % (args.name.upper(), args.section, date, args.version),
           ".SH NAME", "%s \\- %s" % (roff(args.name), roff(args.summary)),
           ".SH SYNOPSIS", ".nf"]
    for form in synopsis:
        out += [roff(l) for l in form.split("\n")]
    out += [".fi", ".SH DESCRIPTION"]
    exit_status = []
    options_done = False
    for block in blocks(rest):
        if block[0] == "text":
            text = " ".join(block[1])
            if text.lower().startswith("exit status:"):
                exit_status.append(text[len("exit status:"):].strip())
                continue
            out += [".PP", roff(text)]
        else:
            heading, items = block[1], block[2]
            if not options_done and heading is None and any(t for t, _, _ in items):
                out.append(".SH OPTIONS")
                options_done = True
            elif heading is not None:
                out += [".SS " + roff(heading[:1].upper() + heading[1:])]
            out += list_roff(items)
    if exit_status:
        out += [".SH EXIT STATUS"] + [roff(t) for t in exit_status]
    if args.extra:
        with open(args.extra) as f:
            out.append(f.read().rstrip("\n"))
    return "\n".join(out) + "\n"


def command_summary(program, command):
    """The text of COMMAND in the list of commands of `PROGRAM --help`."""
    done = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=60)
    for line in done.stdout.split("\n"):
        match = ITEM.match(line.strip())
        if line.startswith(" ") and match and match.group(1) == command:
            return match.group(2)
    sys.exit("help_to_man: %s --help does not list %s" % (program, command))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--name", required=True)
    parser.add_argument("--section", required=True)
    summary = parser.add_mutually_exclusive_group(required=True)
    summary.add_argument("--summary")
    summary.add_argument("--summary-of", metavar="COMMAND",
                         help="the summary the program's own --help gives COMMAND")
    parser.add_argument("--version", default="")
    parser.add_argument("--extra")
    parser.add_argument("-o", dest="output", required=True)
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    done = subprocess.run(args.command, capture_output=True, text=True, timeout=60,
                          env=dict(os.environ, LC_ALL="C.UTF-8", COLUMNS="80"))
    if done.returncode != 0 or not done.stdout:
        sys.exit("help_to_man: %s exited with %d: %s"
                 % (" ".join(args.command), done.returncode, done.stderr.strip()))
    if args.summary_of:
        args.summary = command_summary(args.command[0], args.summary_of)
    page = man_page(args, done.stdout)
    temporary = args.output + ".tmp"
    with open(temporary, "w") as f:
        f.write(page)
    os.replace(temporary, args.output)


if __name__ == "__main__":
    main()
