#include "app/util/fontfaces.h"
#include <QFontInfo>
#include <array>
#include <mutex>
#include <utility>

void FontFaces::installSubstitutes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QString sans = QStringLiteral("Liberation Sans");
        QFont::insertSubstitution(QStringLiteral("Arial"), sans);
        QFont::insertSubstitution(QStringLiteral("Helvetica"), sans);
        // The face old template designs name as their default.
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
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
    static const std::array<std::pair<const char*, const char*>, 3> windowsFaces{{
        {"Liberation Sans", "Arial"},
        {"Liberation Serif", "Times New Roman"},
        {"Liberation Mono", "Courier New"},
    }};
    for (const auto& [liberation, windows] : windowsFaces)
        if (chosen.compare(QLatin1String(liberation), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(windows);
    return chosen;
}
