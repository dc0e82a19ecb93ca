#pragma once
#include <QString>
#include <QStringList>

// What others read from a page: Python's own HTML parser and a real browser.
namespace htmlReaders {
// Writes the page as the Export command does.
void write(const QString& file, const QString& page);
// The texts of the file's elements, character references resolved, each
// with surrounding blanks removed; empty ones left out.
QStringList pythonTexts(const QString& file);
// The document as headless Chromium builds it; a screenshot named `shot`
// is kept in the build folder's test output.
QString chromiumDom(const QString& file, const QString& shot);
}
