#include "documents/editor/labelcaptions.h"
#include "app/settings/settingskeys.h"

LabelCaptions::LabelCaptions(QMap<int, QString> designCaptions)
    : m_design(designCaptions)
    , m_captions(std::move(designCaptions))
{
}

QString LabelCaptions::withoutMark(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

void LabelCaptions::load(const QString& iniPath, const QString& section)
{
    for (auto it = m_captions.begin(); it != m_captions.end(); ++it) {
        const QString stored = Ini::Label(section, it.key(), it.value()).read(iniPath);
        // The design caption as stored (or as older versions stored it, mark
        // and all) keeps the window's shortcut.
        const QString design = m_design.value(it.key());
        it.value() = stored == withoutMark(design) ? design : stored;
    }
}

void LabelCaptions::save(const QString& iniPath, const QString& section) const
{
    // Only the design's marks are the window's: a caption the user typed in
    // the options is stored as typed.
    for (auto it = m_captions.begin(); it != m_captions.end(); ++it) {
        const QString design = m_design.value(it.key());
        Ini::Label(section, it.key(), design).write(iniPath, it.value() == design ? withoutMark(design) : it.value());
    }
}
