// A product's panel as a user first sees it: the background with every control's bitmap drawn
// at its place, for reviewing the art without a host.
#pragma once

#include <string>

#include "Sources/GUI/EditorLayout.h"

namespace artgen {

// position: 0 shows each control's first frame; above 0 moves knobs, meters and needles to that
// fraction of their travel and turns switches on.
bool WritePreview(const CEditorLayout& layout, const std::string& artFolder, const std::string& path,
                  double position);

}  // namespace artgen
