#pragma once
#include "printing/layoutfont.h"
#include "printing/printoptionsconfig.h"
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class CommonDlg;
class QWidget;

// What an options dialog of the family does, without widgets: loads the
// kind's captions, switches, fonts (and tax defaults) from the settings file,
// lets the font and logo buttons change them, and writes them on OK.
class PrintOptionsLogic {
public:
    // The kind's values live in the settings file at iniPath.
    PrintOptionsLogic(const PrintOptionsConfig& config, const QString& kind, QString iniPath);

    // Reads everything the dialog edits. Each value converts on its own, so
    // one bad value never keeps the others from loading.
    void load();

    const PrintOptionsConfig& config() const { return m_config; }
    const QString& kind() const { return m_kind; }
    // The caption the dialog gives itself; empty when the opener sets it.
    QString title() const;

    // The name a screen reader gives a control, by what it stands for on the
    // printed page: a caption box by what it captions ("Customer caption",
    // "Tax column caption"), a "Don't print" box by what it leaves out, a
    // rate box by its rate; empty where the control's own caption says it.
    // No two controls of a dialog share one.
    QString accessibleName(const OptionControl& c) const;

    // Caption boxes and the rate boxes.
    QString text(const OptionControl& c) const;
    void setText(const OptionControl& c, const QString& text);
    // Check boxes and the tax switches.
    bool checked(const OptionControl& c) const;
    void setChecked(const OptionControl& c, bool on);
    bool isHidden(const OptionControl& c) const;

    LayoutFont font(int n) const;
    // The font a box shows: that of the group it belongs to; nothing for a
    // box of no group.
    std::optional<LayoutFont> fontOf(const OptionControl& c) const;

    // A font button: the font dialog starts from the group's font; a choice
    // replaces it, a cancel changes nothing. True when the font changed.
    bool chooseFont(const QString& button, CommonDlg& dlg, QWidget* owner);
    // The logo button: a chosen file is stored as the logo of every kind at
    // once, before and apart from OK. True when a file was chosen.
    bool chooseLogo(CommonDlg& dlg, QWidget* owner);
    const QString& logoPath() const { return m_logoPath; }
    const QImage& logo() const { return m_logo; }

    // OK: checks the first tax rate, then writes every key in one replace of
    // the settings file. Gives the failure to show, with nothing written, when
    // the rate is no number or the file cannot be written; empty when saved.
    QString save();
    // The keys OK writes, in order.
    QList<QPair<QString, QString>> values() const;

    static const QString& logoFilter();

private:
    // What caption box `index` captions, in words ("Customer", "Tax column").
    QString captionWhat(int index) const;
    // The caption box a check box stands beside (on its row) or under.
    std::optional<int> boxBeside(const PrintOptionsConfig::Place& check) const;

    QString taxKey(const OptionControl& c) const;

    const PrintOptionsConfig& m_config;
    QString m_kind;
    QString m_iniPath;
    QHash<OptionControl, QString> m_texts;
    QHash<OptionControl, bool> m_checks;
    QList<LayoutFont> m_fonts;   // fonts 1 to 6
    QString m_logoPath;
    QImage m_logo;
};
