#pragma once

namespace Printing {

// Installs the factories of the three options dialogs under the names the
// editors and lists open them by: "frmProperties" (documents), "frmPropPay"
// (payments) and "frmPropStatement" (statements). Each takes the member
// "pbRegim", the kind word, and an optional "Caption" (the opener of
// "frmPropPay" sets its caption).
void installOptionsDialogs();

}
