#pragma once

#include "tools/bake/Canvas.h"

#include <string>

namespace bake {

// Every picture the layouts name from ArtNames.h (buttons, panels, icons, bars, level buttons),
// except the sceneries. False after printing what failed.
bool bakeUi(const std::string& root);

// A raised button face: a rounded body in `colour` over a darker lip; pressed sinks it by 3 px.
void drawButton(Canvas& c, double x, double y, double w, double h, const Rgba& colour, bool pressed);
// A cream dialog panel with a honey inner rim and a dark brown outline.
void drawPanel(Canvas& c, double x, double y, double w, double h);
// A title ribbon in apple red with folded ends.
void drawRibbon(Canvas& c, double x, double y, double w, double h);

} // namespace bake
