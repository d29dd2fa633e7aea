#!/usr/bin/env python3
"""Checks the relative links of the README and the notes in docs/: each must name a file of the
repository, and a link to a heading (#anchor) a heading that file has, as GitHub names its anchors.
Usage: check_links.py REPOSITORY. Prints each broken link and exits 1 when there is any."""
import pathlib
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
FENCE = re.compile(r"^```.*?^```", re.S | re.M)
HEADING = re.compile(r"^#+\s+(.*?)\s*#*$", re.M)


def anchor(heading):
    """GitHub's anchor for a heading: lowercase, code marks and punctuation gone, spaces as dashes."""
    text = heading.strip().lower().replace("`", "")
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    for heading in HEADING.findall(FENCE.sub("", path.read_text(encoding="utf-8"))):
        name = anchor(heading)
        # A heading that repeats gets -1, -2, ... after the first.
        number = 0
        unique = name
        while unique in found:
            number += 1
            unique = f"{name}-{number}"
        found.add(unique)
    return found


def broken_links(repository):
    pages = [repository / "README.md", *sorted((repository / "docs").glob("*.md"))]
    for page in pages:
        text = FENCE.sub("", page.read_text(encoding="utf-8"))
        for target in LINK.findall(text):
            if re.match(r"[a-z][a-z0-9+.-]*:", target):
                continue  # a web address or mail link: not the repository's to check
            file_part, _, fragment = target.partition("#")
            linked = (page.parent / file_part).resolve() if file_part else page
            where = page.relative_to(repository)
            if not linked.exists():
                yield f"{where}: {target}: no such file"
            elif fragment and (linked.suffix != ".md" or fragment not in anchors(linked)):
                yield f"{where}: {target}: no such heading"


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    broken = list(broken_links(pathlib.Path(sys.argv[1]).resolve()))
    for line in broken:
        print(line)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
