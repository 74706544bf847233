#!/usr/bin/env python3
"""markdown_links.py ROOT: every relative link and picture of the project's Markdown files points at
a file or folder that exists, and a link's #anchor at a heading of the page it names. Links to
other sites are not followed. Exits 1 naming every broken link with its file and line."""
import re
import subprocess
import sys
from pathlib import Path

INLINE = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s*\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+\"[^\"]*\")?\s*$")
IMG = re.compile(r"<img\s[^>]*src=\"([^\"]+)\"")


def markdown_files(root):
    """The Markdown files git knows or would add, so no build tree's copies are read; outside a
    checkout, every one but those under hidden or build folders."""
    try:
        listed = subprocess.run(["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard",
                                 "*.md"], capture_output=True, text=True, check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        return sorted(p for p in root.rglob("*.md")
                      if not any(part.startswith((".", "build")) for part in p.relative_to(root).parts[:-1]))
    return sorted({root / name for name in listed if (root / name).is_file()})


def prose_lines(text, blank_code=True):
    """(line number, line) outside fenced code, with code spans blanked unless asked otherwise: links
    in code are examples."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if not fenced:
            yield number, re.sub(r"`[^`]*`", "``", line) if blank_code else line


def anchors(path):
    """The anchors of a page's headings, as the usual Markdown renderers make them."""
    seen = {}
    result = set()
    for _, line in prose_lines(path.read_text(encoding="utf-8"), blank_code=False):
        m = re.match(r"#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not m:
            continue
        slug = re.sub(r"[^\w\- ]", "", m.group(1).replace("`", "").lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        result.add(slug if count == 0 else f"{slug}-{count}")
    return result


def main():
    root = Path(sys.argv[1]).resolve()
    files = markdown_files(root)
    broken = 0
    checked = 0
    for page in files:
        for number, line in prose_lines(page.read_text(encoding="utf-8")):
            targets = INLINE.findall(line) + IMG.findall(line)
            if m := REFERENCE.match(line):
                targets.append(m.group(1))
            for target in targets:
                if re.match(r"[a-z][a-z0-9+.-]*:", target, re.I):
                    continue  # another site, or mail
                checked += 1
                name, _, anchor = target.partition("#")
                where = (page.parent / name).resolve() if name else page
                why = None
                if not where.exists():
                    why = "no such file"
                elif anchor and where.suffix == ".md" and anchor not in anchors(where):
                    why = f"no heading #{anchor} in {where.relative_to(root)}"
                if why:
                    print(f"FAIL: {page.relative_to(root)}:{number}: {target}: {why}")
                    broken += 1
    if not files:
        print("FAIL: no Markdown files found")
        return 1
    if broken == 0:
        print(f"all {checked} relative links of {len(files)} files resolve")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
