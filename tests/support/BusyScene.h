#pragma once
// The frame benchmark's scene, for the benchmark and for the tests that
// compare drawing it in different ways: 543 rotated particles, four pieces
// with three rings each and a 48-point trail, on a white 1280 x 720 area,
// moving with the frame number.

class Drawer;

namespace BusyScene
{
const int particles = 543;
const int pieces = 4;
const int trailPoints = 48;

// Loads the scene's three images ("particle", "piece", "ring").
void loadImages(Drawer& drawer);
// Draws frame f between the drawer's beginFrame and endFrame (not included).
void draw(Drawer& drawer, int f);
}
