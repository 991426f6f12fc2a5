// Starting the sample interface, finding its windows, and where they land
// in the host's frame, for the end-to-end tests.
#pragma once

#include <CEGUI/CEGUI.h>

#include <string>

#include "HostSession.h"

// The pixel rectangle of a window, as the host's frame holds it: queued
// quads land half a pixel up and left, truncated.
struct Box
{
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

inline Box BoxOf(const CEGUI::Window* w)
{
    const CEGUI::Rectf r = w->getUnclippedOuterRect().get();
    return {int(r.left()) - 1, int(r.top()) - 1, int(r.right()) - 1, int(r.bottom()) - 1};
}

// Loads and starts the built module in the session (which prints nothing)
// and runs the sample's start-up script; false with the reason in error.
inline bool StartSample(QHost::HostSession& session, std::string* error)
{
    session.engine.echo = nullptr;
    if (!session.loadModule(QHOST_MODULE_PATH, error) || !session.init(error))
        return false;
    if (session.gui()->ExecuteScpritFile("main.lua"))
        return true;
    *error = "main.lua failed (see CEGUI.log)";
    return false;
}

// A window by its path from the root window; null when there is none.
inline CEGUI::Window* PanelChild(const char* path)
{
    CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
    return root && root->isChild(path) ? root->getChild(path) : nullptr;
}
