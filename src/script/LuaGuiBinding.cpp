// Opening the GUI library's Lua binding: CEGUI's own binding, its functions
// wrapped so that the texts scripts hand them are checked (BindingTexts.h),
// then the scripts' subscribeEvent in place of the binding's, with the connection
// object it hands back (QGUI.EventConnection), and the window manager's
// cleanDeadPool and the GUI system's renderAllGUIContexts, which empty the
// dead pool only once the outermost call is through (with the GUI system's
// createGUIContext and destroyGUIContext, followed for the drawing).
#include <cstdint>
#include <cstdio>
#include <exception>

#include <CEGUI/Element.h>
#include <CEGUI/EventSet.h>
#include <CEGUI/Exceptions.h>
#include <CEGUI/RenderTarget.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "core/DispatchScope.h"
#include "core/GuiContexts.h"
#include "script/BindingTexts.h"
#include "script/LuaEventFunctor.h"
#include "script/LuaScriptInternal.h"
#include "script/ScriptSupport.h"

// CEGUI's own Lua binding, exported by libCEGUILuaScriptModule-0 (no header
// ships with it).
int tolua_CEGUI_open(lua_State* L);

using QGUI::ScriptSupport::ToInt32;
using QGUI::ScriptSupport::Utf8ToString;

namespace QGUI
{
// The connection object handed to scripts by subscribeEvent.
struct EventConnection
{
    CEGUI::Event::Connection connection;
    LuaEventFunctor::Handle handler;
};

namespace
{
const char* const kConnectionType = "QGUI::EventConnection";

// --- the scripts' subscribeEvent -------------------------------------------

struct SubscribeRequest
{
    bool grouped = false;
    CEGUI::Event::Group group = 0;
    const char* handlerName = nullptr;
    int functionRef = LUA_NOREF;
    int selfRef = LUA_NOREF;
    int errorRef = LUA_NOREF;
    const char* errorName = nullptr;
};

// The C++ half of subscribeEvent. Every C++ object lives inside the try
// block; a failure becomes a Lua error after they are gone.
int SubscribeOn(lua_State* L, CEGUI::EventSet* target, const char* eventName,
                const SubscribeRequest& request, const char* label)
{
    QGUI::EventConnection* box = nullptr;
    char failure[512];
    bool failed = false;
    try
    {
        // The module's own functor for every form (a name goes the way the
        // module's subscribeEvent takes it), so the connection can reach it.
        const CEGUI::String name = Utf8ToString(eventName);
        const QGUI::LuaEventFunctor functor(
            L, Utf8ToString(request.functionRef >= 0 ? label : request.handlerName),
            request.functionRef, request.selfRef, request.errorRef,
            Utf8ToString(request.errorName));
        CEGUI::Event::Connection connection =
            request.grouped
                ? target->subscribeEvent(name, request.group, CEGUI::Event::Subscriber(functor))
                : target->subscribeEvent(name, CEGUI::Event::Subscriber(functor));
        box = new QGUI::EventConnection{connection, functor.GetHandle()};
    }
    catch (const CEGUI::Exception& e)
    {
        CopyText(failure, sizeof(failure), e.getMessage().c_str());
        failed = true;
    }
    catch (const std::exception& e)
    {
        CopyText(failure, sizeof(failure), e.what());
        failed = true;
    }
    if (failed)
        return luaL_error(L, "%s", failure);
    tolua_pushusertype(L, box, kConnectionType);
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}

// self:subscribeEvent(name, handler [, self value [, error handler]]) and
// self:subscribeEvent(name, group, handler name). handler is a function or
// a (dotted) function name; the error handler a function or a name.
int SubscribeEvent(lua_State* L, const char* selfType, CEGUI::EventSet* (*asEventSet)(void*))
{
    tolua_Error err;
    if (!tolua_isusertype(L, 1, selfType, 0, &err) || !tolua_isstring(L, 2, 0, &err))
    {
        tolua_error(L, "#ferror in function 'subscribeEvent'.", &err);
        return 0;
    }
    void* self = tolua_tousertype(L, 1, nullptr);
    if (!self)
    {
        tolua_error(L, "invalid 'self' in function 'subscribeEvent'", nullptr);
        return 0;
    }
    const char* eventName = lua_tostring(L, 2);
    if (!eventName)
    {
        err.index = 2;
        err.array = 0;
        err.type = "string";
        tolua_error(L, "#ferror in function 'subscribeEvent'.", &err);
        return 0;
    }

    const int argc = lua_gettop(L);
    const int kind = lua_type(L, 3);
    SubscribeRequest request;
    char label[256] = "";
    if (kind == LUA_TNUMBER && argc == 4 && lua_type(L, 4) == LUA_TSTRING)
    {
        request.grouped = true;
        request.group = static_cast<CEGUI::Event::Group>(
            static_cast<uint32_t>(ToInt32(lua_tonumber(L, 3))));
        request.handlerName = lua_tostring(L, 4);
    }
    else if (kind == LUA_TSTRING || kind == LUA_TFUNCTION)
    {
        const int errorKind = argc >= 5 ? lua_type(L, 5) : LUA_TNIL;
        if (errorKind != LUA_TNIL && errorKind != LUA_TFUNCTION && errorKind != LUA_TSTRING)
            return luaL_error(L, "bad error handler function passed to subscribe function. must "
                                 "be a real function, or a string for late binding");
        if (kind == LUA_TSTRING)
            request.handlerName = lua_tostring(L, 3);
        else
        {
            lua_Debug ar;
            lua_pushvalue(L, 3);
            if (lua_getinfo(L, ">S", &ar))
                std::snprintf(label, sizeof(label), "function <%s:%d>", ar.short_src,
                              ar.linedefined);
            lua_pushvalue(L, 3);
            request.functionRef = luaL_ref(L, LUA_REGISTRYINDEX);
        }
        if (argc >= 4 && !lua_isnil(L, 4))
        {
            lua_pushvalue(L, 4);
            request.selfRef = luaL_ref(L, LUA_REGISTRYINDEX);
        }
        if (errorKind == LUA_TFUNCTION)
        {
            lua_pushvalue(L, 5);
            request.errorRef = luaL_ref(L, LUA_REGISTRYINDEX);
        }
        else if (errorKind == LUA_TSTRING)
            request.errorName = lua_tostring(L, 5);
    }
    else
    {
        err.index = 3;
        err.array = 0;
        err.type = "function";
        tolua_error(L, "#ferror in function 'subscribeEvent'.", &err);
        return 0;
    }
    return SubscribeOn(L, asEventSet(self), eventName, request, label);
}

CEGUI::EventSet* EventSetAsEventSet(void* p)
{
    return static_cast<CEGUI::EventSet*>(p);
}

CEGUI::EventSet* ElementAsEventSet(void* p)
{
    return static_cast<CEGUI::Element*>(p);
}

CEGUI::EventSet* RenderTargetAsEventSet(void* p)
{
    return static_cast<CEGUI::RenderTarget*>(p);
}

int SubscribeEventSet(lua_State* L)
{
    return SubscribeEvent(L, "CEGUI::EventSet", &EventSetAsEventSet);
}

int SubscribeElement(lua_State* L)
{
    return SubscribeEvent(L, "CEGUI::Element", &ElementAsEventSet);
}

int SubscribeRenderTarget(lua_State* L)
{
    return SubscribeEvent(L, "CEGUI::RenderTarget", &RenderTargetAsEventSet);
}

// --- method calls ----------------------------------------------------------

// The checks tolua++ makes of a call of the method `function` of class
// `type`: self of that type and not null, then one object of each of the
// `count` types `args` (nil refused), then nothing more; a failed check
// raises the binding's error. Answers self.
void* MethodSelf(lua_State* L, const char* type, const char* function,
                 const char* const* args = nullptr, int count = 0)
{
    char message[96];
    tolua_Error err;
    bool fits = tolua_isusertype(L, 1, type, 0, &err) != 0;
    for (int i = 0; fits && i < count; ++i)
    {
        fits = tolua_isusertype(L, 2 + i, args[i], 0, &err) && !lua_isnil(L, 2 + i);
        if (!fits)
        {
            err.index = 2 + i;
            err.array = 0;
            err.type = args[i];
        }
    }
    if (!fits || !tolua_isnoobj(L, 2 + count, &err))
    {
        std::snprintf(message, sizeof(message), "#ferror in function '%s'.", function);
        tolua_error(L, message, &err);
        return nullptr;
    }
    void* self = tolua_tousertype(L, 1, nullptr);
    if (!self)
    {
        std::snprintf(message, sizeof(message), "invalid 'self' in function '%s'", function);
        tolua_error(L, message, nullptr);
    }
    return self;
}

// --- the connection object ---------------------------------------------------

QGUI::EventConnection* ConnectionSelf(lua_State* L, const char* function)
{
    return static_cast<QGUI::EventConnection*>(MethodSelf(L, kConnectionType, function));
}

int ConnectionConnected(lua_State* L)
{
    QGUI::EventConnection* self = ConnectionSelf(L, "connected");
    const bool connected = self->connection.isValid() && self->connection->connected() &&
                           !QGUI::LuaEventFunctor::IsDisconnected(self->handler);
    lua_pushboolean(L, connected);
    return 1;
}

int ConnectionDisconnect(lua_State* L)
{
    QGUI::EventConnection* self = ConnectionSelf(L, "disconnect");
    char failure[512];
    try
    {
        QGUI::LuaEventFunctor::Disconnect(self->handler, self->connection);
        return 0;
    }
    catch (const std::exception& e)
    {
        CopyText(failure, sizeof(failure), e.what());
    }
    return luaL_error(L, "%s", failure);
}

int ConnectionCollect(lua_State* L)
{
    delete static_cast<QGUI::EventConnection*>(tolua_tousertype(L, 1, nullptr));
    return 0;
}

// --- the dead pool and the GUI system's contexts -----------------------------

// wm:cleanDeadPool() in place of the binding's: the pool is emptied at once,
// or once the outermost call is through.
int CleanDeadPool(lua_State* L)
{
    MethodSelf(L, "CEGUI::WindowManager", "cleanDeadPool");
    QGUI::CDispatchScope::RequestDeadPoolClean();
    return 0;
}

// system:renderAllGUIContexts(), which the binding's would end by emptying
// the dead pool at once: the pool empties as cleanDeadPool empties it.
int RenderAllGuiContexts(lua_State* L)
{
    MethodSelf(L, "CEGUI::System", "renderAllGUIContexts");
    QGUI::CGuiContexts::DrawAll();
    return 0;
}

// system:createGUIContext(target) and system:destroyGUIContext(context),
// followed so that the drawing above draws every context.
int CreateGuiContext(lua_State* L)
{
    static const char* const kArgs[] = {"CEGUI::RenderTarget"};
    MethodSelf(L, "CEGUI::System", "createGUIContext", kArgs, 1);
    CEGUI::RenderTarget* target = static_cast<CEGUI::RenderTarget*>(tolua_tousertype(L, 2, nullptr));
    tolua_pushusertype(L, &QGUI::CGuiContexts::Create(*target), "CEGUI::GUIContext");
    return 1;
}

int DestroyGuiContext(lua_State* L)
{
    static const char* const kArgs[] = {"CEGUI::GUIContext"};
    MethodSelf(L, "CEGUI::System", "destroyGUIContext", kArgs, 1);
    QGUI::CGuiContexts::Destroy(*static_cast<CEGUI::GUIContext*>(tolua_tousertype(L, 2, nullptr)));
    return 0;
}

struct Replacement
{
    const char* type;
    const char* name;
    lua_CFunction function;
};

// The binding's functions replaced by the module's.
const Replacement kReplacements[] = {
    {"CEGUI::EventSet", "subscribeEvent", &SubscribeEventSet},
    {"CEGUI::Element", "subscribeEvent", &SubscribeElement},
    {"CEGUI::RenderTarget", "subscribeEvent", &SubscribeRenderTarget},
    {"CEGUI::WindowManager", "cleanDeadPool", &CleanDeadPool},
    {"CEGUI::System", "renderAllGUIContexts", &RenderAllGuiContexts},
    {"CEGUI::System", "createGUIContext", &CreateGuiContext},
    {"CEGUI::System", "destroyGUIContext", &DestroyGuiContext},
};
} // namespace

int OpenGuiBinding(lua_State* L)
{
    tolua_CEGUI_open(L);
    CheckBindingTexts(L);

    tolua_usertype(L, kConnectionType);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_module(L, "QGUI", 0);
    tolua_beginmodule(L, "QGUI");
    tolua_cclass(L, "EventConnection", kConnectionType, "", &ConnectionCollect);
    tolua_beginmodule(L, "EventConnection");
    tolua_function(L, "connected", &ConnectionConnected);
    tolua_function(L, "disconnect", &ConnectionDisconnect);
    tolua_endmodule(L);
    tolua_endmodule(L);
    tolua_endmodule(L);

    for (const Replacement& replacement : kReplacements)
    {
        luaL_getmetatable(L, replacement.type);
        if (lua_istable(L, -1))
        {
            lua_pushcfunction(L, replacement.function);
            lua_setfield(L, -2, replacement.name);
        }
        lua_pop(L, 1);
    }
    return 0;
}
} // namespace QGUI
