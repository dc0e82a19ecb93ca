#pragma once
#include "printing/layoutdefaults.h"
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// One control of an options dialog: a caption box (Label<i>), a check box
// (Check<i>) or one of the document dialog's tax controls.
struct OptionControl {
    enum class Type { Caption, Check, TaxRate, CalcTax, TaxShipping, Tax2Tax1 };
    Type type = Type::Caption;
    int index = 0;   // box number; 1 or 2 for the paired tax controls

    bool operator==(const OptionControl&) const = default;
};
size_t qHash(const OptionControl& c, size_t seed = 0);

// What makes one options dialog of the family: its controls and where they
// sit, its font groups, which controls a kind hides or shows, and how it is
// titled. Positions are twips, relative to their frame (or the window).
struct PrintOptionsConfig {
    enum class Title {
        KindOptions,   // the dialog sets "<kind> Options" itself
        Caller,        // the opener sets it
        Fixed,         // always `fixedTitle`
    };

    struct Frame {
        QString name;
        QRect twips;
    };
    // Where a control sits: frame -1 is the window itself.
    struct Place {
        int frame = -1;
        int left = 0;
        int top = 0;
        int width = 0;    // 0: the control's usual size
        int height = 0;
    };
    struct Control {
        OptionControl control;
        Place place;
        QString caption;   // check boxes and tax switches
        bool multiLine = false;
        QString toolTip;
    };
    struct Button {
        QString name;      // "cmdFont1", "cmdLogo", "cmdOk", "cmdCancel"
        QString caption;
        Place place;
    };
    // A font: the button that edits it, the box it is saved from, and the
    // boxes that show it too.
    struct FontGroup {
        int font = 1;
        QString button;
        int source = 0;
        QList<OptionControl> siblings;
    };

    QString window;                 // "frmProperties", ...
    LayoutFamily family = LayoutFamily::Document;
    QSize twips;
    Title title = Title::KindOptions;
    QString fixedTitle;
    bool ownFontDialog = false;     // else the main window's shared one
    bool hasTax = false;
    QList<Frame> frames;
    QList<Control> controls;
    QList<Button> buttons;
    Place picture;
    QList<FontGroup> fonts;         // fonts 1 to 6 in order
    QList<OptionControl> hidden;    // hidden for every kind
    QHash<QString, QList<OptionControl>> hiddenFor;   // by kind word
    QHash<QString, QList<OptionControl>> shownFor;

    // The three members of the family.
    static const PrintOptionsConfig& documents();    // frmProperties
    static const PrintOptionsConfig& payments();     // frmPropPay
    static const PrintOptionsConfig& statements();   // frmPropStatement
    static QList<const PrintOptionsConfig*> all();

    QList<int> captionBoxes() const;
    // The caption of the check boxes that leave a part of the page out.
    static const QString& dontPrint();
    QList<int> checkBoxes() const;
    bool isHidden(const OptionControl& c, const QString& kind) const;
    const FontGroup* fontOfButton(const QString& button) const;
};
