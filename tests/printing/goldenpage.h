#pragma once
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

// Compares a page rastered in grey with its golden PNG in tests/printing/golden/.
// A pixel differs when it is more than 64 levels away from every golden
// pixel within one pixel of its place; the page matches while at most 0.5 %
// of its pixels differ. A failure saves the actual page and a difference
// image beside the test output. With ZORVEL_UPDATE_GOLDEN=1 the golden PNG
// is rewritten and the check fails, asking for a review (refused under CI).
::testing::AssertionResult matchesGolden(const QImage& page, const QString& name);
// The same against a golden PNG in another folder.
::testing::AssertionResult matchesGolden(const QImage& page, const QString& name, const QString& goldenDir);
