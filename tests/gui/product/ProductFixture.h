// A product's real effect behind a recording host, its editor opened headless with the bundle's
// own art, a fake launcher and a temporary support folder.
#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/os/OsDoubles.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"
#include "Sources/GUI/ProductEditor.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/ProcessingModule.h"
#include "tests/gui/EditorHostTest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"

// Entry point of the effect under test. SetUp hands it to the recording host, and if the attach
// fails SetUp ends before any other step.
extern "C" AEffect* TesselPluginMain(audioMasterCallback audioMaster);

namespace guitest {

inline std::string BundleResources(EProduct product)
{
    // For a product named X this yields VX_BUNDLE_DIR/X.bundle/Contents/Resources, the folder
    // SetUp gives CBitmap so the editor draws the bundle's own art.
    return std::string(VX_BUNDLE_DIR) + "/" + GetProductSetting(product).name + ".bundle/Contents/Resources";
}

class CProductEditorFixture : public CEditorHostTest<CProductEditor>
{
protected:
    explicit CProductEditorFixture(EProduct product = kProductComp) : product(product), scopedProduct(product) {}

    void SetUp() override
    {
        // MXCSR is saved before the effect is loaded, so TearDown can put back any SSE rounding or
        // denormal flags the effect changes while it processes.
        mxcsr = _mm_getcsr();
        CGuiTest::SetUp();
        VSTGUI::CBitmap::setResourceFolder(BundleResources(product).c_str());
        ASSERT_TRUE(host.Attach(TesselPluginMain));
        host.Open();
        host.SetSampleRate(48000);
        host.SetBlockSize(512);
        host.Resume();
        // The AEffect's object is cast through AudioEffect to the wrapper. Its base effect must be
        // a CPlugin, or dynamic_cast yields null and the next assertion stops SetUp.
        plugin = dynamic_cast<CPlugin*>(static_cast<CVstWrapper*>(static_cast<AudioEffect*>(host.Effect()->object))
                                            ->GetBaseEffect());
        ASSERT_NE(plugin, nullptr);
        editor = dynamic_cast<CProductEditor*>(plugin->GetEditor());
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        // Teardown runs in reverse order: the effect closes first, then the resource folder is
        // cleared and MXCSR restored, so no later test inherits either.
        host.Close();
        VSTGUI::CBitmap::setResourceFolder("");
        _mm_setcsr(mxcsr);
        CGuiTest::TearDown();
    }

    void Close() { host.Dispatch(effEditClose); }

    // A sine of `peak` (linear) on both channels through the effect for `seconds`.
    void Play(float peak, float seconds, float hz = 1000.f)
    {
        const int block = 512;
        std::vector<float> left(block), right(block);
        float* channels[2] = {left.data(), right.data()};
        // The sample count is truncated and only whole blocks are sent, so 0.01 s (480 samples)
        // still plays one full block of 512.
        for (int done = 0; done < (int)(seconds * 48000); done += block)
        {
            for (int i = 0; i < block; ++i)
                left[i] = right[i] = peak * std::sin(6.2831853f * hz * (float)((phase + i) % 48000) / 48000.f);
            phase += block;
            // Input and output are the same buffers, so the effect works in place and the next
            // block overwrites its output.
            host.Process(channels, channels, block);
        }
    }

    void MoveTo(const VSTGUI::CPoint& p) { Feed(guitest::Motion(p.h, p.v, 0, xTime += 50)); }
    // The mouse comes over the view and moves on it (the first move only enters it).
    void Hover(VSTGUI::CView* view)
    {
        VSTGUI::CPoint p = Centre(view);
        MoveTo(p);
        MoveTo(p.offset(0, 1));
    }
    void Press(const VSTGUI::CPoint& p, unsigned modifiers = 0)
    {
        Feed(guitest::Press(p.h, p.v, 1, modifiers, xTime += 1000));
    }
    void Release(const VSTGUI::CPoint& p, unsigned modifiers = 0)
    {
        // X reports the released button as still held in the state of its release event, which is
        // why the mask is added.
        Feed(guitest::Release(p.h, p.v, 1, modifiers | VSTGUI::kXButton1Mask, xTime += 10));
    }
    void Click(const VSTGUI::CPoint& p, unsigned modifiers = 0)
    {
        Press(p, modifiers);
        Release(p, modifiers);
    }

    // The view the display shows, null for none.
    VSTGUI::CView* Shown() const
    {
        for (int mode = 1; mode <= DISPLAY_MODES; ++mode)
            if (frame->isChild(editor->GetDisplayView(mode)))
                return editor->GetDisplayView(mode);
        return nullptr;
    }
    int ShownMode() const
    {
        for (int mode = 1; mode <= DISPLAY_MODES; ++mode)
            if (Shown() && Shown() == editor->GetDisplayView(mode))
                return mode;
        return 0;
    }
    size_t Automations(int index) const
    {
        size_t n = 0;
        // Each matching automate callback adds 1 through the bool, so repeated edits of one
        // parameter are all counted.
        for (const CHostCall& call : host.Calls())
            n += call.opcode == audioMasterAutomate && call.index == index;
        return n;
    }
    VSTGUI::CControl* ControlOf(int index) const { return editor->GetControl(index); }

    EProduct product;
    CScopedTestProduct scopedProduct;
    CScopedSupportRoot supportRoot;
    os::CFakeLauncher launcher;
    // Declared after launcher, so it is constructed after and destroyed before the object whose
    // address it holds.
    os::CScopedLauncher scopedLauncher{&launcher};
    CPlugin* plugin = nullptr;
    unsigned int mxcsr = 0;
    long phase = 0;
};

}  // namespace guitest
