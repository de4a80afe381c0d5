/*
 * Holds one screen size shared by the whole process.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
int screenWidth = 540;
int screenHeight = 960;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetSize(int w, int h) {
    // Zero or negative becomes 1, since Camera::aspect() divides by the height.
    screenWidth = w > 0 ? w : 1;
    screenHeight = h > 0 ? h : 1;
}

}  // namespace engine
