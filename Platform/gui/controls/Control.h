// The control: a view with a value, a range, a tag and a listener. Only user interaction
// reports changes to the listener; setValue only stores.
#pragma once

#include "Platform/gui/view/View.h"

namespace VSTGUI {

class CControl : public CView
{
public:
    CControl(const CRect& size, CControlListener* listener = 0, long tag = 0, CBitmap* background = 0);
    CControl(const CControl& other);
    ~CControl() override;

    void draw(CDrawContext* context) override = 0;

    virtual void setValue(float val) { value = val; }
    virtual float getValue() const { return value; }
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }

    virtual void bounceValue();
    // Only for exactly kDefaultValueModifier | kLButton: the default value, reported in an
    // edit bracket.
    virtual bool checkDefaultValue(long buttons);

    virtual void setTag(long val) { tag = val; }
    virtual long getTag() const { return tag; }
    virtual void setListener(CControlListener* l) { listener = l; }
    virtual CControlListener* getListener() const { return listener; }

    virtual void beginEdit();
    virtual void endEdit();
    virtual void doIdleStuff();

    virtual void setWheelInc(float val) { wheelInc = val; }
    virtual float getWheelInc() const { return wheelInc; }
    virtual void setBackOffset(CPoint& offset) { backOffset = offset; }
    virtual void copyBackOffset() { backOffset(size.left, size.top); }

    // Dirty when the value differs from the value last drawn, or flagged.
    bool isDirty() const override;
    // true forces a redraw; false records the value as drawn.
    void setDirty(const bool val = true) override;

    bool isTypeOf(const char* s) const override;

    static long kZoomModifier;
    static long kDefaultValueModifier;

protected:
    CControlListener* listener;
    long tag;
    float oldValue = 1.f;  // the value last drawn
    float defaultValue = 0.5f;
    float value = 0.f;
    float vmin = 0.f;
    float vmax = 1.f;
    float wheelInc = 0.1f;
    CPoint backOffset;
};

// Bitmap-strip controls share this: the height of one image of a vertical strip.
class IMultiBitmapControl
{
public:
    virtual ~IMultiBitmapControl() = default;
    virtual void setHeightOfOneImage(const CCoord& height) { heightOfOneImage = height; }
    virtual CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    virtual void autoComputeHeightOfOneImage() = 0;

protected:
    CCoord heightOfOneImage = 0;
    long subPixmaps = 0;
};

}  // namespace VSTGUI
