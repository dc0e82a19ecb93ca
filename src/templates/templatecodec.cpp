/*
 * Converts label and field text to and from the form template files store, so commas and line
 * breaks cannot split a record, and reads numbers typed with either decimal sign. A lone LF is
 * lost on encoding, and every broken bar decodes as CR LF.
 */
#include "templates/templatecodec.h"
#include "app/util/localeitems.h"
#include <QLocale>

namespace TemplateCodec {

namespace {
constexpr QChar kBrokenBar(0x00A6);
}

QString EncodeTemplateText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u',')
            out += u'~';
        else if (c == u'\r')
            out += kBrokenBar;
        else if (c != u'\n')
            out += c;
    }
    return out;
}

QString DecodeTemplateText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == kBrokenBar)
            out += QStringLiteral("\r\n");
        else if (c == u'~')
            out += u',';
        else
            out += c;
    }
    return out;
}

double ToDoubleLocale(const QString& text)
{
    QString t = text;
    // With a comma money separator, a typed dot becomes a comma, so both signs reach QLocale() in
    // the same form.
    if (LocaleItems::GetMoneyDecimalSeparator() == QLatin1String(","))
        t.replace(u'.', u',');
    bool ok = false;
    const double value = QLocale().toDouble(t.trimmed(), &ok);
    return ok ? value : 0.0;
}

}
