// The editor object: opening the effect's editor in the host's view, its size, idle, drawing,
// highlights, and how long it and the data model live.
#include <cstring>

#include "AaxTestSupport.h"

namespace aaxtest {
namespace {

constexpr VstInt32 HIGHLIGHT = VstFourCC('v', '2', 'a', '0');
void* const VIEW = reinterpret_cast<void*>(uintptr_t{0x2a00017});  // an X11 window id

class Gui : public CFakeTest
{
protected:
    void SetUp() override
    {
        CFakeTest::SetUp();
        board->config.editor = true;
        board->config.numParams = 6;
    }
    // Registers, makes an initialised instance and an editor object linked to it.
    void Open()
    {
        Register();
        instance = NewInstance();
        gui = instance->NewGUI();
        ASSERT_NE(gui, nullptr);
        ASSERT_EQ(gui->Initialize(instance->GUIHost()), AAX_SUCCESS);
        board->Clear();
    }

    std::unique_ptr<aaxhost::CInstance> instance;
    AAX_IEffectGUI* gui = nullptr;
};

TEST_F(Gui, OpensAndClosesTheEffectsEditorInTheView)
{
    Open();
    aaxhost::CViewContainer container(AAX_eViewContainer_Type_NativeView, VIEW);
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
        EXPECT_EQ(container.References(), 1);
        EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
        EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
        EXPECT_EQ(container.References(), 0);
    }
    EXPECT_EQ(board->Opcodes(), (std::vector<VstInt32>{effEditOpen, effEditIdle, effEditClose, effEditOpen,
                                                      effEditIdle, effEditClose}));
    EXPECT_EQ(board->CallsOf(effEditOpen)[1].ptr, reinterpret_cast<VstIntPtr>(VIEW));

    // A new container closes the editor before opening it in the new view.
    aaxhost::CViewContainer other(AAX_eViewContainer_Type_NativeView, reinterpret_cast<void*>(uintptr_t{0x33}));
    gui->SetViewContainer(&container);
    board->Clear();
    gui->SetViewContainer(&other);
    EXPECT_EQ(board->Opcodes(), (std::vector<VstInt32>{effEditClose, effEditOpen}));
    EXPECT_EQ(board->Calls()[1].ptr, 0x33);
    EXPECT_EQ(container.References(), 0);

    // Other container types, or no view, open nothing.
    gui->SetViewContainer(nullptr);
    board->Clear();
    aaxhost::CViewContainer notNative(AAX_eViewContainer_Type_NULL, VIEW);
    aaxhost::CViewContainer noView(AAX_eViewContainer_Type_NativeView, nullptr);
    gui->SetViewContainer(&notNative);
    gui->SetViewContainer(&noView);
    EXPECT_TRUE(board->CallsOf(effEditOpen).empty());
    gui->Uninitialize();
    gui->Release();
}

TEST_F(Gui, SizeDrawAndHighlight)
{
    Open();
    AAX_Point size;
    ASSERT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.horz, 230.f);
    EXPECT_EQ(size.vert, 692.f);

    AAX_Rect rect;
    rect.top = 10.7f;
    rect.left = 20.f;
    rect.width = 30.f;
    rect.height = 40.f;
    board->Clear();
    gui->Draw(&rect);
    const auto draws = board->CallsOf(effEditDraw);
    ASSERT_EQ(draws.size(), 1u);
    ERect drawn;
    std::memcpy(&drawn, draws[0].bytes.data(), sizeof(drawn));
    EXPECT_EQ(drawn.top, 10);
    EXPECT_EQ(drawn.left, 20);
    EXPECT_EQ(drawn.bottom, 50);
    EXPECT_EQ(drawn.right, 50);

