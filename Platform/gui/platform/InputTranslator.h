// Turns pointer records of the window system (type, position, button, X state mask, X time)
// into the frame's mouse and wheel calls. The X11 pump feeds it; so do tests.
#pragma once

#include <vector>

#include "Platform/gui/base/GuiTypes.h"

namespace VSTGUI {

class CFrame;

struct CInputRecord
{
    enum EType
    {
        kPress,
        kRelease,
        kMotion,
        kEnter,
        kLeave,
    };
    EType type = kMotion;
    long x = 0;
    long y = 0;
    unsigned button = 0;     // 1 left, 2 middle, 3 right, 4/5 wheel up/down, 6/7 wheel left/right
    unsigned state = 0;      // X modifier and button mask before the event
    unsigned long time = 0;  // X time, milliseconds
};

// X state mask bits.
enum
{
    kXShiftMask = 1 << 0,
    kXLockMask = 1 << 1,
    kXControlMask = 1 << 2,
    kXMod1Mask = 1 << 3,
    kXMod2Mask = 1 << 4,
    kXMod4Mask = 1 << 6,
    kXButton1Mask = 1 << 8,
    kXButton2Mask = 1 << 9,
    kXButton3Mask = 1 << 10,
};

class CInputTranslator
{
public:
    // A second press of the same button this soon and this near counts as a double click.
    static constexpr unsigned long kDoubleClickTime = 400;
    static constexpr long kDoubleClickDistance = 4;

    explicit CInputTranslator(CFrame* frame) : frame(frame) {}

    void handle(const CInputRecord& record);
    // Coalesces, then handles each record in order.
    void handleAll(std::vector<CInputRecord> records);

    // Drops a motion directly followed by another motion; nothing else moves.
    static void coalesce(std::vector<CInputRecord>& records);
    // Shift → kShift, Control → kApple (the editors' "Control"), Alt → kAlt,
    // Super → kControl (the editors' "Command"); Lock and NumLock are ignored.
    static long modifiers(unsigned state);
    static long heldButtons(unsigned state);

    const CPoint& lastPoint() const { return last; }
    long lastButtons() const { return lastButtonState; }
    void setLastPoint(const CPoint& where, long buttons)
    {
        last = where;
        lastButtonState = buttons;
    }
    int clickCount() const { return clicks; }

private:
    bool hasCapture() const;
    void repairLostRelease(const CInputRecord& record);
    void press(const CInputRecord& record, const CPoint& where);
    void release(const CInputRecord& record, const CPoint& where);

    CFrame* frame;
    CPoint last;
    long lastButtonState = 0;
    unsigned captureButton = 0;
    unsigned lastPressButton = 0;
    unsigned long lastPressTime = 0;
    CPoint lastPressPoint;
    int clicks = 0;
};

}  // namespace VSTGUI
