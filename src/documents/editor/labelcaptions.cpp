#include "documents/editor/labelcaptions.h"
#include "app/settings/settingskeys.h"

LabelCaptions::LabelCaptions(QMap<int, QString> designCaptions)
    : m_design(designCaptions)
    , m_captions(std::move(designCaptions))
{
}

void LabelCaptions::load(const QString& iniPath, const QString& section)
{
    for (auto it = m_captions.begin(); it != m_captions.end(); ++it)
        it.value() = Ini::Label(section, it.key(), it.value()).read(iniPath);
}

void LabelCaptions::save(const QString& iniPath, const QString& section) const
{
    for (auto it = m_captions.begin(); it != m_captions.end(); ++it)
        Ini::Label(section, it.key(), m_design.value(it.key())).write(iniPath, it.value());
}
