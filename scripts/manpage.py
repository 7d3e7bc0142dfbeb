#!/usr/bin/env python3
"""Writes the manual pages from what the command itself prints.

  manpage.py command VERSION < (korvel --help)                        -> korvel(1)
  manpage.py reference VERSION KORVEL_H < (korvel help --markdown)    -> korvel32(3)

Both pages come from the command's own texts and the checked interface's
header, so they cannot drift from them. Every line they render fits 80
columns except the reference's worked examples, which are shown as the
calls are written.
"""
import re
import sys

DATE = "2026-12-22"


def esc(text):
    """roff-safe text: backslashes, and a dot or quote that starts a line."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    # Characters beyond ASCII by their code points: every roff reads them
    # so, whatever its input encoding.
    text = "".join(c if ord(c) < 128 else f"\\[u{ord(c):04X}]" for c in text)
    if text[:1] in (".", "'"):
        text = "\\&" + text
    return text


def plain_links(text):
    """Markdown links as their text: a section of the page by its name
    alone, a file with its path after it."""
    return re.sub(r"\[([^]]+)\]\(([^)]+)\)",
                  lambda m: m.group(1) if m.group(2).startswith("#") else f"{m.group(1)} ({m.group(2)})",
                  text)


def inline(text):
    """Markdown's `code` and **bold** as roff fonts, its links as text."""
    text = esc(plain_links(text))
    text = re.sub(r"\*\*(.+?)\*\*", r"\\fB\1\\fR", text)
    text = re.sub(r"`([^`]+)`", r"\\fB\1\\fR", text)
    text = re.sub(r"(?<![\w*])\*([^*]+)\*(?![\w*])", r"\\fI\1\\fR", text)
    return text


def header(name, section, version, title):
    return [f'.TH {name.upper()} {section} "{DATE}" "korvel32 {version}" "{title}"']


def unbroken(text):
    """The blanks inside brackets and parentheses as roff's unbreakable
    blank, so that a synopsis breaks only between whole options."""
    out, depth = [], 0
    for c in text:
        depth += c in "[("
        depth -= c in "])"
        out.append("\\~" if c == " " and depth > 0 else c)
    return "".join(out)


def synopsis(usage):
    """Each form of the usage (a line that starts "usage: korvel" or
    "       korvel", with the deeper-indented lines that go on with it) as
    a filled synopsis, which roff wraps to the page."""
    forms = []
    for line in usage:
        text = line.replace("usage:", "", 1).strip()
        if text.startswith("korvel ") or not forms:
            forms.append(text)
        else:
            forms[-1] += " " + text
    out = []
    for form in forms:
        words = form.split(" ", 1)
        out += [".SY " + words[0], unbroken(esc(words[1] if len(words) > 1 else "")), ".YS"]
    return out


def description(lines):
    """The usage text after its synopsis: paragraphs at the margin, and
    entries of a tag ("  --lib PATH") and its text, the text going on in
    the lines indented under it; "    --module MM" entries belong to the one
    before them."""
    out, text, nested, margin = [], None, False, False

    def flush():
        nonlocal text
        if text is not None:
            out.append(esc(" ".join(text)))
        text = None

    for line in lines:
        indent = len(line) - len(line.lstrip(" "))
        body = line.strip()
        if not body:
            flush()
            margin = False
            out.append(".PP")
            continue
        if text is not None and (indent >= 8 or (indent == 0 and margin)):
            text.append(body)
            continue
        flush()
        margin = indent == 0
        if margin:
            if nested:
                out.append(".RE")
                nested = False
            out.append(".PP")
            text = [body]
            continue
        if indent >= 4 and not nested:
            out.append(".RS")
            nested = True
        elif indent < 4 and nested:
            out.append(".RE")
            nested = False
        m = re.match(r"(\S+(?: \S+)*?)(?: {2,}(.*))?$", body)
        tag, rest = m.group(1), m.group(2) or ""
        # The text's column of the usage: 15 in, the nested 17 (2 past
        # the .RS).
        out += [".TP 15n" if not nested else ".TP 13n", "\\fB" + esc(tag) + "\\fR"]
        text = [rest] if rest else []
    flush()
    if nested:
        out.append(".RE")
    # A paragraph break right after a heading or before another says nothing.
    tidy = []
    for line in out:
        if line == ".PP" and (not tidy or tidy[-1] == ".PP"):
            continue
        tidy.append(line)
    while tidy and tidy[-1] == ".PP":
        tidy.pop()
    return tidy


