/*
 * Tests matchesGolden against golden PNGs written into temporary folders. It covers the shift
 * tolerance, each failure path and the update mode, whose environment variables EnvScope sets and
 * restores.
 */
#include "goldenpage.h"
#include "testenv.h"
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

namespace {
// A 200x100 white page with two black bars; shiftX moves both sideways, and a shift of 1 stays
// within the one-pixel neighbourhood the comparison searches.
QImage page(int shiftX = 0)
{
    QImage image(200, 100, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter p(&image);
    p.fillRect(40 + shiftX, 20, 60, 30, Qt::black);
    p.fillRect(120 + shiftX, 60, 50, 4, Qt::black);
    return image;
}

// Sets an environment variable for one scope.
struct EnvScope {
    // Keeps the old value and whether it was set, so the destructor can restore it or unset it.
    // m_name is kept as a pointer, so the name must outlive the scope.
    EnvScope(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvScope()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};
}

TEST(GoldenPageTest, ToleratesAOnePixelShiftButNotAChangedPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(page().save(dir.filePath(QStringLiteral("box.png"))));
    EXPECT_TRUE(matchesGolden(page(), QStringLiteral("box"), dir.path()));
    EXPECT_TRUE(matchesGolden(page(1), QStringLiteral("box"), dir.path()));

    QImage changed = page();
    QPainter(&changed).fillRect(0, 0, 20, 10, Qt::black); // 1 % of the pixels
    // Removed first so the existence check below proves that this failing call wrote it.
    QFile::remove(testOutputDir() + QStringLiteral("/golden-box-diff.png"));
    EXPECT_FALSE(matchesGolden(changed, QStringLiteral("box"), dir.path()));
    EXPECT_TRUE(QFile::exists(testOutputDir() + QStringLiteral("/golden-box-diff.png")));
    EXPECT_FALSE(matchesGolden(page(), QStringLiteral("missing"), dir.path()));
    EXPECT_FALSE(matchesGolden(page().scaled(100, 50), QStringLiteral("box"), dir.path()));
}

TEST(GoldenPageTest, UpdateRewritesThePngAndStillFailsExceptUnderCi)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("fresh.png"));
    EnvScope update("ZORVEL_UPDATE_GOLDEN", "1");
    {
        // Given its own scope, so CI reverts before it is set to false below.
        EnvScope ci("CI", "true");
        EXPECT_FALSE(matchesGolden(page(), QStringLiteral("fresh"), dir.path()));
        EXPECT_FALSE(QFile::exists(png));
    }
    EnvScope ci("CI", "false");
    const auto result = matchesGolden(page(), QStringLiteral("fresh"), dir.path());
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("golden image updated: review and commit it"), std::string::npos);
    EXPECT_TRUE(QFile::exists(png));
}
