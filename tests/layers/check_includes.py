#!/usr/bin/python3
"""Checks the #include "..." lines under src/ against src/layers.txt.

Fails, naming each offending include line, on:
  - a file including a file of a higher layer (base < data < engine < ui < program);
  - a cycle between top folders (the first path component; app/<sub> counts
    as a folder of its own: app/util, app/db, app/mainwindow ...);
  - anything but app/mainwindow itself and the program including app/mainwindow;
  - printing including a subsystem above it;
  - app/db, app/util or app/settings including a window (a ui file);
  - a file below the windows reaching the window session (app/db/windowsession.h):
    logic gets the session, or what it needs of it, passed in.
Include lines listed in tests/layers/allowlist.txt are let through while
their pending change has not landed; an entry that matches nothing fails,
so the list only shrinks.

Usage: check_includes.py SRC_DIR [ALLOWLIST]
"""
import os
import re
import sys

LAYERS = ["base", "data", "engine", "ui", "program"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# What printing may include besides itself: the application's floor.
PRINTING_MAY_INCLUDE = {"app/util", "app/settings", "app/core", "app/services", "app/db",
                        "app/security", "app/zip", "app/dialogs"}
NO_WINDOWS = {"app/db", "app/util", "app/settings"}
# Headers for the windows and the program only.
WINDOW_ONLY = {"app/db/windowsession.h"}


def read_layers(path):
    """{file pair name ('printing/displaylist'): layer}, or raises ValueError."""
    layers = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) < 3:
                raise ValueError(f"{path}:{number}: a line is: layer folder names...")
            layer, folder, names = words[0], words[1], words[2:]
            if layer not in LAYERS:
                raise ValueError(f"{path}:{number}: unknown layer '{layer}'")
            for name in names:
                key = name if folder == "." else f"{folder}/{name}"
                if key in layers:
                    raise ValueError(f"{path}:{number}: '{key}' is named twice")
                layers[key] = layer
    return layers


def read_allowlist(path):
    """{(file, included): reason}; a missing file is an empty list."""
    allowed = {}
    if not path or not os.path.exists(path):
        return allowed
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text, _, reason = line.partition("#")
            words = text.split()
            if not words:
                continue
            if len(words) != 2 or not reason.strip():
                raise ValueError(f"{path}:{number}: a line is: file included  # reason")
            allowed[(words[0], words[1])] = reason.strip()
    return allowed


def pair(path):
    return re.sub(r"\.(h|cpp)$", "", path)


def top_folder(path):
    parts = path.split("/")
    if len(parts) == 1:
        return "."   # the program's own files
    if parts[0] == "app" and len(parts) > 2:
        return "app/" + parts[1]
    return parts[0]


def include_lines(src):
    """[(file, line number, included file)] for every include of a file under src."""
    out = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and os.path.isfile(os.path.join(src, m.group(1))):
                        out.append((rel, number, m.group(1)))
    return out


def folder_cycles(edges):
    """Strongly connected groups of more than one folder (Tarjan)."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.add(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(group)

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def shortest_cycle(group, edges):
    """The folders of one shortest cycle inside a strongly connected group."""
    best = None
    for start in sorted(group):
        paths = {start: [start]}
        queue = [start]
        while queue:
            v = queue.pop(0)
            for (a, b) in sorted(edges):
                if a != v or b not in group:
                    continue
                if b == start:
                    if best is None or len(paths[v]) < len(best):
                        best = paths[v]
                    queue = []
                    break
                if b not in paths:
                    paths[b] = paths[v] + [b]
                    queue.append(b)
    return best


def check(src, layers_file, allowlist_file=None):
    """The list of problems, one line each; empty when the tree is sound."""
    layers = read_layers(layers_file)
    allowed = read_allowlist(allowlist_file)
    used = set()
    problems = []
    kept = []   # include lines that stay after the allowlist

    for rel, number, inc in include_lines(src):
        where = f"src/{rel}:{number}: #include \"{inc}\""
        if (rel, inc) in allowed:
            used.add((rel, inc))
            continue
        kept.append((rel, number, inc))
        mine, theirs = layers.get(pair(rel)), layers.get(pair(inc))
        if mine is None:
            problems.append(f"src/{rel}: in no layer of {os.path.basename(layers_file)}")
            continue
        if theirs is not None and LAYERS.index(theirs) > LAYERS.index(mine):
            problems.append(f"{where}: {mine} includes {theirs}")
        a, b = top_folder(rel), top_folder(inc)
        if b == "app/mainwindow" and a not in ("app/mainwindow", "."):
            problems.append(f"{where}: only the main window and the program include app/mainwindow")
        if a == "printing" and b != "printing" and b not in PRINTING_MAY_INCLUDE:
            problems.append(f"{where}: printing includes {b}, a subsystem above it")
        if a in NO_WINDOWS and theirs in ("ui", "program"):
            problems.append(f"{where}: {a} includes a window")
        if inc in WINDOW_ONLY and mine not in ("ui", "program") and pair(rel) != pair(inc):
            problems.append(f"{where}: {mine} reaches the window session; pass the session in")

    edges = {}
    for rel, number, inc in kept:
        a, b = top_folder(rel), top_folder(inc)
        if a != b:
            edges.setdefault((a, b), []).append(f"src/{rel}:{number}: #include \"{inc}\"")
    for group in folder_cycles(edges):
        cycle = shortest_cycle(group, edges)
        names = " -> ".join(cycle + [cycle[0]])
        for a, b in zip(cycle, cycle[1:] + cycle[:1]):
            for line in edges[(a, b)]:
                problems.append(f"{line}: part of the cycle {names}")

    for entry in sorted(set(allowed) - used):
        problems.append(f"allowlist: '{entry[0]} {entry[1]}' matches no include line any more: drop it")
    return problems


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    src = argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    allowlist = argv[2] if len(argv) > 2 else os.path.join(here, "allowlist.txt")
    try:
        problems = check(src, os.path.join(src, "layers.txt"), allowlist)
    except ValueError as e:
        print(e)
        return 1
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include line(s) break the layering (src/layers.txt)")
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
