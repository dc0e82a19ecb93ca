#pragma once

// The payment editor's place in the program: the "Payment" window of the
// main window's commands and of the lists, and the "PaymentInv" window the
// documents' paid, received and sold boxes open.
namespace Payments {
void install();
}
