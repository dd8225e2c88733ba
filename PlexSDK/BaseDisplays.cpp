// The framework's displays: status line, decibel meters, static text, strip meter and the
// numeric edit box.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BaseControls.h"
#include "BaseEditor.h"
#include "ControlReports.h"
#include "TesselDSP/Core/Util.h"

using namespace VSTGUI;

namespace {

// Returns false for a null name, so isTypeOf never passes null to strcmp.
bool NameIs(const char* s, const char* name)
{
    return s && std::strcmp(s, name) == 0;
}

}  // namespace

// Status line.

CStatusBar::CStatusBar(CFrame* frame, CRect& rect, CFontDesc* font, CColor color, int timeMs)
    : CTextLabel(rect, "", nullptr, 1),
      statusFrame(frame),
      lastTick(frame ? frame->getTicks() : 0),
      messageTime(timeMs),
      remaining(timeMs)
{
    // A null font keeps the label's own font. The label is transparent, so only the text shows
    // over the background.
    if (font)
        setFont(font);
    setFontColor(color);
    setBackColor(kTransparentCColor);
    setFrameColor(kTransparentCColor);
}

// A time of 0 or less becomes kKeepMs. This sets only the countdown; messageTime is left
// unchanged.
void CStatusBar::setText(const char* text, int timeMs)
{
    CTextLabel::setText(text);
    remaining = timeMs > 0 ? timeMs : kKeepMs;
}

// Finds the editor through the frame, so a bar with no frame, or a frame whose editor is not a
// CBaseEditor, never counts down. The time is measured from the previous call by the frame's
// ticks, and the unsigned subtraction still gives the right gap if the tick count wraps. For
// example, with messageTime 3000 and calls 1000 ms apart, the text clears on the fourth call.
// Clearing goes through the editor's SetStatusText, which restarts the countdown at messageTime.
// When messageTime is 0 or less, nothing is counted and the text stays.
void CStatusBar::idle()
{
    CBaseEditor* editor = statusFrame ? dynamic_cast<CBaseEditor*>(statusFrame->getEditor()) : nullptr;
    if (!editor)
        return;
    const unsigned long now = statusFrame->getTicks();
    if (messageTime > 0)
    {
        remaining -= (int)(now - lastTick);
        if (remaining < 0)
            editor->SetStatusText("", messageTime);
    }
    lastTick = now;
}

bool CStatusBar::isTypeOf(const char* s) const
{
    return NameIs(s, "CStatusBar") || CTextLabel::isTypeOf(s);
}

// Decibel meters.

float DecibelMeterValue(float level, float maxDb, float minDb, bool inverted)
{
    // The dB value is clamped to minDb..maxDb so the result stays in 0..1. For example, with maxDb
    // 0 and minDb -24, a level of 0.5 is about -6.02 dB and maps to (−6.02+24)/24 ≈ 0.75, or about
    // 0.25 when inverted.
    float db = TesselDSP::LevelDb(level, minDb);
    if (db > maxDb)
        db = maxDb;
    else if (db < minDb)
        db = minDb;
    const float v = (db - minDb) / (maxDb - minDb);
    return inverted ? 1.f - v : v;
}

CDecibelMeter::CDecibelMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, long nbLed, float maxDb,
                             float minDb, bool inverted, long style)
    : CVuMeter(size, onBitmap, offBitmap, nbLed, style), maxDb(maxDb), minDb(minDb), inverted(inverted)
{
    // A meter starts untagged, so it reports mouse moves only once setTag gives it a tag of 0 or
    // more.
    tag = -1;
}

CDecibelMeter::CDecibelMeter(const CDecibelMeter& other)
    : CVuMeter(other), maxDb(0.f), minDb(-24.f), inverted(false)
{
    tag = -1;
}

void CDecibelMeter::setValue(float level)
{
    value = DecibelMeterValue(level, maxDb, minDb, inverted);
    setDirty();
}

CMouseEventResult CDecibelMeter::onMouseMoved(CPoint& where, const long& buttons)
{
    if (tag >= 0)
        ControlReports::ReportMove(this);
    return CView::onMouseMoved(where, buttons);
}

bool CDecibelMeter::isTypeOf(const char* s) const
{
    return NameIs(s, "CDecibelMeter") || CVuMeter::isTypeOf(s);
}

CMultiDecibelMeter::CMultiDecibelMeter(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                                       CCoord heightOfOneImage, CBitmap* bitmap, const CPoint& offset, float maxDb,
                                       float minDb, bool inverted)
    : CMovieBitmap(size, listener, tag, subPixmaps, heightOfOneImage, bitmap, offset),
      maxDb(maxDb),
      minDb(minDb),
      inverted(inverted)
{
}

void CMultiDecibelMeter::setValue(float level)
{
    // The level arrives as a linear gain and is stored already mapped to 0..1, so the movie bitmap
    // picks its frame from the mapped value.
    value = DecibelMeterValue(level, maxDb, minDb, inverted);
    setDirty();
}

CMouseEventResult CMultiDecibelMeter::onMouseDown(CPoint&, const long&)
{
    return kMouseEventHandled;  // so that the release comes here
}

CMouseEventResult CMultiDecibelMeter::onMouseUp(CPoint& where, const long& buttons)
{
    if (tag >= 0)
        ControlReports::ReportUp(this, (buttons & MOUSE_OPTION) != 0);
    return CView::onMouseUp(where, buttons);
}

