#include "core/GuiContexts.h"

#include <CEGUI/Exceptions.h>
#include <CEGUI/GUIContext.h>
#include <CEGUI/Renderer.h>
#include <CEGUI/System.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/DispatchScope.h"

namespace QGUI
{
namespace
{
// The contexts made beside the first, of the GUI system they were made in.
struct MadeContexts
{
    const CEGUI::System* system = nullptr;
    std::vector<CEGUI::GUIContext*> contexts;
    // How many drawings run (a window's drawing may run a script that draws).
    int drawing = 0;
};

MadeContexts& MadeIn(const CEGUI::System& system)
{
    static MadeContexts made;
    if (made.system != &system)
    {
        made.contexts.clear();
        made.system = &system;
    }
    return made;
}

// Counts a drawing of the contexts for as long as it lives.
class DrawingMark
{
public:
    explicit DrawingMark(MadeContexts& made) : m_Made(made) { ++m_Made.drawing; }
    ~DrawingMark() { --m_Made.drawing; }
    DrawingMark(const DrawingMark&) = delete;
    DrawingMark& operator=(const DrawingMark&) = delete;

private:
    MadeContexts& m_Made;
};
} // namespace

CEGUI::GUIContext& CGuiContexts::Create(CEGUI::RenderTarget& target)
{
    CEGUI::System& system = CEGUI::System::getSingleton();
    MadeContexts& made = MadeIn(system);
    // Room first, so that a context once made is always followed.
    made.contexts.reserve(made.contexts.size() + 1);
    CEGUI::GUIContext& context = system.createGUIContext(target);
    made.contexts.push_back(&context);
    return context;
}

void CGuiContexts::Destroy(CEGUI::GUIContext& context)
{
    CEGUI::System& system = CEGUI::System::getSingleton();
    MadeContexts& made = MadeIn(system);
    if (made.drawing > 0)
        CEGUI_THROW(CEGUI::InvalidRequestException("A GUI context cannot be destroyed while the contexts are drawn."));
    const auto at = std::find(made.contexts.begin(), made.contexts.end(), &context);
    if (at == made.contexts.end())
    {
        if (&context == &system.getDefaultGUIContext())
            CEGUI_THROW(CEGUI::InvalidRequestException("The interface's own GUI context cannot be destroyed."));
        // No context of this system: the GUI system ignores it.
        return;
    }
    made.contexts.erase(at);
    system.destroyGUIContext(context);
}

bool CGuiContexts::IsContextOrCursor(const CEGUI::EventSet* set)
{
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (!system || !set)
        return false;
    const auto holds = [set](CEGUI::GUIContext& context) {
        return set == &context || set == &context.getMouseCursor();
    };
    if (holds(system->getDefaultGUIContext()))
        return true;
    const MadeContexts& made = MadeIn(*system);
    return std::any_of(made.contexts.begin(), made.contexts.end(),
                       [&holds](CEGUI::GUIContext* context) { return holds(*context); });
}

void CGuiContexts::DrawAll()
{
    CEGUI::System& system = CEGUI::System::getSingleton();
    MadeContexts& made = MadeIn(system);
    CEGUI::Renderer& renderer = *system.getRenderer();
    {
        const DrawingMark mark(made);
        renderer.beginRendering();
        system.getDefaultGUIContext().draw();
        // By index: a script that a drawing runs may make another context.
        for (size_t i = 0; i < made.contexts.size(); ++i)
            made.contexts[i]->draw();
        renderer.endRendering();
    }
    CDispatchScope::RequestDeadPoolClean();
}
} // namespace QGUI
