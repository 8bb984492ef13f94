#!/usr/bin/env python3
"""Folder-level include graph of the game: which Classes/<folder> includes which.

Prints one line per edge ("chain -> track  (3)": files of chain/ that include a header of track/),
then every cycle found, and exits 1 when there is one. Only includes written from the repository
root ("Classes/<folder>/...") count; a folder including its own headers is no edge.

  tools/layers/folder_graph.py            # the game's folders under Classes/
  tools/layers/folder_graph.py engine     # the same for engine/
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def edges(repo, top):
    base = os.path.join(repo, top)
    found = {}
    for folder in sorted(os.listdir(base)):
        path = os.path.join(base, folder)
        if not os.path.isdir(path):
            continue
        found.setdefault(folder, {})
        for dirpath, _, files in os.walk(path):
            for name in files:
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for inc in INCLUDE.findall(text):
                    parts = inc.split("/")
                    if len(parts) < 3 or parts[0] != top or parts[1] == folder:
                        continue
                    found[folder].setdefault(parts[1], set()).add(name)
    return found


def cycles(graph):
    """Every elementary cycle, each reported once, starting at its smallest folder name."""
    out = []

    def walk(start, node, path, seen):
        for nxt in sorted(graph.get(node, {})):
            if nxt == start:
                out.append(path + [start])
            elif nxt > start and nxt not in seen:
                walk(start, nxt, path + [nxt], seen | {nxt})

    for start in sorted(graph):
        walk(start, start, [start], {start})
    return out


def main():
    repo = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    top = sys.argv[1] if len(sys.argv) > 1 else "Classes"
    graph = edges(repo, top)
    for folder in sorted(graph):
        for dep in sorted(graph[folder]):
            print(f"{folder} -> {dep}  ({len(graph[folder][dep])})")
    found = cycles(graph)
    for c in found:
        print("cycle: " + " -> ".join(c))
    print(f"{len(found)} cycle(s) among the folders of {top}/")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
