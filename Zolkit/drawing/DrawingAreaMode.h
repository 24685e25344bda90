#pragma once
// How the virtual drawing area is fitted to the window (the int
// AppSettings::drawingAreaMode). Any other number stretches the area over the
// whole window.

enum DrawingAreaMode
{
    KeepRatio = 0,
    AdaptHeight = 1
};
