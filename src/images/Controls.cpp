/*
 * Wraps the compiled-in Controls PNG as a single image named Controls.
 */
#include "src/images/Controls.h"

#include "src/images/EmbeddedPngs.h"

Controls::Controls() : SingleImage(kelvaraPngControls, kelvaraPngControlsSize) {}

std::wstring Controls::getName() const
{
    return L"Controls";
}
