/*
 * Fills the UI control factory with a creator for each class name in kControlClassTable, so
 * layouts can build those controls by name. CreatorFor maps a name to its widget or device type,
 * and a name it does not know gets a PlaceholderContainer labelled with the name's short tag.
 * LightPreview is registered afterwards under its own name.
 */
#include "app/ControlClassTable.h"

#include "app/CDeviceOptionUI.h"
#include "app/CMpDevicePowerUI.h"
#include "app/PlaceholderContainer.h"
#include "app/widgets/CAudioRecordUI.h"
#include "app/widgets/CChartViewUI.h"
#include "app/widgets/CCircleProgressUI.h"
#include "app/widgets/CCloudShareListItemUI.h"
#include "app/widgets/CComboEditContainerElementUI.h"
#include "app/widgets/CDeviceKeyButtonUI.h"
#include "app/widgets/CHandImgButtonUI.h"
#include "app/widgets/CHandImgSelectButtonUI.h"
#include "app/widgets/CRedioMacroButtonUI.h"
#include "app/widgets/CSelectPanelUI.h"
#include "audio/pages/CMagicControlUI.h"
#include "audio/pages/CVoice6533ControlUI.h"
#include "app/widgets/CWndUI.h"
#include "lighting/CLightControlUI.h"
#include "lighting/LightPreviewUI.h"
#include "keys/CKeySetControlUI.h"
#include "keys/CShootControlUI.h"
#include "keys/CMacroControlUI.h"
#include "models/CKestrelUSBDevice.h"
#include "models/headset/CKestrelHS6533Device.h"
#include "models/mousepad/CKestrelMousePadDevice.h"
#include "profiles/CDeviceProfileUI.h"
#include "ui/ControlFactory.h"
#include "update/CUpdateInfoListItemUI.h"

#include <string>

// Strips a leading 'C' and a trailing "UI": "CLightControlUI" gives "LightControl" and
// "CKestrelUSBDevice" gives "KestrelUSBDevice". The result views the caller's text.
std::string_view ControlClassTag(std::string_view className)
{
    if (className.starts_with('C'))
        className.remove_prefix(1);
    if (className.ends_with("UI"))
        className.remove_suffix(2);
    return className;
}

namespace {

// A creator that captures nothing and builds a new widget on each call.
template <class Widget>
ui::ControlFactory::Creator Make()
{
    return [] { return new Widget; };
}

// The class's creator; a placeholder for the classes not built yet.
ui::ControlFactory::Creator CreatorFor(std::string_view name)
{
    if (name == "CCircleProgressUI")
        return Make<CCircleProgressUI>();
    if (name == "CChartViewUI")
        return Make<CChartViewUI>();
    if (name == "CWndUI")
        return Make<CWndUI>();
    if (name == "CCloudShareListItemUI")
        return Make<CCloudShareListItemUI>();
    if (name == "CComboEditContainerElementUI")
        return Make<CComboEditContainerElementUI>();
    if (name == "CHandImgButtonUI")
        return Make<CHandImgButtonUI>();
    if (name == "CHandImgSelectButtonUI")
        return Make<CHandImgSelectButtonUI>();
    if (name == "CRedioMacroButtonUI")
        return Make<CRedioMacroButtonUI>();
    if (name == "CAudioRecordUI")
        return Make<CAudioRecordUI>();
    if (name == "CDeviceKeyButtonUI")
        return Make<CDeviceKeyButtonUI>();
    if (name == "CSelectPanelUI")
        return Make<CSelectPanelUI>();
    if (name == "CDeviceOptionUI")
        return Make<CDeviceOptionUI>();
    if (name == "CMpDevicePowerUI")
        return Make<CMpDevicePowerUI>();
    if (name == "CDeviceProfileUI")
        return Make<CDeviceProfileUI>();
    if (name == "CUpdateInfoListItemUI")
        return Make<CUpdateInfoListItemUI>();
    if (name == "CLightControlUI")
        return Make<CLightControlUI>();
    if (name == "CKeySetControlUI")
        return Make<CKeySetControlUI>();
    if (name == "CMacroControlUI")
        return Make<CMacroControlUI>();
    if (name == "CShootControlUI")
        return Make<CShootControlUI>();
    if (name == "CMagicControlUI")
        return Make<CMagicControlUI>();
    if (name == "CVoice6533ControlUI")
        return Make<CVoice6533ControlUI>();
    // Device classes are built through MakeDevice rather than plain new.
    if (name == "CKestrelUSBDevice")
        return [] { return MakeDevice<CKestrelUSBDevice>(); };
    if (name == "CKestrelMousePadDevice")
        return [] { return MakeDevice<CKestrelMousePadDevice>(); };
    if (name == "CKestrelHS6533Device")
        return [] { return MakeDevice<CKestrelHS6533Device>(); };
    // The tag is copied into the creator, so it keeps no view into name.
    return [tag = std::string(ControlClassTag(name))] { return new PlaceholderContainer(tag); };
}

} // namespace

void RegisterControlClasses()
{
    ui::ControlFactory& factory = ui::ControlFactory::Instance();
    // Names are registered in the table's order, each keyed by its full class name rather than its
    // tag.
    for (std::string_view name : kControlClassTable)
        factory.Register(std::string(name), CreatorFor(name));
    // The program's own widgets beside the product's classes.
    factory.Register("LightPreview", Make<LightPreviewUI>());
}
