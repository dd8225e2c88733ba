// A product's window background, drawn from its layout table: the panel face with every control's
// legend, scale and housing at the control's place.
#pragma once

#include <string>

#include "Sources/GUI/EditorLayout.h"

namespace artgen {

// The rectangle a row's control takes with the bitmaps this generator draws.
CLayoutRect RowRect(const CEditorLayoutRow& row);

// Where the top bar puts its controls, in window coordinates (as the top bar computes them from
// its rectangle, the preset area and its bitmaps' sizes).
struct CTopBarPlaces
{
    CLayoutRect power, settings, previous, next, browser;
};
CTopBarPlaces TopBarPlaces(const CEditorLayoutRow& topBar);

bool WriteBackground(const CEditorLayout& layout, const std::string& path);

}  // namespace artgen
