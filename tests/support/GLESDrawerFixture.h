#pragma once
// A shader drawer in a real GL context, one area unit per window pixel:
// a 320 x 180 window showing a 320 x 180 area, with a frame begun.

#include "Zolkit/drawing/GLESDrawer.h"
#include "support/DrawerFixture.h"

typedef DrawerFixture<GLESDrawer> GLESDrawerFixture;
