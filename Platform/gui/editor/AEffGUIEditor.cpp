#include "AEffGUIEditor.h"

#include <atomic>

#include "Platform/gui/platform/PlatformFrame.h"
#include "Platform/os/Clock.h"

namespace {

// One knob mode per process, as the 3.6 library had it.
std::atomic<long> g_knobMode{VSTGUI::kCircularMode};

constexpr unsigned long kIdleStuffInterval = 50;

}  // namespace

AEffGUIEditor::AEffGUIEditor(void* effect) : AEffEditor(static_cast<AudioEffect*>(effect)), rect{0, 0, 0, 0}
{
    if (this->effect)
        this->effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor()
{
    // A host that never sent effEditClose leaves a frame (and maybe a window) behind.
    if (frame)
    {
        delete frame;
        frame = nullptr;
    }
}

bool AEffGUIEditor::getRect(ERect** r)
{
    if (r)
        *r = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow)
{
    if (frame)
        close();
    AEffEditor::open(parentWindow);
    return true;
}

void AEffGUIEditor::idle()
{
    if (inHostIdle || !frame)
        return;
    VSTGUI::detail::CPlatformWork work(frame->getPlatform());
    frame->pumpEvents();
    if (frame)
        frame->idle();
}

void AEffGUIEditor::draw(ERect* r)
{
    if (!frame)
        return;
    if (r)
    {
        const VSTGUI::CRect area(r->left, r->top, r->right, r->bottom);
        frame->redraw(&area);
    }
    else
        frame->redraw(nullptr);
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode)
{
    return frame ? frame->onKeyDown(keyCode) > 0 : false;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode)
{
    return frame ? frame->onKeyUp(keyCode) > 0 : false;
}

bool AEffGUIEditor::onWheel(float)
{
    return false;
}

bool AEffGUIEditor::setKnobMode(VstInt32 val)
{
    g_knobMode.store(val, std::memory_order_relaxed);
    return true;
}

long AEffGUIEditor::getKnobMode() const
{
    return g_knobMode.load(std::memory_order_relaxed);
}

unsigned long AEffGUIEditor::getTicks()
{
    if (frame)
        return frame->getTicks();
    os::IClock& clock = os::Clock();
    const os::CTimebase base = clock.Timebase();
    return (unsigned long)((double)clock.Ticks() * base.numerator / (base.denominator ? base.denominator : 1) / 1e6);
}

void AEffGUIEditor::doIdleStuff()
{
    const unsigned long now = getTicks();
    if (idleStuffDone && now - lastIdleStuff < kIdleStuffInterval)
        return;
    idleStuffDone = true;
    lastIdleStuff = now;
    // Inside an event dispatch the event pump is skipped: this only paints and presents.
    idle();
    if (effect)
    {
        // The host may call effEditIdle from its idle: that call is ignored.
        inHostIdle = true;
        effect->masterIdle();
        inHostIdle = false;
    }
}

void AEffGUIEditor::beginEdit(long index)
{
    if (effect)
        effect->beginEdit((VstInt32)index);
}

void AEffGUIEditor::endEdit(long index)
{
    if (effect)
        effect->endEdit((VstInt32)index);
}