def command_page(version, help_text):
    lines = help_text.splitlines()
    usage = []
    while lines and (lines[0].startswith("usage:") or lines[0].startswith("       ")):
        usage.append(lines.pop(0))
    out = header("korvel", 1, version, "User Commands")
    # Options and file names are not to be hyphenated or spread out.
    out += [".nr HY 0", ".nh", ".ad l"]
    out += [".SH NAME", "korvel \\- call the functions of the korvel32 library from the shell"]
    out += [".SH SYNOPSIS"] + synopsis(usage)
    out += [".SH DESCRIPTION"] + description(lines)
    out += [".SH FILES", ".TP", ".I libkorvel32.so.1",
            "the library the command loads, found beside the command, in the",
            "library directory of its prefix, or on the system's library path",
            ".SH SEE ALSO", ".BR korvel32 (3)"]
    return out

# A code line of the pages fits this many columns: 80 less the page's
# indent of 7 and a column to spare.
CODE_WIDTH = 72


def wrap_words(words, width):
    """Words packed into lines of at most width columns (a longer word
    alone on its line)."""
    lines, line = [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = f"{line} {w}" if line else w
    return lines + ([line] if line else [])


def declaration(code):
    """A function's declaration on one line, or its parameters under its
    opening parenthesis when that is too wide."""
    code = re.sub(r"\s+", " ", code.replace("KORVEL32_API ", "")).replace("( ", "(").strip()
    if len(code) <= CODE_WIDTH or "(" not in code:
        return [code]
    head, params = code.split("(", 1)
    column = len(head) + 1
    parts = [p.strip() for p in params.split(",")]
    items = [p + "," for p in parts[:-1]] + [parts[-1]]
    lines, line = [], head + "("
    for item in items:
        if len(line) > column and len(line) + 1 + len(item) > CODE_WIDTH:
            lines.append(line)
            line = " " * column + item
        else:
            line = line + ("" if line.endswith("(") else " ") + item
    return lines + [line]


def commented(lines):
    """Code lines with comments after them (a struct's members, defines),
    each comment kept in its column and wrapped under itself when the line
    would be too wide; a comment's own continuation lines join it."""
    items = []  # [code, column, comment words]
    for line in lines:
        at = line.find("/*")
        if at < 0 and items and items[-1][2] is not None and items[-1][3] and line.strip():
            # The rest of the comment of the line before.
            text = line.strip()
            items[-1][3] = not text.endswith("*/")
            items[-1][2] += text.replace("*/", "").split()
            continue
        if at < 0:
            items.append([line.rstrip(), 0, None, False])
            continue
        text = line[at + 2:]
        items.append([line[:at].rstrip(), at, text.replace("*/", "").split(), "*/" not in text])
    out = []
    for code, column, words, _ in items:
        if words is None:
            out.append(code)
            continue
        column = max(column, len(code) + 1)
        body = wrap_words(words, CODE_WIDTH - column - 6)
        for i, piece in enumerate(body):
            start = (code.ljust(column) + "/* ") if i == 0 else " " * (column + 3)
            out.append(start + piece + (" */" if i == len(body) - 1 else ""))
    return out


def comment_text(block):
    """A comment's text, its "/*", " *" and "*/" taken off."""
    lines = []
    for line in block:
        line = line.strip()
        line = re.sub(r"^/\*+ ?", "", line)
        line = re.sub(r"\s*\*/$", "", line)
        line = re.sub(r"^\* ?", "", line) if not line.startswith("*/") else ""
        lines.append(line.rstrip())
    while lines and not lines[0]:
        lines.pop(0)
    while lines and not lines[-1]:
        lines.pop()
    return lines


def prose(lines):
    """A comment's text as roff: paragraphs filled, lines set in by two or
    more blanks (a table of statuses) kept as they are."""
    out, para, table = [], [], []

    def flush():
        if para:
            out.append(esc(" ".join(para)))
            para.clear()
        if table:
            out.extend([".PP", ".nf"] + [esc(t) for t in table] + [".fi", ".PP"])
            table.clear()

    for line in lines:
        if not line:
            flush()
            out.append(".PP")
        elif line.startswith("  "):
            if para:
                flush()
            table.append(line)
        elif table and line.startswith(" "):
            table.append(line)
        else:
            if table:
                flush()
            para.append(line)
    flush()
    return out


def header_blocks(path):
    """The header's comments and declarations, in its order: (comment
    lines, code lines) a block, blank lines between blocks; the include
    guard and the C++ linkage left out."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    blocks, comment, code, in_comment = [], [], [], False
    for line in text.splitlines():
        stripped = line.strip()
        if in_comment:
            comment.append(line)
            in_comment = "*/" not in line
            continue
        if stripped.startswith("/*"):
            # A comment of its own line tells of the code after it.
            if code:
                blocks.append((comment, code))
                comment, code = [], []
            comment.append(line)
            in_comment = "*/" not in line
            continue
        if not stripped:
            if comment or code:
                blocks.append((comment, code))
            comment, code = [], []
            continue
        if re.match(r'#(ifn?def|endif|include|define KORVEL_H\b)|extern "C"|}$', stripped):
            continue
        code.append(line)
    if comment or code:
        blocks.append((comment, code))
    return blocks


def code_lines(code):
    """A block's code as the page shows it."""
    out, decl = [], []
    for line in code:
        if decl or line.startswith("KORVEL32_API "):
            decl.append(line)
            if line.rstrip().endswith(";"):
                # A declaration's own trailing comment stays off it.
                out += declaration(" ".join(decl))
                decl = []
            continue
        out.append(line)
    if any("/*" in l for l in out):
        out = commented(out)
    return out


def checked_interface(path):
    """The header's declarations and comments as a section of the page."""
    out = []
    first = True
    for comment, code in header_blocks(path):
        text = comment_text(comment)
        if first and text:
            # The header's own opening: its name line is the section's title.
            first = False
            out += [".PP"] + prose(text[1:] if text[0].startswith("korvel.h") else text)
            if not code:
                continue
            text = []
        first = False
        if text and text[0].startswith("----"):
            out += [".SS " + esc(text[0].strip("- "))] + prose(text[1:])
            text = []
        shown = [".PP", ".nf"] + [esc(l) for l in code_lines(code)] + [".fi"] if code else []
        if code and code[0].startswith("KORVEL32_API "):
            # A function as manual pages show one: its declaration, then
            # what it does.
            out += shown + ([".RS 4"] + prose(text) + [".RE"] if text else [])
        else:
            out += ([".PP"] + prose(text) if text else []) + shown
    return out


def signatures(path):
    """Every function the header declares, one declaration each."""
    out = []
    for _, code in header_blocks(path):
        decl = []
        for line in code:
            if decl or line.startswith("KORVEL32_API "):
                decl.append(line)
                if line.rstrip().endswith(";"):
                    out += declaration(" ".join(decl))
                    decl = []
    return out


def reference_page(version, markdown, korvel_h):
    out = header("korvel32", 3, version, "Library Functions Manual")
    out += [".SH NAME", "korvel32 \\- text functions for document\\-printing hosts",
            ".SH SYNOPSIS", ".nf", ".B #include <korvel32.h>",
            "declares the 131 functions below; each answers a \\fBconst char *\\fR.",
            ".PP", ".B #include <korvel.h>"]
    out += [esc(line) for line in signatures(korvel_h)]
    out += [".PP", "Link with \\fI\\-lkorvel32\\fR (\\fIpkg\\-config \\-\\-libs korvel32\\fR).", ".fi"]
    code = None  # the lines of a code block being read
    for line in markdown.splitlines():
        if line.startswith("<!--"):
            continue
        if line.startswith("```"):
            if code is None:
                code = []
                continue
            # A block too wide for the page's indent (a topic's page, a long
            # answer) is set at the margin.
            wide = any(len(c) > CODE_WIDTH for c in code)
            out += ([".in 0"] if wide else []) + [".nf"] + [esc(c) for c in code] + [".fi"]
            out += [".in"] if wide else []
            code = None
            continue
        if code is not None:
            # A worked example too wide for the page puts its answer on the
            # line below the call.
            call, arrow, answer = line.partition("  ->  ")
            code += [call, "    -> " + answer] if arrow and len(line) > CODE_WIDTH else [line]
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
    # roff wants no blank lines, and a paragraph break only between text.
    tidy = []
    for line in out:
        if line == "":
            continue
        if line == ".PP" and (not tidy or tidy[-1].startswith((".PP", ".SH", ".SS", ".fi", ".in"))):
            continue
        tidy.append(line)
    tidy += [".SH THE CHECKED INTERFACE (KORVEL.H)"] + checked_interface(korvel_h)
    return tidy + [".SH SEE ALSO", ".BR korvel (1)"]


def main():
    kind, version = sys.argv[1], sys.argv[2]
    text = sys.stdin.read()
    page = command_page(version, text) if kind == "command" else reference_page(version, text, sys.argv[3])
    sys.stdout.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
