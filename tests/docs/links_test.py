#!/usr/bin/env python3
"""Every relative link of README.md and docs/*.md names a file that exists,
and a heading of that page when it names one (#anchor), as the pages are
rendered: the anchor of a heading is its text in lower case, without
punctuation, blanks made hyphens, with -1, -2, ... for repeats.

    links_test.py SOURCE_DIR
"""
import pathlib
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def prose(text):
    """The page without its fenced blocks and inline code."""
    text = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
    return re.sub(r"`[^`\n]*`", "", text)


def anchors(page):
    seen, out = {}, set()
    text = re.sub(r"^```.*?^```", "", page.read_text(encoding="utf-8"), flags=re.S | re.M)
    for m in re.finditer(r"^#{1,6} +(.+?) *#*$", text, re.M):
        slug = re.sub(r"[^\w\- ]", "", m.group(1).replace("`", "").lower()).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        out.add(slug if n == 0 else f"{slug}-{n}")
    return out


def broken(root):
    pages = [root / "README.md", *sorted((root / "docs").glob("*.md"))]
    for page in pages:
        for target in LINK.findall(prose(page.read_text(encoding="utf-8"))):
            if re.match(r"[a-z]+:", target):
                continue  # http:, mailto: and the like
            path, _, anchor = target.partition("#")
            dest = (page.parent / path).resolve() if path else page
            where = f"{page.relative_to(root)}: {target}"
            if not dest.exists():
                yield f"{where}: no such file"
            elif anchor and dest.suffix == ".md" and anchor not in anchors(dest):
                yield f"{where}: no such heading in {dest.relative_to(root)}"


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    bad = list(broken(root))
    for b in bad:
        print("FAIL:", b, file=sys.stderr)
    if bad:
        return 1
    print("every relative link of README.md and docs/ resolves")
    return 0


if __name__ == "__main__":
    sys.exit(main())
