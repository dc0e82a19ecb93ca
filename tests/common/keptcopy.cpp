/*
 * Compares an output byte for byte with a kept copy on disk. When ZORVEL_UPDATE_GOLDEN is 1
 * outside CI, it writes the output as the new copy instead. A rewrite still reports failure, so
 * the new copy must be reviewed before the test can pass.
 */
#include "keptcopy.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

::testing::AssertionResult matchesKeptCopy(const QByteArray& output, const QString& path)
{
    QFile kept(path);
    if (qEnvironmentVariable("ZORVEL_UPDATE_GOLDEN") == QLatin1String("1")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            return ::testing::AssertionFailure() << "kept copies are not rewritten under CI";
        // Creates the copy's folder so the first write of a new copy can succeed.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A short write counts as a failure to write.
        if (!kept.open(QIODevice::WriteOnly) || kept.write(output) != output.size())
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionFailure() << "kept copy rewritten: review and commit " << path.toStdString();
    }
    if (!kept.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "no kept copy " << path.toStdString()
                                             << "; run with ZORVEL_UPDATE_GOLDEN=1";
    const QByteArray expected = kept.readAll();
    // at ends at the first differing byte or at the end of the shorter data.
    qsizetype at = 0;
    while (at < output.size() && at < expected.size() && output[at] == expected[at])
        ++at;
    // Both must end at the same point: output "abc" against kept "abcd" stops at 3 and fails.
    if (at == output.size() && at == expected.size())
        return ::testing::AssertionSuccess();
    // Shows up to 160 bytes starting 80 before the difference, clamped at zero; a difference at
    // byte 30 shows bytes 0 to 159.
    const qsizetype from = std::max<qsizetype>(0, at - 80);
    return ::testing::AssertionFailure() << output.size() << " bytes, kept " << expected.size() << "; from byte "
                                         << at << ":\noutput:\n" << output.mid(from, 160).toStdString()
                                         << "\nkept:\n" << expected.mid(from, 160).toStdString();
}
