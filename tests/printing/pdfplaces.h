#pragma once
#include "pdforacle.h"
#include "printing/displaylist.h"

// Every text of the list is found on its PDF page at its place: the first
// word's left edge, the last word's right edge and the top, within half a
// point; at least `atLeast` texts hold words.
void expectTextsAtTheirPlaces(const DisplayList& list, const pdfOracle::Document& pdf, int atLeast = 21);
