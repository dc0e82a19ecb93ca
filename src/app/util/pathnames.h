#pragma once
#include <QString>

// The parts of a file path, and the temporary folder.
namespace PathNames {
// The text before the last "/" or "\" ("" when the path has none).
QString ExtractFolder(const QString& path);
// The text after the last "/" or "\" (the whole path when it has none).
QString ExtractFileName(const QString& path);

// The system's temporary folder with a trailing "/", or "" when there is none.
QString GetTempFolder();
}
