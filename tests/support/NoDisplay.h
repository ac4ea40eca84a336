#pragma once

#include <QProcessEnvironment>

// The test's environment as a program sees it where no window can be shown: no X or Wayland
// display and no platform chosen (the tests' own offscreen platform removed too).
QProcessEnvironment EnvironmentWithoutDisplay();
