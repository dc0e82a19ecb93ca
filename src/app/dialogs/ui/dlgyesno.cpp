#include "app/dialogs/ui/dlgyesno.h"
#include "app/core/appcontext.h"
#include "app/util/twips.h"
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
    setFixedSize(px(5556), px(1692));
    Msg = new QLabel(this);
    Msg->setObjectName(QStringLiteral("Msg"));
    Msg->setWordWrap(true);
    Msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Msg->setGeometry(px(120), px(60), px(5145), px(1065));
    chkNotAsk = new QCheckBox(QStringLiteral("Add records without question"), this);
    chkNotAsk->setObjectName(QStringLiteral("chkNotAsk"));
    chkNotAsk->setGeometry(px(150), px(1260), px(2505), px(255));
    YesButton = new QPushButton(QStringLiteral("&Yes"), this);
    YesButton->setObjectName(QStringLiteral("YesButton"));
    YesButton->setGeometry(px(2760), px(1230), px(1215), px(375));
    NoButton = new QPushButton(QStringLiteral("&No"), this);
    NoButton->setObjectName(QStringLiteral("NoButton"));
    NoButton->setGeometry(px(4170), px(1230), px(1215), px(375));
    connect(YesButton, &QPushButton::clicked, this, &dlgYesNo::YesButton_Click);
    connect(NoButton, &QPushButton::clicked, this, &dlgYesNo::NoButton_Click);
}

bool dlgYesNo::Ask()
{
    answ = false;
    chkNotAsk->setChecked(false);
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
