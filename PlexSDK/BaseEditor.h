// What the parameter model needs of a product editor. The editor framework builds its
// CBaseEditor on this; until then no product creates an editor.
#pragma once

#include "vst2/AudioEffect.h"

class CBaseEditor : public AEffEditor
{
public:
    explicit CBaseEditor(AudioEffect* effect = nullptr) : AEffEditor(effect) {}

    // A parameter changed (scaled 0..1 from the host, unscaled from loads and resets).
    virtual void OnSetParameter(int index, float value) { (void)index, (void)value; }
    // Every control re-reads its parameter.
    virtual void UpdateAllControls() {}
    // The status line shows the parameter (also used for MIDI-mapped changes).
    virtual void OnControlMouseMove(int index) { (void)index; }
    virtual bool HasFrame() const { return false; }
    // Resizes the editor's frame view, keeping its origin; false without a frame.
    virtual bool ResizeFrame(int width, int height)
    {
        (void)width, (void)height;
        return false;
    }
};
