/*
 * Edits a field of text in place inside the frame, keeping the text in a fixed buffer of UTF-8
 * bytes capped at kMaxTextBytes. takeFocus starts an edit: it saves the text in kept, makes this
 * view the frame's focus view and active text edit, takes keyboard focus and selects everything.
 * onKeyDown then changes the text, with caret and anchor as byte offsets kept on character
 * boundaries, and pressInEditField places the caret from a click. drawEditField paints the live
 * field in frame coordinates and scrolls so the caret stays visible. looseFocus ends the edit and
 * notifies the listener if the text differs from kept; Escape restores kept first.
 */
#include "TextEdit.h"

#include <cmath>
#include <cstring>

#include "Platform/gui/draw/DrawContext.h"
#include "Platform/gui/draw/Utf8.h"
#include "Platform/gui/view/Frame.h"

namespace VSTGUI {

namespace {

// The gap between the field's left edge and the text, used both for drawing and for mapping a
// click to a caret.
constexpr CCoord kFieldInset = 3;

// Copies at most kMaxTextBytes bytes, never cutting a UTF-8 sequence.
void CopyBounded(char* destination, const char* source)
{
    // The destination needs room for kMaxTextBytes plus the terminator; a null source gives an
    // empty string.
    size_t n = source ? std::strlen(source) : 0;
    if (n > CTextEdit::kMaxTextBytes)
    {
        n = CTextEdit::kMaxTextBytes;
        // UTF-8 continuation bytes have the form 10xxxxxx. If the cut lands on one, n steps back
        // to the start of that character, so a partial character is dropped whole.
        while (n > 0 && (static_cast<unsigned char>(source[n]) & 0xC0) == 0x80)
            --n;
    }
    if (n)
        std::memcpy(destination, source, n);
    destination[n] = 0;
}

}  // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* txt, CBitmap* background,
                     const long style)
    : CParamDisplay(size, background, style)
{
    // The CParamDisplay constructor leaves the listener and tag unset, so they are filled in here.
    this->listener = listener;
    this->tag = tag;
    CopyBounded(text, txt);
    // Lets the frame hand this view the keyboard focus.
    setWantsFocus(true);
}

CTextEdit::CTextEdit(const CTextEdit& other) : CParamDisplay(other), bWasReturnPressed(false)
{
    // Copies the whole buffer, terminator included.
    std::memcpy(text, other.text, sizeof(text));
}

bool CTextEdit::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CTextEdit") == 0)
        return true;
    return CParamDisplay::isTypeOf(s);
}

void CTextEdit::setText(const char* txt)
{
    // The input is bounded first so the comparison is made against what would really be stored; an
    // equal result leaves the view clean.
    char bounded[256];
    CopyBounded(bounded, txt);
    if (std::strcmp(bounded, text) == 0)
        return;
    std::memcpy(text, bounded, sizeof(text));
    setDirty();
    // During an edit, caret and anchor are clamped to the new length; a caret at 12 becomes 5 when
    // the new text has 5 bytes.
    if (editing)
    {
        const size_t length = std::strlen(text);
        caret = caret > length ? length : caret;
        anchor = anchor > length ? length : anchor;
        invalidateField();
    }
}

void CTextEdit::getText(char* buffer) const
{
    // The caller's buffer must hold the text plus its terminator.
    if (buffer)
        std::memcpy(buffer, text, std::strlen(text) + 1);
}

