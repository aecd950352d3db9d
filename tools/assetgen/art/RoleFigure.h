#pragma once
// The four playable characters as posable figures. A figure is drawn in its
// own units with the feet at the origin (y up is negative, as in Cairo) and
// is about 88 units tall; the sheet code scales it into each role's cell.

#include "tools/assetgen/art/ArtKit.h"

#include <string>

namespace assetgen::art {

enum class Facing { Front, Back, Side };  // side views face right; the sheet mirrors them for left
enum class Eyes { Open, Closed, Happy, Cross, Dizzy };

/// Everything that changes between two frames of a character.
struct Pose {
    Facing facing = Facing::Front;
    bool walking = false;
    double phase = 0;    // walk cycle 0..1
    double breathe = 0;  // 0 exhaled .. 1 inhaled
    double arms = 0;     // 0 hanging .. 1 raised over the head
    double wave = 0;     // -1..1: the raised hands wave sideways
    Eyes eyes = Eyes::Open;
    bool mouthOpen = false;
    double cape = 0;   // -1..1: the vampire's cape flutters
    double apart = 0;  // 0..1: the zombie falls to pieces
};

/// Figure height in its own units (feet to the top of the tallest part).
constexpr double kFigureHeight = 88;

/// Paints role `role` ("smurf", "viking", "zombie", "vampire"; any other
/// name draws the smurf) at the origin in figure units.
void paintFigure(cairo_t* cr, const std::string& role, const Pose& pose);

/// The role's signature colour, for its bombs, flames and markers.
Rgb roleColour(const std::string& role);

}  // namespace assetgen::art
