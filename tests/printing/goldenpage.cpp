/*
 * Compares a page with its golden PNG, or rewrites that PNG in update mode. Both images are
 * converted to one byte per pixel. closeToAny then tests each page pixel against the golden pixels
 * around it. The misses are counted and painted red on a white diff image, which is saved with the
 * page on failure.
 */
#include "goldenpage.h"
#include "testenv.h"
#include <QDir>
#include <cstdlib>

namespace {
// Largest grey gap still counted as close: a page pixel of 200 against a golden 150 is 50 apart
// and passes, while against a golden 100 it is 100 apart and fails.
constexpr int kLevels = 64;
constexpr double kShare = 0.005;


// Edge pixels check fewer neighbours, so a corner sees only four golden pixels. Indexing the scan
// line by x needs one byte per pixel, which the Grayscale8 conversion gives.
bool closeToAny(const QImage& golden, int x, int y, int value)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = x + dx, gy = y + dy;
            if (gx < 0 || gy < 0 || gx >= golden.width() || gy >= golden.height())
                continue;
            if (std::abs(golden.constScanLine(gy)[gx] - value) <= kLevels)
                return true;
        }
    return false;
}
}

::testing::AssertionResult matchesGolden(const QImage& page, const QString& name)
{
    return matchesGolden(page, name, QStringLiteral(ZORVEL_SOURCE_DIR "/tests/printing/golden"));
}

::testing::AssertionResult matchesGolden(const QImage& page, const QString& name, const QString& goldenDir)
{
    const QImage actual = page.convertToFormat(QImage::Format_Grayscale8);
    const QString path = goldenDir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (qEnvironmentVariable("ZORVEL_UPDATE_GOLDEN") == QLatin1String("1")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            return ::testing::AssertionFailure() << "golden images are not updated under CI";
        QDir().mkpath(QFileInfo(path).absolutePath());
        actual.save(path);
        return ::testing::AssertionFailure() << "golden image updated: review and commit it ("
                                             << path.toStdString() << ")";
    }
    const QImage golden = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    const QString out = testOutputDir() + QStringLiteral("/golden-") + name;
    if (golden.isNull()) {
        actual.save(out + QStringLiteral("-actual.png"));
        return ::testing::AssertionFailure() << "no golden image " << path.toStdString()
                                             << "; run with ZORVEL_UPDATE_GOLDEN=1";
    }
    // Checked before counting, because closeToAny bounds its neighbours by the golden's size while
    // the loop walks the page's.
    if (golden.size() != actual.size()) {
        actual.save(out + QStringLiteral("-actual.png"));
        return ::testing::AssertionFailure() << "page is " << actual.width() << "x" << actual.height()
                                             << ", golden " << golden.width() << "x" << golden.height();
    }
    QImage diff(actual.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (!closeToAny(golden, x, y, actual.constScanLine(y)[x])) {
                ++differing;
                diff.setPixel(x, y, qRgb(255, 0, 0));
            }
    // For example, a 20x10 black patch on white in a 200x100 page makes 200 of 20000 pixels
    // differ, a share of 0.01, which is over the 0.005 limit.
    const double share = double(differing) / (double(actual.width()) * actual.height());
    if (share <= kShare)
        return ::testing::AssertionSuccess();
    actual.save(out + QStringLiteral("-actual.png"));
    diff.save(out + QStringLiteral("-diff.png"));
    return ::testing::AssertionFailure() << share * 100 << " % of the pixels differ from " << path.toStdString()
                                         << "; see " << out.toStdString() << "-actual.png and -diff.png";
}
