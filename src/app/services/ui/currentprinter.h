#pragma once
class QPrinter;

// The program's one printer: the print and page-setup dialogs change it and
// everything printed afterwards goes to it. Created at first use.
QPrinter& currentPrinter();
// Forgets every choice made on it (tests start from here).
void resetCurrentPrinter();
