#pragma once
#include <QString>

// Text and numbers as the template files and the designer's boxes hold them.
namespace TemplateCodec {

// Label and field text in a template file: "," becomes "~", CR the broken bar
// (byte A6), LF is dropped, so the text never splits a record.
QString EncodeTemplateText(const QString& text);
// "¦" becomes CR LF, "~" becomes ",".
QString DecodeTemplateText(const QString& text);

// A number typed with either decimal sign; 0 when the text is no number.
double ToDoubleLocale(const QString& text);

}
