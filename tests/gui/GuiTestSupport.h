// Shared pieces of the GUI tests: generated art in a resource folder, a live-object check,
// pixel probes, golden pictures, and recording listeners and views.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/gui/platform/ModalWindow.h"
#include "Platform/gui/vstgui.h"

namespace guitest {

// A folder holding every test bitmap, made once per process.
const std::string& ArtFolder();

// 0xAARRGGBB of a back-buffer pixel (premultiplied, as stored).
uint32_t Pixel(cairo_surface_t* surface, int x, int y);
inline uint32_t Pixel(VSTGUI::CFrame* frame, int x, int y)
{
    return Pixel(frame->getBackBuffer(), x, y);
}

// Compares a frame's back buffer with tests/gui/golden/<name>.png: a pixel differs when a
// channel differs by more than 3; at most `allowedFraction` of the pixels may differ.
// With VX_REGENERATE_GOLDENS=1 in the environment the golden is written instead (on purpose
// only: look at the new picture before committing it).
::testing::AssertionResult MatchesGolden(VSTGUI::CFrame* frame, const std::string& name,
                                         double allowedFraction = 0.001);
bool RegeneratingGoldens();

// Every test starts with the art folder as the resource folder and ends with as many live
// library objects as it started with.
class CGuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    VSTGUI::CLiveObjects before{};
};

// A test on a frame of its own, made by the fixture's SetUp and deleted here; mouse calls go
// straight to the frame.
class CFrameTest : public CGuiTest
{
protected:
    void TearDown() override
    {
        delete frame;
        frame = nullptr;
        CGuiTest::TearDown();
    }
    VSTGUI::CMouseEventResult Down(long x, long y, long buttons = VSTGUI::kLButton)
    {
        VSTGUI::CPoint p(x, y);
        return frame->onMouseDown(p, buttons);
    }
    void Move(long x, long y, long buttons = VSTGUI::kLButton)
    {
        VSTGUI::CPoint p(x, y);
        frame->onMouseMoved(p, buttons);
    }
    void Up(long x, long y, long buttons = VSTGUI::kLButton)
    {
        VSTGUI::CPoint p(x, y);
        frame->onMouseUp(p, buttons);
    }

    VSTGUI::CFrame* frame = nullptr;
};

class CRecordingListener : public CControlListener
{
public:
    struct CCall
    {
        std::string what;  // "changed", "begin", "end", "modifier"
        long tag;
        float value;
        VSTGUI::CControl* control;
    };
    void valueChanged(VSTGUI::CControl* control) override;
    long controlModifierClicked(VSTGUI::CControl* control, long buttons) override;
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;
    std::vector<float> Values() const;
    std::string Sequence() const;  // e.g. "begin changed end"

    std::vector<CCall> calls;
    long modifierAnswer = 0;
};

// A frame's modal window driver that shows nothing and notes what it was asked to show.
class CRecordingModalDriver : public VSTGUI::IModalWindowDriver
{
public:
    bool run(const char* title, cairo_surface_t* picture) override
    {
        titles.push_back(title ? title : "");
        pictures.push_back(picture);
        return true;
    }
    std::vector<std::string> titles;
    std::vector<cairo_surface_t*> pictures;
};

// A view that records the calls it gets, in "name:x,y:buttons" form.
class CProbeView : public VSTGUI::CView
{
public:
    explicit CProbeView(const VSTGUI::CRect& size, const char* name,
                        VSTGUI::CMouseEventResult answer = VSTGUI::kMouseEventHandled);
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const long& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance, const long& buttons) override;
    void draw(VSTGUI::CDrawContext* context) override;

    std::vector<std::string>* log;  // shared with other probes
    std::string name;
    VSTGUI::CMouseEventResult answer;
    VSTGUI::CMouseEventResult moveAnswer = VSTGUI::kMouseEventHandled;
    int draws = 0;
    VSTGUI::CColor colour = {0, 0, 0, 0};

private:
    void Record(const char* what, const VSTGUI::CPoint& where, long buttons);
};

// An editor interface for frames in tests: knob mode, edit brackets and nested idles, logged.
class CStubEditor : public VSTGUI::VSTGUIEditorInterface
{
public:
    void doIdleStuff() override { log->push_back("idleStuff"); }
    long getKnobMode() const override { return knobMode; }
    void beginEdit(long tag) override { log->push_back("beginEdit " + std::to_string(tag)); }
    void endEdit(long tag) override { log->push_back("endEdit " + std::to_string(tag)); }
    void setFrame(VSTGUI::CFrame* f) { frame = f; }

    long knobMode = VSTGUI::kCircularMode;
    std::vector<std::string> ownLog;
    std::vector<std::string>* log = &ownLog;
};

// Pointer records for the platform translator.
VSTGUI::CInputRecord Press(long x, long y, unsigned button = 1, unsigned state = 0, unsigned long time = 1000);
VSTGUI::CInputRecord Release(long x, long y, unsigned button = 1, unsigned state = VSTGUI::kXButton1Mask,
                             unsigned long time = 1010);
VSTGUI::CInputRecord Motion(long x, long y, unsigned state = 0, unsigned long time = 1005);

}  // namespace guitest
