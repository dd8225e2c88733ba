// Level and pixel arithmetic shared by the analysis views.
#pragma once

#include <cmath>

#include "Platform/gui/vstgui.h"
#include "TesselDSP/Core/Util.h"

namespace AnalysisView
{

// 20 log10 x in single precision; `floor` for x at or below 0 (and NaN), which every view places
// far outside its plot.
using TesselDSP::LevelDb;

// The frequency axes run from 20 Hz to 20 kHz, evenly in ln f.
constexpr double LN_LOWEST_HZ = 2.995732273553991;   // ln 20
constexpr double LN_HIGHEST_HZ = 9.903487552536127;  // ln 20000

// A pixel coordinate truncated toward zero like a cast; values far outside any display, infinite
// or NaN are held at a distance from it, so that the conversion can never overflow.
inline VSTGUI::CCoord TruncateCoord(float v)
{
    constexpr float FAR_OUTSIDE = 1e6f;
    if (!(v > -FAR_OUTSIDE))
        return -static_cast<VSTGUI::CCoord>(FAR_OUTSIDE);
    if (v > FAR_OUTSIDE)
        return static_cast<VSTGUI::CCoord>(FAR_OUTSIDE);
    return static_cast<VSTGUI::CCoord>(v);
}

// The clip of one part of a view, kept inside the area being redrawn.
inline void ClipTo(VSTGUI::CDrawContext* context, const VSTGUI::CRect& part, const VSTGUI::CRect& update)
{
    VSTGUI::CRect clip(part);
    clip.bound(update);
    context->setClipRect(clip);
}

}  // namespace AnalysisView
