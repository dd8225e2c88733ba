/*
 * Bridges the host's editor interface to the effect's own editor opcodes. Initialize obtains the
 * wrapper's data model from the host, takes its effect and registers this object as the model's
 * editor link. SetViewContainer opens the effect's editor in a native view and closes the previous
 * one first. Size, idle, draw and highlight calls become dispatcher opcodes through Dispatch,
 * which returns 0 while no effect is known. Uninitialize, which the destructor also calls, closes
 * the view and unlinks from the model.
 */
#include "EditorGUI.h"

#include "Parameters.h"

IACFUnknown* ROV2OVI_GUI::Create()
{
    // The host receives the AAX_IEffectGUI base pointer.
    return static_cast<AAX_IEffectGUI*>(new ROV2OVI_GUI);
}

ROV2OVI_GUI::~ROV2OVI_GUI()
{
    Uninitialize();
}

AAX_Result ROV2OVI_GUI::InternalQueryInterface(AAX_IID iid, void** out)
{
    // Only the editor interface is answered here; every other ID goes to the base class.
    if (iid == IID_IAAXEffectGUI)
    {
        *out = static_cast<AAX_IEffectGUI*>(this);
        return AAX_SUCCESS;
    }
    return AAX_CUnknown<AAX_IEffectGUI>::InternalQueryInterface(iid, out);
}

ROV2OVI_Parameters* ROV2OVI_GUI::DataModel() const
{
    // Only the wrapper's own data model is ever handed to its editor object.
    return static_cast<ROV2OVI_Parameters*>(dataModel.Get());
}

VstIntPtr ROV2OVI_GUI::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const
{
    return effect ? effect->dispatcher(effect, opcode, index, value, ptr, opt) : 0;
}

AAX_Result ROV2OVI_GUI::Initialize(IACFUnknown* host)
{
    if (!host)
        return AAX_ERROR_NOT_INITIALIZED;
    // Without the host's data model there is no effect to drive, so initialization fails.
    if (!dataModel.Query(host, IID_IAAXEffectParameters))
        return AAX_ERROR_NULL_OBJECT;
    effect = DataModel()->GetEffect();
    DataModel()->SetEditorLink(this);
    return AAX_SUCCESS;
}

AAX_Result ROV2OVI_GUI::Uninitialize()
{
    SetViewContainer(nullptr);
    if (ROV2OVI_Parameters* model = DataModel())
    {
        // The link is cleared only if it still points here, so another editor's link is left
        // alone. Resetting dataModel makes a later call find no model.
        if (model->EditorLink() == this)
            model->SetEditorLink(nullptr);
        dataModel.Reset();
    }
    return AAX_SUCCESS;
}

AAX_Result ROV2OVI_GUI::NotificationReceived(AAX_CTypeID, const void*, uint32_t)
{
    return AAX_SUCCESS;
}

AAX_Result ROV2OVI_GUI::SetViewContainer(IACFUnknown* host)
{
    // Any open editor is closed before a new container is taken.
    if (viewContainer)
    {
        viewContainer.reset();
        if (effect)
            Dispatch(effEditClose);
    }
    if (!host)
        return AAX_SUCCESS;
    viewContainer = std::make_unique<AAX_CViewContainer>(host);
    CreateViewContainer();
    return AAX_SUCCESS;
}

void ROV2OVI_GUI::CreateViewContainer()
{
    // The editor opens only in a native-view container with a non-null pointer.
    if (viewContainer && viewContainer->GetType() == AAX_eViewContainer_Type_NativeView)
        if (void* view = viewContainer->GetPtr())
            CreateEffectView(view);
}

void ROV2OVI_GUI::CreateEffectView(void* view)
{
    nativeView = view;
    if (effect)
        Dispatch(effEditOpen, 0, 0, view);
}

AAX_Result ROV2OVI_GUI::GetViewSize(AAX_Point* size) const
{
    if (!effect)
        return AAX_ERROR_NULL_OBJECT;
    ERect* rect = nullptr;
    // The effect writes a pointer to its rect, and a null pointer is reported as an error. For
    // example, left 0 and right 400 give a width of 400.
    Dispatch(effEditGetRect, 0, 0, &rect);
    if (!rect)
        return AAX_ERROR_NULL_OBJECT;
    if (size)
    {
        size->horz = (float)(rect->right - rect->left);
        size->vert = (float)(rect->bottom - rect->top);
    }
    return AAX_SUCCESS;
}

void ROV2OVI_GUI::DoResize()
{
    if (!viewContainer)
        return;
    AAX_Point size;
    // If the size cannot be read, the container is set to a zero size.
    if (GetViewSize(&size) != AAX_SUCCESS)
        size = AAX_Point();
    viewContainer->SetViewSize(size);
}

AAX_Result ROV2OVI_GUI::TimerWakeup()
{
    if (effect)
        Dispatch(effEditIdle);
    return AAX_SUCCESS;
}

AAX_Result ROV2OVI_GUI::Draw(AAX_Rect* rect)
{
    if (!rect)
        return AAX_SUCCESS;
    ERect area;
    // AAX gives an origin and a size, but ERect wants edges, so top 10 with height 100 gives
    // bottom 110. Each value is cast to VstInt16.
    area.top = (VstInt16)rect->top;
    area.left = (VstInt16)rect->left;
    area.bottom = (VstInt16)(rect->top + rect->height);
    area.right = (VstInt16)(rect->left + rect->width);
    if (effect)
        Dispatch(effEditDraw, 0, 0, &area);
    return AAX_SUCCESS;
}

AAX_Result ROV2OVI_GUI::ParameterUpdated(AAX_CParamID)
{
    return AAX_SUCCESS;
}

AAX_Result ROV2OVI_GUI::GetCustomLabel(AAX_EPlugInStrings, AAX_IString*) const
{
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result ROV2OVI_GUI::SetControlHighlightInfo(AAX_CParamID id, AAX_CBoolean highlighted, AAX_EHighlightColor colour)
{
    int32_t index = -1;
    // An unknown parameter ID is ignored and still returns success.
    if (!dataModel || dataModel->GetParameterIndex(id, &index) != AAX_SUCCESS)
        return AAX_SUCCESS;
    if (effect)
        Dispatch(effVendorSpecific, HIGHLIGHT_REQUEST, index, nullptr,
                 (float)((int)colour + (highlighted ? 256 : 0)));
    return AAX_SUCCESS;
}

void* ROV2OVICocoaGetWindowRef(void* view)
{
    return view;
}
