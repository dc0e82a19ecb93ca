#pragma once

// Installs the sale-document editor as the "Invoice" window the main
// window's New commands and the lists open (invoices and sale orders).
namespace SalesWindows {
void install();
}