// Reports the hover when tagged. It returns handled without calling the base class.
CMouseEventResult CMultiDecibelMeter::onMouseMoved(CPoint&, const long&)
{
    if (tag >= 0)
        ControlReports::ReportMove(this);
    return kMouseEventHandled;
}

bool CMultiDecibelMeter::isTypeOf(const char* s) const
{
    return NameIs(s, "CMultiDecibelMeter") || CMovieBitmap::isTypeOf(s);
}

// Static text.

CStaticText::CStaticText(const CRect& size, CBitmap* background, const long style)
    : CParamDisplay(size, background, style)
{
}

CStaticText::CStaticText(const CStaticText& other) : CParamDisplay(other)
{
    std::memcpy(text, other.text, sizeof(text));
}

// A null string is stored as empty, and longer text is cut to fit the 256-byte buffer. Storing the
// text only marks the control dirty; it is drawn later.
void CStaticText::setText(const char* string)
{
    std::snprintf(text, sizeof(text), "%s", string ? string : "");
    setDirty();
}

// Draws the control's own buffer rather than a value formatted by CParamDisplay.
void CStaticText::draw(CDrawContext* context)
{
    drawText(context, text, nullptr);
}

void CStaticText::drawText(CDrawContext* context, const char* string, CBitmap* newBack)
{
    CParamDisplay::drawText(context, string, newBack);
    // Clearing the dirty flag after drawing keeps the text from being redrawn until setText marks
    // it again.
    setDirty(false);
}

bool CStaticText::isTypeOf(const char* s) const
{
    return NameIs(s, "CStaticText") || CParamDisplay::isTypeOf(s);
}

// Strip meter.

CMouseEventResult CBaseVuMeter::onMouseMoved(CPoint& where, const long& buttons)
{
    // Unlike the decibel meters, this meter reports every move, whatever its tag.
    ControlReports::ReportMove(this);
    return CView::onMouseMoved(where, buttons);
}

bool CBaseVuMeter::isTypeOf(const char* s) const
{
    return NameIs(s, "CBaseVuMeter") || CMovieBitmap::isTypeOf(s);
}

// Numeric edit box.

CInPlaceEdit::CInPlaceEdit(const CRect& size, CControlListener* listener, long tag)
    : CTextEdit(size, listener, tag, nullptr, nullptr, 0)
{
    // The box starts hidden; Activate shows it over a control.
    Init();
}

CInPlaceEdit::CInPlaceEdit(const CInPlaceEdit& other) : CTextEdit(other), editedIndex(other.editedIndex) {}

void CInPlaceEdit::Init()
{
    setVisible(false);
    setFontColor(MakeCColor(255, 255, 255, 255));
    setBackColor(MakeCColor(0, 0, 0, 255));
}

void CInPlaceEdit::Activate(long index)
{
    // The index is set before UpdateValue, which reads it to choose the parameter.
    editedIndex = index;
    UpdateValue();
    setVisible(true);
    takeFocus();
}

void CInPlaceEdit::UpdateValue()
{
    CBaseEffect* effect = ControlReports::EffectOf(this);
    if (!effect || editedIndex < 0 || editedIndex >= effect->GetNumParameters())
        return;
    char buffer[64];
    // Two decimals in the parameter's own unit: 440 shows as "440.00".
    std::snprintf(buffer, sizeof(buffer), "%.2f", effect->GetParameterUnscaled((int)editedIndex, false, false));
    setText(buffer);
}

void CInPlaceEdit::Deactivate()
{
    looseFocus();
}

void CInPlaceEdit::looseFocus()
{
    // The base class runs first, so the typed text and bWasReturnPressed are final before they are
    // read. Any other way of ending the edit drops the text. Either way the box goes back to
    // editing nothing and is hidden.
    CTextEdit::looseFocus();
    if (bWasReturnPressed)
        ApplyValue();
    editedIndex = -1;
    setVisible(false);
}

void CInPlaceEdit::ApplyValue()
{
    CBaseEffect* effect = ControlReports::EffectOf(this);
    if (editedIndex < 0 || !effect || editedIndex >= effect->GetNumParameters())
        return;
    // Commas become dots, so "1,5" is read as 1.5.
    std::string typed(text);
    for (char& c : typed)
        if (c == ',')
            c = '.';
    if (typed.empty())
        return;
    char* end = nullptr;
    float v = std::strtof(typed.c_str(), &end);
    // "nan", "inf" and overflowing numbers are no number: they never reach the parameter.
    if (end == typed.c_str() || !std::isfinite(v))
        return;
    const CParameterInfo* info = effect->GetParameterInfo((int)editedIndex);
    // The range is ordered whichever of minimum and maximum is larger, then the value is clamped
    // into it. For a range of 20..20000, typing 50000 stores 20000. The clamped value is converted
    // back to the scaled form before it is applied.
    const float lo = info->minimum < info->maximum ? info->minimum : info->maximum;
    const float hi = info->minimum < info->maximum ? info->maximum : info->minimum;
    v = v > hi ? hi : (v < lo ? lo : v);
    effect->UpdateParameter((int)editedIndex, effect->UnscaledValueToScaled((int)editedIndex, v));
    if (CFrame* frame = getFrame())
        frame->invalid();
}

bool CInPlaceEdit::isTypeOf(const char* s) const
{
    return NameIs(s, "CInPlaceEdit") || CTextEdit::isTypeOf(s);
}
