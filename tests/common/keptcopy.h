#pragma once
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

// An output compared byte for byte with the copy kept beside the tests;
// a failure shows the first byte that differs with what surrounds it.
// ZORVEL_UPDATE_GOLDEN=1 rewrites the copy and fails, asking for a review
// (refused under CI).
::testing::AssertionResult matchesKeptCopy(const QByteArray& output, const QString& path);
