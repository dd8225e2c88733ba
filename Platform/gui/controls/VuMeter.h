// LED meter from an on and an off bitmap. The shown level falls by at most one step per draw.
#pragma once

#include "Control.h"

namespace VSTGUI {

class CVuMeter : public CControl
{
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, long nbLed, long style = kVertical);
    CVuMeter(const CVuMeter& other);
    ~CVuMeter() override;

    void draw(CDrawContext* context) override;
    // Only the view flag: oldValue holds the level shown and must survive a forced redraw.
    void setDirty(const bool val = true) override;

    virtual void setDecreaseStepValue(float value) { decreaseValue = value; }
    virtual float getDecreaseStepValue() const { return decreaseValue; }
    virtual void setOnBitmap(CBitmap* bitmap);
    virtual CBitmap* getOnBitmap() const { return onBitmap; }
    virtual void setOffBitmap(CBitmap* bitmap);
    virtual CBitmap* getOffBitmap() const { return offBitmap; }
    virtual void setNbLed(long n) { nbLed = n; }
    virtual long getNbLed() const { return nbLed; }
    virtual void setStyle(long newStyle) { style = newStyle; }
    virtual long getStyle() const { return style; }

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CVuMeter(*this); }

protected:
    CBitmap* onBitmap;
    CBitmap* offBitmap;
    long nbLed;
    long style;
    float decreaseValue = 0.1f;
};

}  // namespace VSTGUI
