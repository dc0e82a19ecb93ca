#pragma once

// The purchase-order editor's place in the program: the "POrder" window of
// the main window's commands and of the lists.
namespace PurchaseOrders {
void install();
}
