#!/usr/bin/python3
"""Checks the #include lines under src/ against the folder rules of src/layers.txt.

An include is resolved as the compiler resolves it: "x" first beside the
including file, then from src/; <x> from src/. Fails, naming each offending
include line, on:
  - an include of a file under src/ spelled other than "its/path/from/src.h"
    (the same file reached as "file.h", <folder/file.h> or "../folder/file.h");
  - a file including a file of a higher layer (base < data < engine < ui < program);
  - a file outside a ui/ folder and the program including a header of
    Qt Widgets or Qt Print Support (the installed modules' own header names);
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

Usage: check_includes.py SRC_DIR QT_HEADERS_DIR [ALLOWLIST]
"""
import os
import re
import sys

LAYERS = ["base", "data", "engine", "ui", "program"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
# What printing may include besides itself: the application's floor.
PRINTING_MAY_INCLUDE = {"app/util", "app/settings", "app/core", "app/services", "app/db",
                        "app/security", "app/zip", "app/dialogs"}
NO_WINDOWS = {"app/db", "app/util", "app/settings"}
# Headers for the windows and the program only.
WINDOW_ONLY = {"app/db/windowsession.h"}
# The Qt modules only the windows and the program link, and those the lower
# layers link: a bare header name both have (Qt 6 moved QAction to Gui and
# keeps a forwarding header in Widgets) is the lower module's.
WIDGET_MODULES = ["QtWidgets", "QtPrintSupport"]
LOWER_MODULES = ["QtCore", "QtGui", "QtSql", "QtNetwork"]


def read_layers_text(text, path="layers.txt"):
    """The rules of layers.txt: ({folder: layer}, {folder name: layer}), or raises ValueError."""
    folders, components = {}, {}
    for number, line in enumerate(text.splitlines(), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if len(words) != 2 or words[0] not in LAYERS:
            raise ValueError(f"{path}:{number}: a rule is: layer folder (layer one of {' '.join(LAYERS)})")
        layer, folder = words
        rules = components if folder.startswith("*/") else folders
        key = folder[2:] if folder.startswith("*/") else folder
        if key in rules:
            raise ValueError(f"{path}:{number}: the folder '{folder}' has two rules")
        rules[key] = layer
    return folders, components


def read_layers(path):
    with open(path, encoding="utf-8") as f:
        return read_layers_text(f.read(), path)


def layer_of(rel, rules):
    """The layer of a file under src/ (a path from src/), None when no rule places it."""
    folders, components = rules
    parts = rel.split("/")[:-1]
    for name, layer in components.items():
        if name in parts:
            return layer
    for depth in range(len(parts), 0, -1):
        folder = "/".join(parts[:depth])
        if folder in folders:
            return folders[folder]
    return folders.get(".") if not parts else None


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


def top_folder(path):
    parts = path.split("/")
    if len(parts) == 1:
        return "."   # the program's own files
    if parts[0] == "app" and len(parts) > 2:
        return "app/" + parts[1]
    return parts[0]


def resolve(src, rel, bracket, spelled):
    """The file under src/ an include reaches, as a path from src/; None for one outside."""
    candidates = [os.path.join(os.path.dirname(rel), spelled)] if bracket == '"' else []
    candidates.append(spelled)
    for candidate in candidates:
        path = os.path.normpath(candidate).replace(os.sep, "/")
        if not path.startswith("../") and os.path.isfile(os.path.join(src, path)):
            return path
    return None


def widget_headers(qt_headers):
    """{header as spelled in an include: module} for Qt Widgets and Print Support."""
    headers = {}
    for module in WIDGET_MODULES:
        folder = os.path.join(qt_headers, module)
        if not os.path.isdir(folder):
            raise ValueError(f"{qt_headers}: no {module} headers there")
        for root, _, files in os.walk(folder):
            for name in files:
                inside = os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
                headers[f"{module}/{inside}"] = module
                lower = any(os.path.exists(os.path.join(qt_headers, m, inside)) for m in LOWER_MODULES)
                if not lower:
                    headers[inside] = module
    return headers


def include_lines(src):
    """[(file, line number, spelling, file reached under src/ or None)] for every include."""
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
                    if m:
                        bracket, spelled = m.group(1), m.group(2)
                        spelling = f'"{spelled}"' if bracket == '"' else f"<{spelled}>"
                        out.append((rel, number, spelling, resolve(src, rel, bracket, spelled)))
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


def check(src, layers_file, qt_headers, allowlist_file=None):
    """The list of problems, one line each; empty when the tree is sound."""
    rules = read_layers(layers_file)
    widgets = widget_headers(qt_headers)
    allowed = read_allowlist(allowlist_file)
    used = set()
    problems = []
    kept = []   # include lines of files under src/ that stay after the allowlist
    placed = {}

    for rel, number, spelling, inc in include_lines(src):
        where = f"src/{rel}:{number}: #include {spelling}"
        if rel not in placed:
            placed[rel] = layer_of(rel, rules)
            if placed[rel] is None:
                problems.append(f"src/{rel}: in no layer of {os.path.basename(layers_file)}")
        mine = placed[rel]
        if mine is None:
            continue
        if inc is None:
            module = widgets.get(spelling[1:-1])
            if module and mine not in ("ui", "program"):
                if (rel, spelling[1:-1]) in allowed:
                    used.add((rel, spelling[1:-1]))
                else:
                    problems.append(f"{where}: {mine} includes {module}; widgets live in a ui/ folder")
            continue
        if spelling != f'"{inc}"':
            problems.append(f"{where}: spell it \"{inc}\", from src/")
        if (rel, inc) in allowed:
            used.add((rel, inc))
            continue
        kept.append((rel, number, spelling, inc))
        theirs = layer_of(inc, rules)
        if theirs is not None and LAYERS.index(theirs) > LAYERS.index(mine):
            problems.append(f"{where}: {mine} includes {theirs} ({inc})")
        a, b = top_folder(rel), top_folder(inc)
        if b == "app/mainwindow" and a not in ("app/mainwindow", "."):
            problems.append(f"{where}: only the main window and the program include app/mainwindow")
        if a == "printing" and b != "printing" and b not in PRINTING_MAY_INCLUDE:
            problems.append(f"{where}: printing includes {b}, a subsystem above it")
        if a in NO_WINDOWS and theirs in ("ui", "program"):
            problems.append(f"{where}: {a} includes a window")
        if inc in WINDOW_ONLY and mine not in ("ui", "program") and \
                os.path.splitext(rel)[0] != os.path.splitext(inc)[0]:
            problems.append(f"{where}: {mine} reaches the window session; pass the session in")

    edges = {}
    for rel, number, spelling, inc in kept:
        a, b = top_folder(rel), top_folder(inc)
        if a != b:
            edges.setdefault((a, b), []).append(f"src/{rel}:{number}: #include {spelling}")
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
    if len(argv) < 3:
        print(__doc__)
        return 2
    src, qt_headers = argv[1], argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    allowlist = argv[3] if len(argv) > 3 else os.path.join(here, "allowlist.txt")
    try:
        problems = check(src, os.path.join(src, "layers.txt"), qt_headers, allowlist)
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
