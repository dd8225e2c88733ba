// A text field edited inside the frame: while active it is painted above every view, takes the
// keys, and keeps living across idle calls like any view.
#pragma once

#include <string>

#include "ParamDisplay.h"

namespace VSTGUI {

class CTextEdit : public CParamDisplay
{
public:
    static constexpr size_t kMaxTextBytes = 255;

    CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* txt = 0,
              CBitmap* background = 0, const long style = 0);
    CTextEdit(const CTextEdit& other);

    virtual void setText(const char* txt);
    // buffer: at least 256 bytes.
    virtual void getText(char* buffer) const;
    virtual const char* getText() const { return text; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    // Opens the field and returns at once.
    void takeFocus() override;
    // Closes the field: endEdit, and valueChanged only when the text changed.
    void looseFocus() override;
    void setViewSize(CRect& rect, bool invalid = true) override;

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CTextEdit(*this); }

    bool bWasReturnPressed = false;

    // The field, for the frame and the platform layer.
    bool isEditing() const { return editing; }
    // Paints the field over its rectangle, in frame coordinates.
    void drawEditField(CDrawContext* context);
    // A press at a frame point: inside the field it moves the caret (true).
    bool pressInEditField(const CPoint& whereInFrame);
    // Ends the field without reports (the view is being removed).
    void cancelEdit();
    // Caret and selection, as byte offsets into the text.
    size_t getCaret() const { return caret; }
    size_t getSelectionStart() const { return caret < anchor ? caret : anchor; }
    size_t getSelectionEnd() const { return caret < anchor ? anchor : caret; }

protected:
    char text[256];

private:
    CRect fieldInFrame() const;
    void invalidateField();
    void store(const std::string& newText);
    void insert(const std::string& bytes);
    void eraseSelection(std::string& current);
    size_t caretAt(CCoord xInFrame);
    double measure(const std::string& prefix);

    bool editing = false;
    std::string kept;
    size_t caret = 0;
    size_t anchor = 0;
    double scroll = 0.;
};

}  // namespace VSTGUI
