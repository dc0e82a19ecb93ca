#!/usr/bin/python3
"""The include checker on made-up trees: it passes a sound tree and names the
include line of every kind of fault, so a broken checker cannot pass src/."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

LAYERS = """
base    app/util        text
data    app/db          store windowsession
engine  printing        page
engine  lists           list
engine  reports         report
ui      app/mainwindow  frmmain
ui      lists           listwindow
program .               main
"""


class CheckIncludes(unittest.TestCase):
    def tree(self, files, allow=""):
        """Writes src/ (layers.txt plus files {path: [included paths]}); the problems found."""
        root = tempfile.mkdtemp()
        src = os.path.join(root, "src")
        for path, includes in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "w") as f:
                f.write("#pragma once\n")
                for inc in includes:
                    f.write(f'#include "{inc}"\n')
        with open(os.path.join(src, "layers.txt"), "w") as f:
            f.write(LAYERS)
        with open(os.path.join(root, "allow.txt"), "w") as f:
            f.write(allow)
        return check_includes.check(src, os.path.join(src, "layers.txt"), os.path.join(root, "allow.txt"))

    SOUND = {
        "app/util/text.h": [],
        "app/db/store.h": ["app/util/text.h"],
        "app/db/windowsession.h": ["app/db/store.h"],
        "app/db/windowsession.cpp": ["app/db/windowsession.h"],
        "printing/page.h": ["app/db/store.h"],
        "reports/report.h": ["printing/page.h"],
        "lists/list.h": ["reports/report.h"],
        "lists/listwindow.cpp": ["lists/list.h", "app/db/windowsession.h"],
        "app/mainwindow/frmmain.h": [],
        "main.cpp": ["app/mainwindow/frmmain.h"],
    }

    def with_lines(self, extra):
        files = {k: list(v) for k, v in self.SOUND.items()}
        for path, inc in extra:
            files.setdefault(path, []).append(inc)
        return files

    def test_a_sound_tree_passes(self):
        self.assertEqual(self.tree(self.SOUND), [])

    def test_each_fault_names_its_line(self):
        cases = [
            # (added include, words the problem must hold)
            (("app/util/text.h", "app/db/store.h"), "src/app/util/text.h:2: #include \"app/db/store.h\": base includes data"),
            (("printing/page.h", "lists/list.h"), "printing includes lists"),
            (("reports/report.h", "lists/list.h"), "src/reports/report.h:3: #include \"lists/list.h\": part of the cycle"),
            (("lists/list.h", "app/mainwindow/frmmain.h"), "only the main window and the program include app/mainwindow"),
            (("app/db/store.h", "lists/listwindow.cpp"), "app/db includes a window"),
            (("reports/report.h", "app/db/windowsession.h"),
             "src/reports/report.h:3: #include \"app/db/windowsession.h\": engine reaches the window session"),
        ]
        for (path, inc), expected in cases:
            with self.subTest(include=f"{path} -> {inc}"):
                problems = self.tree(self.with_lines([(path, inc)]))
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_a_cycle_names_both_directions(self):
        problems = self.tree(self.with_lines([("reports/report.h", "lists/list.h")]))
        cycle = [p for p in problems if "cycle" in p]
        self.assertTrue(any(p.startswith("src/lists/list.h:") for p in cycle), cycle)
        self.assertTrue(any(p.startswith("src/reports/report.h:") for p in cycle), cycle)

    def test_the_allowlist_lets_a_line_through_and_must_shrink(self):
        upward = self.with_lines([("app/util/text.h", "app/db/store.h")])
        self.assertEqual(self.tree(upward, "app/util/text.h app/db/store.h  # a pending change\n"), [])
        stale = self.tree(self.SOUND, "app/util/text.h app/db/store.h  # a pending change\n")
        self.assertTrue(any("matches no include line" in p for p in stale), stale)

    def test_a_file_in_no_layer_is_named(self):
        files = self.with_lines([("app/util/stray.h", "app/util/text.h")])
        problems = self.tree(files)
        self.assertIn("src/app/util/stray.h: in no layer of layers.txt", problems)


if __name__ == "__main__":
    unittest.main()
