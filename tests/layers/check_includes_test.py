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
base    app/util
data    app/db
engine  printing
engine  lists
engine  reports
ui      */ui
program .
"""

# A Qt header folder in small: Widgets keeps a forwarding header of QAction,
# which lives in Gui.
QT_HEADERS = {
    "QtCore/QString": "", "QtGui/QAction": "", "QtGui/qaction.h": "",
    "QtWidgets/QWidget": "", "QtWidgets/qwidget.h": "", "QtWidgets/QtWidgets": "",
    "QtWidgets/qaction.h": "", "QtPrintSupport/QPrinter": "",
}


def write(root, files):
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)


def spelled(inc):
    return inc if inc[0] in "<\"" else f'"{inc}"'


class CheckIncludes(unittest.TestCase):
    def tree(self, files, allow=""):
        """Writes src/ (layers.txt plus files {path: [include lines]}); the problems found.
        An include line is a path ("a/b.h" is written with quotes) or one already spelled."""
        root = tempfile.mkdtemp()
        src = os.path.join(root, "src")
        write(src, {path: "#pragma once\n" + "".join(f"#include {spelled(inc)}\n" for inc in includes)
                    for path, includes in files.items()})
        write(src, {"layers.txt": LAYERS})
        write(os.path.join(root, "qt"), QT_HEADERS)
        write(root, {"allow.txt": allow})
        return check_includes.check(src, os.path.join(src, "layers.txt"), os.path.join(root, "qt"),
                                    os.path.join(root, "allow.txt"))

    SOUND = {
        "app/util/text.h": ["<QString>"],
        "app/db/store.h": ["app/util/text.h"],
        "app/db/windowsession.h": ["app/db/store.h"],
        "app/db/windowsession.cpp": ["app/db/windowsession.h"],
        "printing/page.h": ["app/db/store.h", "<QAction>", "<qaction.h>"],
        "reports/report.h": ["printing/page.h"],
        "lists/list.h": ["reports/report.h"],
        "lists/ui/listwindow.h": ["<QWidget>", "<QtPrintSupport/QPrinter>"],
        "lists/ui/listwindow.cpp": ["lists/ui/listwindow.h", "lists/list.h", "app/db/windowsession.h"],
        "app/mainwindow/ui/frmmain.h": ["<QtWidgets>"],
        "main.cpp": ["app/mainwindow/ui/frmmain.h", "<QWidget>"],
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
            (("app/util/text.h", "app/db/store.h"), "src/app/util/text.h:3: #include \"app/db/store.h\": base includes data"),
            (("printing/page.h", "lists/list.h"), "printing includes lists"),
            (("reports/report.h", "lists/list.h"), "src/reports/report.h:3: #include \"lists/list.h\": part of the cycle"),
            (("lists/list.h", "app/mainwindow/ui/frmmain.h"), "only the main window and the program include app/mainwindow"),
            (("app/db/store.h", "lists/ui/listwindow.cpp"), "app/db includes a window"),
            (("reports/report.h", "app/db/windowsession.h"),
             "src/reports/report.h:3: #include \"app/db/windowsession.h\": engine reaches the window session"),
        ]
        for (path, inc), expected in cases:
            with self.subTest(include=f"{path} -> {inc}"):
                problems = self.tree(self.with_lines([(path, inc)]))
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_a_window_is_refused_below_the_windows_however_it_is_spelled(self):
        # Beside the including file, from src/ in angle brackets, and up a folder.
        cases = [
            ("lists/list.h", '"ui/listwindow.h"'),
            ("lists/list.h", "<lists/ui/listwindow.h>"),
            ("reports/report.h", '"../lists/ui/listwindow.h"'),
        ]
        for path, spelling in cases:
            with self.subTest(include=f"{path} -> {spelling}"):
                problems = self.tree(self.with_lines([(path, spelling)]))
                self.assertTrue(any(f"src/{path}:3: #include {spelling}: engine includes ui (lists/ui/listwindow.h)"
                                    in p for p in problems), problems)
                self.assertTrue(any("spell it \"lists/ui/listwindow.h\"" in p for p in problems), problems)

    def test_a_file_is_included_by_its_path_from_src(self):
        # Sound in its layer, yet spelled so that a move would not find it.
        problems = self.tree(self.with_lines([("lists/ui/listwindow.cpp", '"listwindow.h"')]))
        self.assertEqual(problems, ['src/lists/ui/listwindow.cpp:5: #include "listwindow.h": '
                                    'spell it "lists/ui/listwindow.h", from src/'])

    def test_a_widget_header_is_refused_outside_the_windows_and_the_program(self):
        cases = [
            ("printing/page.h", "<QWidget>", "QtWidgets"),
            ("printing/page.h", "<qwidget.h>", "QtWidgets"),
            ("printing/page.h", "<QtWidgets/QWidget>", "QtWidgets"),
            ("printing/page.h", "<QtWidgets/qaction.h>", "QtWidgets"),
            ("app/db/store.h", "<QtWidgets>", "QtWidgets"),
            ("reports/report.h", "<QPrinter>", "QtPrintSupport"),
            ("app/util/text.h", '"QtPrintSupport/QPrinter"', "QtPrintSupport"),
        ]
        for path, spelling, module in cases:
            with self.subTest(include=f"{path} -> {spelling}"):
                problems = self.tree(self.with_lines([(path, spelling)]))
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(f"src/{path}:", problems[0])
                self.assertIn(f"#include {spelling}: ", problems[0])
                self.assertIn(f"includes {module}; widgets live in a ui/ folder", problems[0])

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
        files = self.with_lines([("templates/stray.h", "app/util/text.h")])
        problems = self.tree(files)
        self.assertIn("src/templates/stray.h: in no layer of layers.txt", problems)

    def test_the_folder_rules_place_every_file(self):
        rules = check_includes.read_layers_text(LAYERS + "engine  documents\ndata  documents/calc\n")
        cases = {
            "main.cpp": "program", "app/util/text.h": "base", "lists/list.h": "engine",
            "lists/ui/listwindow.h": "ui", "documents/editor/ui/editorwindow.h": "ui",
            "documents/editor/editor.h": "engine", "documents/calc/totals.h": "data",
            "documents/calc/ui/totalsbox.h": "ui", "templates/stray.h": None, "app/util.h": None,
        }
        for path, layer in cases.items():
            with self.subTest(path=path):
                self.assertEqual(check_includes.layer_of(path, rules), layer)


if __name__ == "__main__":
    unittest.main()
