/*
 * Builds the yes/no question window and runs it modally through Ask(). The constructor sizes its
 * parts from twip measures converted to pixels for this screen. It lays them out in a fixed-size
 * column: the message above, then one row with the tick box, Yes and No. Ask() resets answ and the
 * tick box and runs the window, and each button slot records the answer before ending it. cNotAsk
 * is written only by Yes.
 */
#include "app/dialogs/ui/dlgyesno.h"
#include "app/core/appcontext.h"
#include "app/util/twips.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>


dlgYesNo::dlgYesNo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    const double tpp = Twips::perPixel(this);
    auto px = [tpp](int twips) { return Twips::toPixels(twips, tpp); };
    setObjectName(QStringLiteral("dlgYesNo"));
    setWindowTitle(QStringLiteral("Yes or No"));
    Msg = new QLabel(this);
    Msg->setObjectName(QStringLiteral("Msg"));
    Msg->setWordWrap(true);
    Msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // At 15 twips a pixel the message area is at least 343 by 71 pixels.
    Msg->setMinimumSize(px(5145), px(1065));
    chkNotAsk = new QCheckBox(QStringLiteral("Add records without question"), this);
    chkNotAsk->setObjectName(QStringLiteral("chkNotAsk"));
    YesButton = new QPushButton(QStringLiteral("&Yes"), this);
    YesButton->setObjectName(QStringLiteral("YesButton"));
    NoButton = new QPushButton(QStringLiteral("&No"), this);
    NoButton->setObjectName(QStringLiteral("NoButton"));
    for (QPushButton* b : {YesButton, NoButton})
        b->setMinimumSize(px(1215), px(375));
    // The box beside the buttons shows its caption whole in any font: the
    // window widens to what its row needs.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkNotAsk);
    buttons->addStretch(1);
    buttons->addWidget(YesButton);
    buttons->addSpacing(px(195));
    buttons->addWidget(NoButton);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(px(120), px(60), px(150), px(90));
    root->addWidget(Msg, 1);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);
    connect(YesButton, &QPushButton::clicked, this, &dlgYesNo::YesButton_Click);
    connect(NoButton, &QPushButton::clicked, this, &dlgYesNo::NoButton_Click);
}

bool dlgYesNo::Ask()
{
    answ = false;
    chkNotAsk->setChecked(false);
    // This returns once Yes, No or the title bar's close button has ended the window; closing by
    // the title bar leaves answ false as set above.
    modalRunner().run(*this);
    return answ;
}

void dlgYesNo::YesButton_Click()
{
    answ = true;
    cNotAsk = chkNotAsk->isChecked() ? 1 : 0;
    accept();
}

void dlgYesNo::NoButton_Click()
{
    answ = false;
    reject();
}
