/*
 * Tests MainPlacement::onScreen, which keeps a saved window's size, moves it onto the screen
 * rectangle, and shrinks it to the screen when it is larger.
 */
#include "app/settings/mainplacement.h"
#include <gtest/gtest.h>

// Worked numbers: a window 700 wide at x 2200 moves to 1280 - 700 = 580; one 433 tall at y 900
// moves to 1000 - 433 = 567.
TEST(MainPlacement, APlacementOffTheScreenIsBroughtBackOntoIt)
{
    const QRect screen(0, 0, 1280, 1000);
    const struct {
        const char* what;
        QRect saved;
        QRect shown;
    } cases[] = {
        {"on the screen: unchanged", QRect(100, 50, 700, 433), QRect(100, 50, 700, 433)},
        {"on a monitor to the right", QRect(2200, 100, 700, 433), QRect(580, 100, 700, 433)},
        {"above and left of the screen", QRect(-900, -600, 700, 433), QRect(0, 0, 700, 433)},
        {"partly below the bottom", QRect(100, 900, 700, 433), QRect(100, 567, 700, 433)},
        {"larger than the screen", QRect(-50, 20, 3000, 2000), QRect(0, 0, 1280, 1000)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainPlacement::onScreen(c.saved, screen), c.shown) << c.what;
    // A screen away from the origin (a second monitor) keeps its own offset.
    EXPECT_EQ(MainPlacement::onScreen(QRect(0, 0, 400, 300), QRect(1280, 40, 1024, 728)),
              QRect(1280, 40, 400, 300));
}
