#include "documents/editor/labelcaptions.h"
#include "app/settings/settingskeys.h"
#include "app/util/captiontext.h"

LabelCaptions::LabelCaptions(QMap<int, QString> designCaptions)
    : m_design(designCaptions)
    , m_captions(std::move(designCaptions))
{
}

void LabelCaptions::load(const QString& iniPath, const QString& section)
{
    for (auto it = m_captions.begin(); it != m_captions.end(); ++it) {
        const QString stored = Ini::Label(section, it.key(), it.value()).read(iniPath);
        // The design caption as stored (or as older versions stored it, mark
        // and all) keeps the window's shortcut.
        const QString design = m_design.value(it.key());
        it.value() = stored == CaptionText::withoutMark(design) ? design : stored;
    }
}

void LabelCaptions::save(const QString& iniPath, const QString& section) const
{
    // Only the design's marks are the window's: a caption the user typed in
    // the options is stored as typed.
    for (auto it = m_captions.begin(); it != m_captions.end(); ++it) {
        const QString design = m_design.value(it.key());
        Ini::Label(section, it.key(), design).write(iniPath, it.value() == design ? CaptionText::withoutMark(design) : it.value());
    }
}
