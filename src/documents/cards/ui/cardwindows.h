#pragma once

// Installs the card windows: the customer and vendor card ("CustDet"), the
// product card ("ProduDet") and the balance box ("CustomData").
namespace CardWindows {
void install();
}
