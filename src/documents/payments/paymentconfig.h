#pragma once
#include "documents/editor/editorconfig.h"

struct NumberFormats;

// The payment as the shared editor machinery sees it, in one of its four
// modes: its boxes and labels, the kind combo's box, the row grid and the
// empty row every payment without rows shows.
class PaymentConfig {
public:
    // Box indexes the window and the logic share.
    enum Box {
        KeyBox = 0, NumberBox = 1, DatePaidBox = 2, DateBox = 3, CommentsBox = 4, ReferenceBox = 5,
        TotalBox = 6, PaidAmountBox = 7, DepositBox = 8, PartyBox = 10, GroupBox = 11,
        KindBox = 12   // the kind combo (cmbPaymentKind)
    };
    // Grid columns.
    enum Column { KindColumn = 3, NumberColumn, DateColumn, BalanceColumn, AppliedColumn, NotesColumn };
    static constexpr int FirstGridLabel = 30;   // labels 30..35 head the shown grid columns

    // The grid shows amounts in the formats given.
    static EditorConfig make(const QString& mode, const NumberFormats& formats);
    // The six kinds the combo offers.
    static QStringList paymentKinds();
};
