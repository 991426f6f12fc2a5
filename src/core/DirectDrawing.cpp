#include "core/DirectDrawing.h"

#include <CEGUI/CEGUI.h>

#include "core/ReportedNames.h"

namespace QGUI
{
namespace
{
// Window types told of, and how much of each type's name is shown.
constexpr size_t MaxReportedSurfaceTypes = 256;
constexpr size_t MaxReportedTypeNameLength = 128;

// The window's "AutoRenderingSurface" in place of the GUI library's own:
// "true" is met by drawing the window directly, so the window never asks
// the renderer for a texture target it cannot have; "false" does what the
// library's property does.
class DirectSurfaceProperty final : public CEGUI::Property
{
public:
    DirectSurfaceProperty()
        : CEGUI::Property(CEGUI::Window::AutoRenderingSurfacePropertyName,
                          "Whether the window asks to be drawn onto a rendering surface of its own. The "
                          "module draws every window directly, so the answer is always \"false\".",
                          "false", true, "bool", "Window")
    {
    }

    CEGUI::String get(const CEGUI::PropertyReceiver* receiver) const override
    {
        return CEGUI::PropertyHelper<bool>::toString(
            static_cast<const CEGUI::Window*>(receiver)->isUsingAutoRenderingSurface());
    }

    void set(CEGUI::PropertyReceiver* receiver, const CEGUI::String& value) override
    {
        auto* window = static_cast<CEGUI::Window*>(receiver);
        if (!CEGUI::PropertyHelper<bool>::fromString(value))
        {
            window->setUsingAutoRenderingSurface(false);
            return;
        }
        static ReportedNames s_Told(MaxReportedSurfaceTypes, MaxReportedTypeNameLength,
                                    "window types asking for a rendering surface");
        s_Told.LogOnce(window->getType(), CEGUI::Informative, [](const CEGUI::String& type) {
            return "QGUI: windows of the type '" + type +
                   "' ask for a rendering surface of their own; the module draws them directly.";
        });
    }

    CEGUI::Property* clone() const override { return new DirectSurfaceProperty(*this); }
};

bool OnWindowMade(const CEGUI::EventArgs& args)
{
    if (CEGUI::Window* window = static_cast<const CEGUI::WindowEventArgs&>(args).window)
        DrawDirectly(*window);
    return false;
}
} // namespace

void DrawDirectly(CEGUI::Window& window)
{
    static DirectSurfaceProperty s_Property;
    const CEGUI::String& name = s_Property.getName();
    if (window.isPropertyPresent(name))
    {
        if (window.getPropertyInstance(name) == &s_Property)
            return;
        window.removeProperty(name);
    }
    window.addProperty(&s_Property);
}

void SubscribeDirectDrawing()
{
    CEGUI::GlobalEventSet& events = CEGUI::GlobalEventSet::getSingleton();
    // A window's renderer is attached before its look sets its properties;
    // a window without either is made ready before a layout sets them.
    events.subscribeEvent(CEGUI::Window::EventNamespace + "/" + CEGUI::Window::EventWindowRendererAttached,
                          CEGUI::Event::Subscriber(&OnWindowMade));
    events.subscribeEvent(CEGUI::WindowManager::EventNamespace + "/" + CEGUI::WindowManager::EventWindowCreated,
                          CEGUI::Event::Subscriber(&OnWindowMade));
}
} // namespace QGUI
