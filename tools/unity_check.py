#!/usr/bin/env python3
"""unity_check.py ROOT BATCHES: the names the sources of one unity batch keep to
themselves must differ.

Optimised builds compile each library's sources a few at a time, each batch one
translation unit (cmake/Unity.cmake writes the batches to BATCHES, one line
"name: source source ..." each). Two sources of a batch that both define a
file-local `kTag` or `Print()` then meet, and the optimised build stops there. This
check finds them in any build, the debug one of ./test included, from the sources'
text: the names defined at file level in an anonymous namespace or as `static`.
State, S() and kReset are numbered per source in a batch and may repeat; so may a
`using` alias word for word, a using-declaration (it names something outside), and
a function with other parameters (an overload). Exit 1, naming the sources and the
name, when two meet.
"""

import re
import sys
from collections import defaultdict
from pathlib import Path

NUMBERED = {"State", "S", "kReset"}
KEYWORDS = {"const", "constexpr", "static", "inline", "thread_local", "mutable", "volatile",
            "unsigned", "signed", "operator", "return", "void", "int", "bool", "char", "float",
            "double", "long", "short", "auto", "struct", "class", "enum", "typename"}
TYPE = re.compile(r"^(?:template\s*<.*>\s*)?(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)")
ALIAS = re.compile(r"^using\s+(\w+)\s*=")
OBJECT_AFTER_TYPE = re.compile(r"^\}\s*(\w+)\s*[;=\[{]")


def strip_templates(text):
    previous = None
    while previous != text:
        previous = text
        text = re.sub(r"<[^<>]*>", "", text)
    return text


def parameters(text):
    """The parameter list after the first "(", spaces dropped: "(int a)" -> "inta"."""
    depth, out = 0, []
    for c in text[text.index("("):]:
        depth += c == "("
        depth -= c == ")"
        out.append(c)
        if depth == 0:
            break
    return re.sub(r"\s+", "", "".join(out))


def declared_name(line):
    """(name, what it is) of what a file-level line defines, or None. What it is:
    "function(...)" with its parameters, "alias ..." or "using ..." with the whole
    line, "other"."""
    if line.startswith(("//", "#", "namespace", "extern", "template", "using namespace",
                        "friend", "public", "private", "protected", "case ", "default:")):
        return None
    if m := re.match(r"^using\s+[\w:]+::(\w+)\s*;", line):  # a using-declaration
        return m.group(1), "using " + line
    if m := TYPE.match(line):
        return m.group(1), "other"
    if m := ALIAS.match(line):
        return m.group(1), "alias " + line
    if m := OBJECT_AFTER_TYPE.match(line):
        return m.group(1), "other"
    if line.startswith(("}", "{", ")", "(")):
        return None
    text = strip_templates(line)
    m = re.search(r"[(={\[;]", text)
    if not m:
        return None
    words = re.findall(r"[A-Za-z_]\w*", text[: m.start()])
    if len(words) < 2:  # a call or an expression, not a declaration
        return None
    name = words[-1]
    if name in KEYWORDS or "operator" in words:
        return None
    if m.group() == "(":
        return name, "function" + parameters(text[m.start():])
    return name, "other"


def local_names(path):
    """name -> {what it is}, for the file-local names of one source."""
    names = defaultdict(set)
    depth = 0  # anonymous namespaces open at this point
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        if re.match(r"^namespace\s*\{", line):
            depth += 1
            continue
        if depth and re.match(r"^\}\s*//\s*namespace\s*$", line):
            depth -= 1
            continue
        if not line or line[0].isspace():
            continue
        if depth or line.startswith("static "):
            found = declared_name(line.removeprefix("static "))
            if found and found[0] not in NUMBERED:
                names[found[0]].add(found[1])
    return names


def meet(a, b):
    """Whether two definitions of a name in one namespace of one translation unit
    conflict. A using-declaration may name a function, which a function overloads."""
    if a.startswith(("alias", "using")) and a == b:
        return False
    kinds = {a.split(" ")[0].split("(")[0], b.split(" ")[0].split("(")[0]}
    if kinds == {"function"}:
        return a == b
    return kinds != {"function", "using"}


def clash(kinds_by_source):
    """Whether the definitions of one name in several sources meet."""
    sources = list(kinds_by_source.values())
    return any(meet(a, b) for i, mine in enumerate(sources) for theirs in sources[i + 1:]
               for a in mine for b in theirs)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, listing = Path(sys.argv[1]), Path(sys.argv[2])
    clashes = 0
    for entry in listing.read_text().splitlines():
        if ":" not in entry:
            continue
        batch, sources = entry.split(":", 1)
        seen = defaultdict(dict)  # name -> {source: {what it is}}
        for source in sources.split():
            for name, kinds in local_names(root / source).items():
                seen[name][source] = kinds
        for name, places in sorted(seen.items()):
            if len(places) < 2 or not clash(places):
                continue
            clashes += 1
            where = ", ".join(places)
            print(f"unity_check: {batch}: {name} is defined by {where}; in an optimised "
                  "build they share one translation unit. Rename one, or mark a source "
                  "SKIP_UNITY_BUILD_INCLUSION in its CMakeLists.txt.")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
