/*
 * Centres the cleanup dialog with integer halves and the returning main window with fractional
 * halves rounded half to even.
 */
#include "ui/window/CleanupGeometry.h"

#include <cmath>

namespace packwell {
namespace {

// Nearest integer, halves to the even neighbour.
int RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double frac = value - down;
    if (frac > 0.5) return static_cast<int>(down) + 1;
    if (frac < 0.5) return static_cast<int>(down);
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0, since
    // floor is -1 and -1 is odd.
    const int d = static_cast<int>(down);
    return d % 2 == 0 ? d : d + 1;
}

}  // namespace

WindowRect CleanupDialogTarget(int screenWidth, int screenHeight) {
    // On 1920 by 1080 this gives left 960 - 276 = 684 and top 540 - 139 = 401.
    return {screenWidth / 2 - kCleanupDialogWidth / 2, screenHeight / 2 - kCleanupDialogHeight / 2,
            kCleanupDialogWidth, kCleanupDialogHeight};
}

WindowRect HandBackTarget(int screenWidth, int screenHeight, int fullWidth, int actionsHeight) {
    // On 1080 with a height of 301 the top is 540 - 150.5 = 389.5, rounded to 390.
    return {RoundHalfEven(screenWidth / 2.0 - fullWidth / 2.0), RoundHalfEven(screenHeight / 2.0 - actionsHeight / 2.0),
            fullWidth, actionsHeight};
}

}  // namespace packwell
