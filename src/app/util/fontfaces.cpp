#include "app/util/fontfaces.h"
#include <QFontInfo>
#include <mutex>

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
