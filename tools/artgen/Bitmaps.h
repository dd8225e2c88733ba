// Every bitmap the editors and the top bar load: its size, frame count and painter.
#pragma once

#include <string>

#include "Painter.h"

namespace artgen {

enum class EArtStyle
{
    kKnob,
    kLedButton,
    kToggle,      // bat-handle toggle, lever down (off) or up (on)
    kSideToggle,  // bat-handle toggle, lever left (off) or right (on)
    kLevelMeter,
    kRmsMeter,
    kPeakMeter,
    kOverloadLamp,
    kGainStrip,  // horizontal LED strip of gain change
    kNeedleVu,
    kPowerButton,
    kSettingsButton,
    kPresetButton,  // previous (variant 0) or next (variant 1)
    kModulePanel,
    kPreampView,
};

struct CBitmapArt
{
    const char* name;
    int width;
    int frameHeight;
    int frames;
    EArtStyle style;
    CRgb accent;     // LED colour and the like
    double variant;  // style-specific: a knob's cap ring, a strip's dB span, ...
};

extern const CBitmapArt BITMAP_ART[];
extern const int BITMAP_ART_COUNT;

const CBitmapArt* FindBitmapArt(const char* name);

// What the panel draws beneath a strip whose frames hold only what moves (a meter's face and
// scale, unlit LEDs), at the strip's origin; nothing for the other strips.
void PaintUnderlay(cairo_t* cr, const CBitmapArt& art);

// Writes every bitmap into folder; false on the first failure.
bool WriteBitmaps(const std::string& folder);

// Geometry that the panel shares with the bitmaps drawn over it.
// Knob pointer angle in radians, clockwise from twelve o'clock, for a position 0..1.
double KnobAngle(double fraction);
double KnobBodyRadius(int size);
// LED meters: 2 dB per LED segment of 4 rows (3 lit, 1 dark), 0 dB at the top.
constexpr int kMeterRowsPerDb = 2;
constexpr int kMeterSpanDb = 48;
constexpr int kMeterHeight = kMeterRowsPerDb * kMeterSpanDb;
bool MeterRowLit(int row);
CRgb MeterColour(int row);
// Gain strips: LED i of kGainLeds spans pixels [GainLedLeft(i), GainLedLeft(i) + kGainLedWidth).
constexpr int kGainLeds = 20;
constexpr int kGainLedWidth = 4;
double GainLedLeft(int width, int led);
// The preamp needle: angle of a needle value 0..1 and the pivot below the face.
double NeedleAngle(double value);

}  // namespace artgen