    board->Clear();
    gui->SetControlHighlightInfo("ctl4", 1, AAX_eHighlightColor_Green);
    gui->SetControlHighlightInfo("ctl4", 0, AAX_eHighlightColor_Green);
    gui->SetControlHighlightInfo("nothing", 1, AAX_eHighlightColor_Red);
    const auto highlights = board->CallsOf(effVendorSpecific);
    ASSERT_EQ(highlights.size(), 2u);
    for (const auto& h : highlights)
    {
        EXPECT_EQ(h.index, HIGHLIGHT);
        EXPECT_EQ(h.value, 4);
        EXPECT_EQ(h.ptr, 0);
    }
    EXPECT_EQ(highlights[0].opt, 258.f);
    EXPECT_EQ(highlights[1].opt, 2.f);

    AAX_CString label;
    EXPECT_EQ(gui->GetCustomLabel(AAX_ePlugInStrings_Analysis, &label), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(gui->NotificationReceived(0, nullptr, 0), AAX_SUCCESS);
    EXPECT_EQ(gui->ParameterUpdated("ctl1"), AAX_SUCCESS);
    gui->Uninitialize();
    gui->Release();
}

// The effect asks for a new window size: the view container gets the editor's size, or 0 by 0
// when the editor gives no rectangle.
TEST_F(Gui, ResizeThroughTheHostCallback)
{
    ForEachSwitch(&CFakeConfig::noRect, [&](bool noRect, CFreshInstance& inst) {
        AAX_IEffectGUI* editor = inst->NewGUI();
        ASSERT_EQ(editor->Initialize(inst->GUIHost()), AAX_SUCCESS);
        aaxhost::CViewContainer container(AAX_eViewContainer_Type_NativeView, VIEW);
        editor->SetViewContainer(&container);
        board->CallHost(Effect(), audioMasterSizeWindow, 230, 692);
        ASSERT_EQ(container.sizes.size(), 1u);
        EXPECT_EQ(container.sizes[0].horz, noRect ? 0.f : 230.f);
        EXPECT_EQ(container.sizes[0].vert, noRect ? 0.f : 692.f);
        AAX_Point size;
        EXPECT_EQ(editor->GetViewSize(&size), noRect ? AAX_ERROR_NULL_OBJECT : AAX_SUCCESS);
        editor->Uninitialize();
        editor->Release();
    });
}

TEST_F(Gui, InitialiseNeedsTheDataModel)
{
    Open();
    AAX_IEffectGUI* other = instance->NewGUI();
    EXPECT_EQ(other->Initialize(nullptr), AAX_ERROR_NOT_INITIALIZED);
    aaxhost::CHostContext empty;
    EXPECT_EQ(other->Initialize(&empty), AAX_ERROR_NULL_OBJECT);
    AAX_Point size;
    EXPECT_EQ(other->GetViewSize(&size), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(other->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ(other->Release(), 0u);
    gui->Uninitialize();
    gui->Release();
}

// Every object counts while it lives; the editor object holds the data model; an editor
// object released without Uninitialize closes the editor and unlinks itself, so a later size
// request from the effect finds no editor.
TEST_F(Gui, LifetimeAndLiveObjects)
{
    Open();
    EXPECT_EQ(host.CanUnloadNow(), 1);
    aaxhost::CViewContainer container(AAX_eViewContainer_Type_NativeView, VIEW);
    gui->SetViewContainer(&container);

    // The host lets go of the data model first: the editor object still holds it.
    AEffect* effect = Effect();
    AAX_IEffectParameters* model = instance->Parameters();
    model->AddRef();
    instance->Release();
    EXPECT_EQ(board->LiveEffects(), 1u);
    board->Clear();

    EXPECT_EQ(gui->Release(), 0u);  // no Uninitialize
    EXPECT_EQ(board->Opcodes(), std::vector<VstInt32>{effEditClose});
    EXPECT_EQ(container.References(), 0);
    board->CallHost(effect, audioMasterSizeWindow, 1, 1);
    EXPECT_TRUE(container.sizes.empty());

    EXPECT_EQ(host.CanUnloadNow(), 1);
    EXPECT_EQ(model->Release(), 0u);
    EXPECT_EQ(board->LiveEffects(), 0u);
    EXPECT_EQ(host.CanUnloadNow(), 0);
}

}  // namespace
}  // namespace aaxtest
