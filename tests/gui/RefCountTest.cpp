// Who owns what: reference counts through adding, removing, replacing and destroying, checked
// with the library's live-object counters (every test also ends with as many live objects as it
// started with).
#include <gtest/gtest.h>

#include "GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Each test gets a fresh 100 by 100 frame with no parent window, deleted before the base teardown
// runs so that whatever it still holds is released first.
class RefCount : public CGuiTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        frame = new CFrame(CRect(0, 0, 100, 100), nullptr, nullptr);
    }
    void TearDown() override
    {
        delete frame;
        CGuiTest::TearDown();
    }
    CFrame* frame = nullptr;
};

}  // namespace

TEST_F(RefCount, ContainersTakeOverTheCreatorsReference)
{
    // Snapshot of live views; the test ends by comparing against it, so every view made here must
    // be gone by then.
    const long views = CLiveObjects::Now().views;
    CView* kept = new CView(CRect(0, 0, 10, 10));
    CView* dropped = new CView(CRect(0, 0, 10, 10));
    // addView takes over the creator's reference rather than adding one, which is why the count
    // below reads 1 and not 2.
    frame->addView(kept);
    frame->addView(dropped);
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_FALSE(frame->addView(kept));  // already attached

    EXPECT_TRUE(frame->removeView(kept, false));  // the reference goes back to the caller
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_FALSE(kept->isAttached());
    // Passing true forgets the view as it leaves, so only kept is still alive: one view above the
    // starting count.
    EXPECT_TRUE(frame->removeView(dropped, true));
    EXPECT_EQ(CLiveObjects::Now().views, views + 1);
    EXPECT_FALSE(frame->removeView(dropped));  // no longer a child
    kept->forget();
    EXPECT_EQ(CLiveObjects::Now().views, views);

    // A nested tree goes with its container.
    CViewContainer* box = new CViewContainer(CRect(0, 0, 50, 50), frame);
    box->addView(new CView(CRect(0, 0, 5, 5)));
    box->addView(new CView(CRect(5, 0, 10, 5)));
    frame->addView(box);
    // removeAll releases box, and box releases its two children, so all three views are gone.
    frame->removeAll();
    EXPECT_EQ(CLiveObjects::Now().views, views);
}

TEST_F(RefCount, BitmapsAreRememberedByWhoeverDrawsThem)
{
    CBitmap* a = new CBitmap("probe_vu_on.png");
    CBitmap* b = new CBitmap("probe_vu_off.png");
    CView* view = new CView(CRect(0, 0, 10, 10));
    // A new bitmap holds one reference for its creator; the view remembers it, making 2.
    view->setBackground(a);
    EXPECT_EQ(a->getNbReference(), 2);
    view->setBackground(b);
    EXPECT_EQ(a->getNbReference(), 1);
    EXPECT_EQ(b->getNbReference(), 2);
    CView* copy = view->newCopy();
    EXPECT_EQ(b->getNbReference(), 3);

    CVuMeter* meter = new CVuMeter(CRect(0, 0, 10, 100), a, b, 10);
    CKnob* knob = new CKnob(CRect(0, 0, 10, 10), nullptr, 0, a, b);
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), nullptr, 0, a, b);
    // Each of the three controls remembers a once and b once: a goes from 1 to 4, b from 3 to 6.
    EXPECT_EQ(a->getNbReference(), 4);
    EXPECT_EQ(b->getNbReference(), 6);
    for (CView* v : std::vector<CView*>{view, copy, meter, knob, menu})
        v->forget();
    EXPECT_EQ(a->getNbReference(), 1);
    EXPECT_EQ(b->getNbReference(), 1);
    a->forget();
    b->forget();
}