void CTextEdit::draw(CDrawContext* context)
{
    drawText(context, text);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const long& buttons)
{
    CFrame* frame = getFrame();
    // A press on a field that already has the focus is left to the edit field itself.
    if (!(buttons & kLButton) || !frame || frame->getFocusView() == this)
        return kMouseEventNotHandled;
    // With kDoubleClickStyle, a single click does nothing.
    if ((style & kDoubleClickStyle) && !(buttons & kDoubleClick))
        return kMouseEventNotHandled;
    // The edit opened here is closed in looseFocus.
    beginEdit();
    takeFocus();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    CFrame* frame = getFrame();
    if (editing || !frame)
        return;
    bWasReturnPressed = false;
    // kept holds the text from the start of the edit; Escape restores it, and looseFocus compares
    // against it.
    kept = text;
    // Set before setFocusView so that a looseFocus triggered by the focus change sees an active
    // edit and can end it.
    editing = true;
    frame->setFocusView(this);
    if (!editing)  // the focus change ended it again
        return;
    // Anchor 0 with the caret at the end selects the whole text.
    anchor = 0;
    caret = std::strlen(text);
    scroll = 0.;
    frame->setActiveTextEdit(this);
    frame->takeKeyboardFocus();
    invalidateField();
}

void CTextEdit::looseFocus()
{
    CFrame* frame = getFrame();
    if (frame && frame->getFocusView() == this)
        frame->setFocusView(nullptr);  // calls back here
    // The nested call from setFocusView has already finished the edit, so the outer call stops
    // here.
    if (!editing)
        return;
    invalidateField();
    // Cleared before endEdit and the listener run, so any further call into looseFocus returns
    // early.
    editing = false;
    if (frame && frame->getActiveTextEdit() == this)
        frame->setActiveTextEdit(nullptr);
    endEdit();
    // The listener is told only when the text differs from kept; Escape copies kept back first, so
    // a cancelled edit reports nothing.
    if (kept != text && listener)
        listener->valueChanged(this);
    if (frame)
        frame->releaseKeyboardFocus();
    setDirty();
}

// Stops editing and gives up keyboard focus without calling endEdit or the listener and without
// touching the text.
void CTextEdit::cancelEdit()
{
    if (!editing)
        return;
    editing = false;
    if (CFrame* frame = getFrame())
    {
        if (frame->getActiveTextEdit() == this)
            frame->setActiveTextEdit(nullptr);
        frame->releaseKeyboardFocus();
    }
}

void CTextEdit::setViewSize(CRect& rect, bool inv)
{
    // Invalidates the old area and then the new one, so both get repainted.
    if (editing)
        invalidateField();
    CParamDisplay::setViewSize(rect, inv);
    if (editing)
        invalidateField();
}

// The view's rectangle in frame coordinates, where drawEditField and pressInEditField work.
CRect CTextEdit::fieldInFrame() const
{
    CPoint topLeft(size.left, size.top);
    localToFrame(topLeft);
    return CRect(topLeft.h, topLeft.v, topLeft.h + size.width(), topLeft.v + size.height());
}

void CTextEdit::invalidateField()
{
    if (CFrame* frame = getFrame())
        frame->invalidRect(fieldInFrame());
}

void CTextEdit::store(const std::string& newText)
{
    CopyBounded(text, newText.c_str());
    setDirty();
    invalidateField();
}

// The bytes between the selection's start and end are removed, and caret and anchor both collapse
// to the start.
void CTextEdit::eraseSelection(std::string& current)
{
    const size_t start = getSelectionStart(), end = getSelectionEnd();
    current.erase(start, end - start);
    caret = anchor = start;
}

void CTextEdit::insert(const std::string& bytes)
{
    std::string current(text);
    const size_t selected = getSelectionEnd() - getSelectionStart();
    // Rejects the whole insertion rather than cutting it. A 10-byte text with 3 bytes selected
    // plus a 2-byte character gives 9 bytes, accepted only if kMaxTextBytes allows it.
    if (current.size() - selected + bytes.size() > kMaxTextBytes)
        return;
    eraseSelection(current);
    current.insert(caret, bytes);
    caret = anchor = caret + bytes.size();
    store(current);
}

long CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    // Returns -1, meaning unhandled, when no edit is running. While editing, every key returns 1,
    // so unrecognised keys are consumed too.
    if (!editing)
        return -1;
    std::string current(text);
    const bool extend = (keyCode.modifier & MODIFIER_SHIFT) != 0;
    switch (keyCode.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        // Set before looseFocus so it is already true when the listener is notified.
        bWasReturnPressed = true;
        looseFocus();
        return 1;
    case VKEY_ESCAPE:
        // Restoring kept makes looseFocus see no change, so the listener is not called.
        CopyBounded(text, kept.c_str());
        looseFocus();
        return 1;
    case VKEY_TAB:
        looseFocus();
        return 1;
    case VKEY_BACK:
        // With a selection, Backspace removes it; otherwise it removes the whole UTF-8 character
        // before the caret, which may be several bytes.
        if (caret != anchor)
            eraseSelection(current);
        else if (caret > 0)
        {
            const size_t previous = detail::Utf8Previous(current, caret);
            current.erase(previous, caret - previous);
            caret = anchor = previous;
        }
        store(current);
        return 1;
    case VKEY_DELETE:
        if (caret != anchor)
            eraseSelection(current);
        else if (caret < current.size())
            current.erase(caret, detail::Utf8Length(current, caret));
        store(current);
        return 1;
    case VKEY_LEFT:
        // Without Shift, Left on a selection only collapses it to its start. With Shift it moves
        // the caret one character and keeps the anchor, growing or shrinking the selection.
        if (caret != anchor && !extend)
            caret = getSelectionStart();
        else
            caret = detail::Utf8Previous(current, caret);
        if (!extend)
            anchor = caret;
        invalidateField();
        return 1;
    case VKEY_RIGHT:
        if (caret != anchor && !extend)
            caret = getSelectionEnd();
        else
            caret += detail::Utf8Length(current, caret);
        if (!extend)
            anchor = caret;
        invalidateField();
        return 1;
    case VKEY_HOME:
    // The field holds a single line, so Up acts as Home and Down as End.
    case VKEY_UP:
        caret = 0;
        if (!extend)
            anchor = caret;
        invalidateField();
        return 1;
    case VKEY_END:
    case VKEY_DOWN:
        caret = current.size();
        if (!extend)
            anchor = caret;
        invalidateField();
        return 1;
    default:
        break;
    }

    unsigned long character = keyCode.character > 0 ? (unsigned long)keyCode.character : 0;
    // Keys that bring no character still type on the numeric keypad; VKEY_NUMPAD3 gives '3'.
    if (!character)
    {
        if (keyCode.virt >= VKEY_NUMPAD0 && keyCode.virt <= VKEY_NUMPAD9)
            character = '0' + (keyCode.virt - VKEY_NUMPAD0);
        else if (keyCode.virt == VKEY_SUBTRACT)
            character = '-';
        else if (keyCode.virt == VKEY_DECIMAL)
            character = '.';
        else if (keyCode.virt == VKEY_ADD)
            character = '+';
        else if (keyCode.virt == VKEY_MULTIPLY)
            character = '*';
        else if (keyCode.virt == VKEY_SPACE)
            character = ' ';
    }
    // Printable characters only: no C0 or C1 controls, no DEL.
    if (character >= 0x20 && character != 0x7F && !(character >= 0x80 && character < 0xA0))
    {
        std::string bytes;
        detail::AppendUtf8(bytes, character);
        if (!bytes.empty())
            insert(bytes);
    }
    return 1;
}

// The width of prefix in the field's font, using the frame's draw context; returns 0 for an empty
// prefix or when there is no context.
double CTextEdit::measure(const std::string& prefix)
{
    CFrame* frame = getFrame();
    CDrawContext* context = frame ? frame->getDrawContext() : nullptr;
    if (!context || prefix.empty())
        return 0.;
    CFontRef saved = context->getFont();
    // An extra reference keeps the saved font alive while the context uses fontID, and the saved
    // font is put back afterwards.
    saved->remember();
    context->setFont(fontID);
    const double width = context->measureText(prefix.c_str());
    context->setFont(saved, 0, -1);
    saved->forget();
    return width;
}

