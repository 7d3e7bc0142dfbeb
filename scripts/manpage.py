#!/usr/bin/env python3
"""Writes the manual pages from what the command itself prints.

  manpage.py command VERSION < (korvel --help)             -> korvel(1)
  manpage.py reference VERSION < (korvel help --markdown)  -> korvel32(3)

Both pages come from the command's own texts, so they cannot drift from it.
"""
import re
import sys

DATE = "2026-12-22"


def esc(text):
    """roff-safe text: backslashes, and a dot or quote that starts a line."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text[:1] in (".", "'"):
        text = "\\&" + text
    return text


def inline(text):
    """Markdown's `code` and **bold** as roff fonts."""
    text = esc(text)
    text = re.sub(r"\*\*(.+?)\*\*", r"\\fB\1\\fR", text)
    text = re.sub(r"`([^`]+)`", r"\\fB\1\\fR", text)
    text = re.sub(r"(?<![\w*])\*([^*]+)\*(?![\w*])", r"\\fI\1\\fR", text)
    return text


def header(name, section, version, title):
    return [f'.TH {name.upper()} {section} "{DATE}" "korvel32 {version}" "{title}"']


def command_page(version, help_text):
    lines = help_text.splitlines()
    usage = []
    while lines and (lines[0].startswith("usage:") or lines[0].startswith("       ")):
        usage.append(lines.pop(0).replace("usage:", "", 1).strip())
    out = header("korvel", 1, version, "User Commands")
    out += [".SH NAME", "korvel \\- call the functions of the korvel32 library from the shell"]
    out += [".SH SYNOPSIS"]
    for u in usage:
        out += [".nf", esc(u), ".fi"]
    out += [".SH DESCRIPTION", ".nf"]
    out += [esc(line) if line else "" for line in lines]
    out += [".fi", ".SH FILES", ".TP", ".I libkorvel32.so.1",
            "the library the command loads, found beside the command, in the",
            "library directory of its prefix, or on the system's library path",
            ".SH SEE ALSO", ".BR korvel32 (3)"]
    return out


def reference_page(version, markdown):
    out = header("korvel32", 3, version, "Library Functions Manual")
    out += [".SH NAME", "korvel32 \\- text functions for document\\-printing hosts",
            ".SH SYNOPSIS", ".nf", ".B #include <korvel32.h>", ".B #include <korvel.h>",
            ".PP", "Link with \\fI\\-lkorvel32\\fR (\\fIpkg\\-config \\-\\-libs korvel32\\fR).", ".fi"]
    in_code = False
    for line in markdown.splitlines():
        if line.startswith("<!--"):
            continue
        if line.startswith("```"):
            in_code = not in_code
            out.append(".nf" if in_code else ".fi")
            continue
        if in_code:
            out.append(esc(line))
        elif line.startswith("# "):
            out.append(".SH DESCRIPTION")
        elif line.startswith("## "):
            out.append(".SH " + esc(line[3:].upper()))
        elif line.startswith("### "):
            out.append(".SS " + esc(line[4:]))
        elif line.startswith("- "):
            out += [".IP \\(bu 2", inline(line[2:])]
        elif not line.strip():
            out.append(".PP")
        else:
            out.append(inline(line))
    out += [".SH SEE ALSO", ".BR korvel (1)"]
    # roff wants no blank lines, and a paragraph break only between text.
    tidy = []
    for line in out:
        if line == "":
            continue
        if line == ".PP" and (not tidy or tidy[-1].startswith((".PP", ".SH", ".SS", ".fi"))):
            continue
        tidy.append(line)
    return tidy


def main():
    kind, version = sys.argv[1], sys.argv[2]
    text = sys.stdin.read()
    page = command_page(version, text) if kind == "command" else reference_page(version, text)
    sys.stdout.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