TEST_F(RefCount, MenusOwnTheirItemsAndItemsTheirSubmenus)
{
    const long items = CLiveObjects::Now().menuItems;
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), nullptr, 0);
    COptionMenu* sub = new COptionMenu(CRect(0, 0, 0, 0), nullptr, 1);
    menu->addEntry("a");
    CMenuItem* item = new CMenuItem("b");
    // addEntry hands back the item it was given and keeps the creator's reference as its own.
    EXPECT_EQ(menu->addEntry(item), item);
    EXPECT_EQ(item->getNbReference(), 1);  // taken over
    menu->addEntry(sub, "more");
    EXPECT_EQ(sub->getNbReference(), 2);
    CMenuItem* copy = new CMenuItem(*menu->getEntry(2));
    EXPECT_EQ(sub->getNbReference(), 3);
    copy->forget();
    sub->forget();
    // Three items remain, "a", "b" and "more"; the copied item was destroyed by its forget.
    EXPECT_EQ(CLiveObjects::Now().menuItems, items + 3);
    EXPECT_TRUE(menu->removeEntry(0));
    EXPECT_EQ(CLiveObjects::Now().menuItems, items + 2);

    int userData = 0;
    // Entry 0 is now "b", and the copy made below must carry the same user-data pointer.
    menu->getEntry(0)->setUserData(&userData);
    COptionMenu* duplicate = static_cast<COptionMenu*>(menu->newCopy());
    EXPECT_EQ(duplicate->getEntry(0)->getUserData(), &userData);
    duplicate->forget();
    menu->forget();  // the submenu goes with its item
    EXPECT_EQ(CLiveObjects::Now().menuItems, items);
}

TEST_F(RefCount, FontsAreRememberedAndTheGlobalOnesNeverDeleted)
{
    const long fonts = CLiveObjects::Now().fonts;
    CFontDesc* font = new CFontDesc("Arial", 13, kBoldFace);
    CParamDisplay* display = new CParamDisplay(CRect(0, 0, 10, 10));
    display->setFont(font);
    EXPECT_EQ(font->getNbReference(), 2);
    CDrawContext* context = frame->getDrawContext();
    context->setFont(font);
    EXPECT_EQ(font->getNbReference(), 3);
    context->setFont(font, 20);  // a derived font of the context's own
    // Switching to a derived font releases the context's hold on the original, so the count falls
    // from 3 back to 2.
    EXPECT_EQ(font->getNbReference(), 2);
    display->forget();
    // This drops the last reference to the original font; only the context's derived font is left
    // alive.
    font->forget();
    frame->invalid();
    frame->idle();  // leaves the context at the frame's default font
    EXPECT_EQ(CLiveObjects::Now().fonts, fonts);

    // The global fonts survive a caller that forgets once too often.
    kNormalFont->forget();
    // Two extra forgets are balanced by two remembers, and the checks below only pass if the
    // shared font still answers afterwards.
    kNormalFont->forget();
    kNormalFont->remember();
    kNormalFont->remember();
    EXPECT_STREQ(kNormalFont->getName(), "Arial");
    EXPECT_EQ(kNormalFont->getSize(), 12);
}

TEST_F(RefCount, AFrameReleasesEverythingItHolds)
{
    const CLiveObjects start = CLiveObjects::Now();
    CFrame* other = new CFrame(CRect(0, 0, 50, 50), nullptr, nullptr);
    CBitmap* background = new CBitmap("probe_vu_on.png");
    other->setBackground(background);
    // The frame has remembered the background, so the test can drop its own reference at once.
    background->forget();
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), nullptr, 0);
    menu->addEntry("x");
    other->addView(menu);
    CView* modal = new CView(CRect(0, 0, 5, 5));
    other->setModalView(modal);
    // Deleting the frame releases its background bitmap, the menu and the menu's item.
    delete other;
    // The modal view was handed back, not forgotten.
    EXPECT_EQ(modal->getNbReference(), 1);
    EXPECT_FALSE(modal->isAttached());
    modal->forget();
    EXPECT_EQ(CLiveObjects::Now(), start);
}
