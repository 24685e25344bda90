#include "Zolkit/drawing/FontAtlas.h"

// The interface is header-only; this unit anchors it in the library.
