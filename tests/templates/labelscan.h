#pragma once
#include <QString>
#include <QStringList>

class LabelSheet;
class QImage;

// The codes zbarimg reads on one page of a printed label sheet at 300 dpi,
// each label's outline cut out on its own (the scanner reports equal codes
// of one image once): one entry per label that scans, inside its outline.
QStringList scanLabels(const LabelSheet& sheet, const QString& pdf, int page, const QString& folder);

// The codes zbarimg reads in an image (saved into the folder first).
QStringList scanImage(const QImage& image, const QString& folder);

// The codes zbarimg reads on one page of a PDF rastered at 300 dpi.
QStringList scanPage(const QString& pdf, int page, const QString& folder);
