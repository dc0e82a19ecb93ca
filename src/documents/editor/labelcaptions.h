#pragma once
#include <QMap>
#include <QString>

// The captions of an editor's labels by index: the design captions, each
// replaced by the setting "Label<index>" of the editor's section when it
// has one, and written back there when the editor closes. The settings are
// also the printed pages' captions, so a design caption is stored without
// its shortcut mark.
class LabelCaptions {
public:
    LabelCaptions() = default;
    explicit LabelCaptions(QMap<int, QString> designCaptions);

    // The section of the settings file at iniPath.
    void load(const QString& iniPath, const QString& section);
    void save(const QString& iniPath, const QString& section) const;
    QString caption(int index) const { return m_captions.value(index); }
    void setCaption(int index, const QString& caption) { m_captions[index] = caption; }
    const QMap<int, QString>& captions() const { return m_captions; }

private:
    QMap<int, QString> m_design;
    QMap<int, QString> m_captions;
};
