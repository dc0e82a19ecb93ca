#include "app/util/fontfaces.h"
#include <QFontInfo>
#include <array>
#include <mutex>
#include <utility>

namespace {

// The Windows faces and the metric-compatible Liberation faces drawn for
// them: substituted when drawn, named again when stored.
constexpr std::array<std::pair<const char*, const char*>, 3> kWindowsFaces{{
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
}};

}

void FontFaces::installSubstitutes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const auto& [windows, liberation] : kWindowsFaces)
            QFont::insertSubstitution(QString::fromLatin1(windows), QString::fromLatin1(liberation));
        const QString sans = QStringLiteral("Liberation Sans");
        QFont::insertSubstitution(QStringLiteral("Helvetica"), sans);
        // The face old template designs name as their default.
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans);
    });
}

QFont FontFaces::installed(const QFont& wanted)
{
    installSubstitutes();
    const QFontInfo drawn(wanted);
    QFont font = wanted;
    font.setFamily(drawn.family());
    // Without a style name the font dialog takes the family's first style,
    // which for some families is an oblique or condensed one.
    font.setStyleName(QFontInfo(font).styleName());
    return font;
}

QString FontFaces::storedFace(const QString& chosen, const QString& before)
{
    if (!before.isEmpty() && installed(QFont(before)).family().compare(chosen, Qt::CaseInsensitive) == 0)
        return before;
    for (const auto& [windows, liberation] : kWindowsFaces)
        if (chosen.compare(QLatin1String(liberation), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(windows);
    return chosen;
}
