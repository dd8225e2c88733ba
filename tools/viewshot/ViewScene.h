// One analysis view on a headless frame, fed by a product's module running in this process:
// a test signal goes through the product in 16-sample sub-blocks, and the view is refreshed
// the way a product editor's idle handler refreshes it. For the view tool and the benchmarks.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Individual/Products.h"

class CPlugin;
class CProcessingModule;
namespace VSTGUI {
class CFrame;
class CViewContainer;
}  // namespace VSTGUI

enum EViewKind
{
    kViewDynamics,
    kViewEq,
    kViewSpectrum,
    kViewBands,
    kViewGoniometer,
    kNumViewKinds
};

struct CSceneSettings
{
    EProduct product = kProductComp;
    EViewKind view = kViewSpectrum;
    float sampleRate = 48000.f;
    int width = 133;  // the products' display
    int height = 67;
    // Parameter name and value in the parameter's own unit ("Threshold", -30).
    std::vector<std::pair<std::string, float>> parameters;
    // "demo" (drums, bass and pad), "sine:<Hz>" (the same sine on both channels at -6 dBFS) or
    // "noise" (independent white noise on each channel at -12 dBFS).
    std::string signal = "demo";
    float seconds = 2.f;
    float refreshRate = 30.f;  // editor idle calls per second
};

bool ParseViewKind(const std::string& name, EViewKind& kind);
bool ParseProduct(const std::string& name, EProduct& product);
const char* ViewKindName(EViewKind kind);

class CViewScene
{
public:
    CViewScene();
    ~CViewScene();
    CViewScene(const CViewScene&) = delete;
    CViewScene& operator=(const CViewScene&) = delete;

    // The product with its parameters set and the view on a frame of the view's size.
    bool Build(const CSceneSettings& settings, std::string* error);
    // The signal through the product, with a refresh after every idle interval.
    bool Run(std::string* error);
    // What the editor's idle does for the view: meter decay, then the view's Update.
    void Refresh();
    // Paints what is dirty into the frame's back buffer.
    void Draw();
    // The back buffer, each pixel scaled up to a square of `scale` pixels.
    bool WritePng(const std::string& path, int scale) const;

    VSTGUI::CFrame* Frame() const { return frame; }
    CProcessingModule* Module() const { return module; }

private:
    CSceneSettings settings;
    std::unique_ptr<CPlugin> plugin;
    CProcessingModule* module = nullptr;
    VSTGUI::CFrame* frame = nullptr;
    VSTGUI::CViewContainer* view = nullptr;
};
