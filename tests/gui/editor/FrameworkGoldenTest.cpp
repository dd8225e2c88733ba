// The framework test editor as a user sees it, compared with a committed golden (made by this code
// and checked by eye). Regenerating the goldens on purpose (VX_REGENERATE_GOLDENS=1, see
// GoldenTest.cpp) also writes docs/framework-editor.png.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"

using namespace VSTGUI;
using namespace guitest;

namespace {
class FrameworkGolden : public CFrameworkTest
{
};
}  // namespace

TEST_F(FrameworkGolden, TheTestEditorWithMetersStatusAndTheEditBox)
{
    Open();
    host.SetParameter(kFwGain, 0.8f);
    host.SetParameter(kFwRatio, 0.35f);
    host.SetParameter(kFwMix, 0.7f);
    host.SetParameter(kFwWidth, 0.3f);
    host.SetParameter(kFwPosition, 1.f);
    host.SetParameter(kFwCharacter, 0.5f);
    effect->levels[0].store(0.7f);
    effect->levels[1].store(0.25f);
    for (int pass = 0; pass < 20; ++pass)
    {
        ticks += 30;
        Idle();
    }
    // Hovering the read-out names its parameter; a double-click opens the box over Release.
    Feed(Motion(Centre(editor->GetReadOut(kFwRatio)).h, Centre(editor->GetReadOut(kFwRatio)).v));
    Feed(Motion(Centre(editor->GetReadOut(kFwRatio)).h + 1, Centre(editor->GetReadOut(kFwRatio)).v));
    DoubleClick(Centre(editor->release));
    Idle();
    ASSERT_TRUE(editor->GetEditBox()->isEditing());
    ASSERT_EQ(Status(), "Release = 50.0 ms");  // the double-click's press reported last
    EXPECT_TRUE(MatchesGolden(frame, "framework-editor", 0.002));
    if (RegeneratingGoldens())
    {
        EXPECT_TRUE(frame->writePNG(VX_SOURCE_DIR "/docs/framework-editor.png"));
    }
}