size_t CTextEdit::caretAt(CCoord xInFrame)
{
    const CRect field = fieldInFrame();
    // x is measured from the start of the text and includes scroll, so it matches positions across
    // the whole string.
    const double x = (double)(xInFrame - field.left - kFieldInset) + scroll;
    const std::string current(text);
    size_t best = 0;
    // Tries each character boundary and keeps the nearest. With boundaries at 7 and 14 pixels and
    // x at 10, the distances are 3 and 4, so the caret goes after the first character.
    double bestDistance = std::fabs(x);
    for (size_t i = 0; i < current.size();)
    {
        i += detail::Utf8Length(current, i);
        const double distance = std::fabs(measure(current.substr(0, i)) - x);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

bool CTextEdit::pressInEditField(const CPoint& whereInFrame)
{
    if (!editing || !whereInFrame.isInside(fieldInFrame()) || !fieldInFrame().pointInside(whereInFrame))
        return false;
    // A click places the caret and clears the selection; returning true tells the caller the press
    // was used.
    caret = anchor = caretAt(whereInFrame.h);
    invalidateField();
    return true;
}

void CTextEdit::drawEditField(CDrawContext* context)
{
    if (!editing || !bVisible)
        return;
    const CRect field = fieldInFrame();
    const CPoint savedOffset = context->offset;
    // The field is drawn in frame coordinates, so the context offset is zeroed here and restored
    // on every exit.
    context->offset = CPoint(0, 0);
    CRect savedClip;
    context->getClipRect(savedClip);
    CRect clip(field);
    clip.bound(savedClip);
    if (clip.isEmpty())
    {
        context->offset = savedOffset;
        return;
    }
    context->setClipRect(clip);

    const CDrawMode savedMode = context->getDrawMode();
    context->setDrawMode(kCopyMode);
    context->setFillColor(backColor);
    context->drawRect(field, kDrawFilled);
    context->setFrameColor(frameColor);
    context->drawRect(field, kDrawStroked);

    const std::string current(text);
    const double caretX = measure(current.substr(0, caret));
    const double visible = (double)field.width() - 2. * kFieldInset;
    // Keep the caret in view.
    if (caretX - scroll > visible)
        scroll = caretX - visible;
    if (caretX - scroll < 0.)
        scroll = caretX;
    // With a visible width of 100, caretX 130 and scroll 0, the first test sets scroll to 30. The
    // text then starts 30 pixels left of the inset, which puts the caret at the field's inner
    // right edge.
    const CCoord left = field.left + kFieldInset - (CCoord)std::floor(scroll);

    CColor selection = fontColor;
    // The selection is a translucent fill in the text color drawn before the text, so the
    // characters stay visible on top of it.
    selection.alpha = 96;
    if (caret != anchor)
    {
        const CCoord from = left + (CCoord)measure(current.substr(0, getSelectionStart()));
        const CCoord to = left + (CCoord)measure(current.substr(0, getSelectionEnd()));
        context->setFillColor(selection);
        context->drawRect(CRect(from, field.top + 2, to, field.bottom - 2), kDrawFilled);
    }
    // Widened far past the field so the left-aligned text is not bounded by the field's right
    // edge; the clip set above still cuts it at the field.
    CRect textRect(left, field.top, field.right + 10000, field.bottom);
    context->setFont(fontID);
    context->setFontColor(fontColor);
    context->drawStringUTF8(text, textRect, kLeftText, bAntialias);

    // The caret is a bar one pixel wide, inset two pixels from the top and bottom like the
    // selection.
    const CCoord caretPixel = left + (CCoord)caretX;
    context->setFillColor(fontColor);
    context->drawRect(CRect(caretPixel, field.top + 2, caretPixel + 1, field.bottom - 2), kDrawFilled);

    context->setDrawMode(savedMode);
    context->setClipRect(savedClip);
    context->offset = savedOffset;
}

}  // namespace VSTGUI
