#!/usr/bin/env python3
"""The manual pages and the bash completion around the programs.

Usage: man_pages_test.py --man-dir DIR --filter-page FILE --ppd FILE --qd5293 PROGRAM
                         --completion FILE

- Every page (the ones written from --help and the filter's hand-written one) formats
  without a warning from groff.
- Each page written from a --help names every option of that help as a term.
- The filter's page lists exactly the PPD's options, and for each option with a fixed set of
  choices every choice the PPD offers.
- The completion of qd5293 offers the commands, actions, options and printer names that the
  program itself names, for a table of command lines.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

# Options whose choices are the printer's tables (papers, media) rather than a fixed set.
TABLE_OPTIONS = {"PageSize", "PageRegion", "MediaType"}


def groff_warnings(page):
    done = subprocess.run(["groff", "-man", "-t", "-ww", "-z", page], capture_output=True,
                          text=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    return done.stderr.strip() or (None if done.returncode == 0 else "exit %d" % done.returncode)


def ppd_options(ppd):
    """{keyword: [choices]} of the PPD's OpenUI options."""
    options = {}
    with open(ppd, encoding="latin-1") as f:
        text = f.read()
    for keyword in re.findall(r"^\*OpenUI \*(\w+)", text, re.M):
        options[keyword] = re.findall(r"^\*%s ([\w.]+)[/:]" % keyword, text, re.M)
    return options


def page_options(page):
    """{keyword: text} of the .TP entries of the page's OPTIONS section."""
    with open(page) as f:
        text = f.read()
    section = re.search(r"^\.SH OPTIONS\n(.*?)^\.SH ", text, re.M | re.S).group(1)
    entries = {}
    for entry in section.split(".TP\n")[1:]:
        first, _, rest = entry.partition("\n")
        entries[first.split()[1]] = rest
    return entries


def help_terms_missing(man_dir, qd5293):
    """What the pages of qd5293 and its commands lack of the option terms of their help."""
    problems = []
    help_text = subprocess.run([qd5293, "--help"], capture_output=True, text=True).stdout
    commands = re.findall(r"^  ([a-z][a-z-]*)  ", help_text, re.M)
    for command in commands:
        page = os.path.join(man_dir, "qd5293-%s.1" % command)
        help_text = subprocess.run([qd5293, command, "--help"], capture_output=True,
                                   text=True).stdout
        # The helps' lists start two spaces in.
        terms = {m.group(1) for m in re.finditer(r"^  (-\S.*?)(?: {2,}|$)", help_text, re.M)}
        with open(page) as f:
            roff = f.read().replace("\\-", "-").replace("\\e", "\\")
        named = set(re.findall(r"^\.B (.*)$", roff, re.M))
        if terms - named:
            problems.append("%s lacks the terms %s of its help" % (os.path.basename(page),
                                                                  sorted(terms - named)))
    return problems


def complete(completion, qd5293, words, home):
    """COMPREPLY for the command line WORDS (the last one being completed)."""
    script = ('source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); '
              '_qd5293; printf "%s\\n" "${COMPREPLY[@]}"')
    env = dict(os.environ, QD5293_HOME=home,
               PATH=os.path.dirname(os.path.abspath(qd5293)) + os.pathsep + os.environ["PATH"])
    done = subprocess.run(["bash", "-c", script, "completion", os.path.abspath(completion),
                           *words], capture_output=True, text=True, env=env, timeout=60, cwd=home)
    return [w for w in done.stdout.split("\n") if w]


def main():
    parser = argparse.ArgumentParser()
    for option in ("--man-dir", "--filter-page", "--ppd", "--qd5293", "--completion"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    problems = []

    pages = sorted(glob.glob(os.path.join(args.man_dir, "*.[18]"))) + [args.filter_page]
    if len(pages) < 3:
        problems.append("only %d manual pages in %s" % (len(pages), args.man_dir))
    for page in pages:
        warnings = groff_warnings(page)
        if warnings:
            problems.append("%s: %s" % (os.path.basename(page), warnings))

    problems += help_terms_missing(args.man_dir, args.qd5293)

    wanted, documented = ppd_options(args.ppd), page_options(args.filter_page)
    if set(wanted) != set(documented):
        problems.append("the filter's page lists %s, the PPD %s"
                        % (sorted(documented), sorted(wanted)))
    for keyword, choices in wanted.items():
        if keyword in TABLE_OPTIONS or keyword not in documented:
            continue
        missing = [c for c in choices if not re.search(r"\b%s\b" % re.escape(c),
                                                       documented[keyword])]
        if missing:
            problems.append("the filter's page does not name %s of %s" % (missing, keyword))

    with tempfile.TemporaryDirectory() as home:
        subprocess.run([args.qd5293, "printer", "add", "Office 2"], env=dict(
            os.environ, QD5293_HOME=home), capture_output=True, check=True)
        commands = re.findall(r"^  ([a-z][a-z-]*)  ",
                              subprocess.run([args.qd5293, "--help"], capture_output=True,
                                             text=True).stdout, re.M)
        cases = [
            (["qd5293", ""], commands),
            (["qd5293", "de"], ["devmode", "decode"]),
            (["qd5293", "printer", ""], ["add", "list", "remove", "set-devmode"]),
            (["qd5293", "devmode", "v"], ["validate"]),
            (["qd5293", "decode", "--"], ["--epd", "--help", "--image-only", "--json"]),
            (["qd5293", "caps", "--d"], ["--devmode", "--driver"]),
            (["qd5293", "print", "--printer", ""], ["Office\\ 2"]),
            (["qd5293", "printer", "remove", "Off"], ["Office\\ 2"]),
            (["qd5293", "devmode", "convert", "--mode", ""], ["convert", "351", "default"]),
            (["qd5293", "print", "--blank", ""], []),
        ]
        for words, expected in cases:
            got = complete(args.completion, args.qd5293, words, home)
            if sorted(got) != sorted(expected):
                problems.append("completing %r gave %s, not %s" % (" ".join(words), got, expected))
        # Every command offers options, each of them named in its help.
        for command in commands:
            got = complete(args.completion, args.qd5293, ["qd5293", command, "--"], home)
            help_text = subprocess.run([args.qd5293, command, "--help"], capture_output=True,
                                       text=True).stdout
            if not got or any(not re.search(r"(?<![\w-])%s\b" % re.escape(o), help_text)
                              for o in got):
                problems.append("completing 'qd5293 %s --' gave %s" % (command, got))

    if problems:
        print("FAIL:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1
    print("manual pages: %d pages format cleanly, the filter's page matches the PPD; "
          "completion: %d cases" % (len(pages), len(cases)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
