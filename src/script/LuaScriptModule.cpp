// The script module of the GUI library over the script system's Lua state:
// script files, globals, chunks, named event handlers and their
// subscriptions, and the GUI library's binding on the state.
#include "script/LuaScriptModule.h"

#include <cstring>
#include <string>

#include <CEGUI/DataContainer.h>
#include <CEGUI/EventArgs.h>
#include <CEGUI/EventSet.h>
#include <CEGUI/Exceptions.h>
#include <CEGUI/Logger.h>
#include <CEGUI/ResourceProvider.h>
#include <CEGUI/System.h>
#include <CEGUI/Window.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "core/DispatchScope.h"
#include "script/LuaEventFunctor.h"
#include "script/DeliveredEventArgs.h"
#include "script/LuaScriptInternal.h"
#include "script/ScriptSupport.h"

using QGUI::ScriptSupport::LogErrorText;
using QGUI::ScriptSupport::LogText;
using QGUI::ScriptSupport::PushGlobal;
using QGUI::ScriptSupport::PushNamedFunction;
using QGUI::ScriptSupport::PushUserType;
using QGUI::ScriptSupport::ToInt32;

namespace QGUI
{
namespace
{
// Type name passed along with the window by executeWindowEventHandler. Because it differs from
// kEventArgsType, runEventHandler leaves the delivered-arguments record empty for window handlers.
const char* const kWindowType = "const CEGUI::Window";
} // namespace

// The module never owns a state given here, so the destructor leaves it open. d_life is taken from
// the state so that state() can later tell whether that state is still alive. With a null state,
// d_life keeps its member default.
LuaScriptModule::LuaScriptModule(lua_State* luaState)
    : d_ownsState(false), d_state(luaState)
{
    d_identifierString = "CEGUI::LuaScriptModule - Official Lua based scripting module for CEGUI";
    if (d_state)
        d_life = StateLifeOf(d_state);
}

// Answers null once d_life is missing or reports the state dead. Every entry point below checks
// this first and then returns its failure value or does nothing, so no call reaches a closed
// state.
lua_State* LuaScriptModule::state() const
{
    return d_life && d_life->alive ? d_state : nullptr;
}

// Closes the state only when the module owns it. The constructor shown always sets ownership to
// false.
LuaScriptModule::~LuaScriptModule()
{
    if (d_ownsState && d_state)
        lua_close(d_state);
}

void LuaScriptModule::executeScriptFile(const CEGUI::String& filename,
                                        const CEGUI::String& resourceGroup)
{
    runScriptFile(filename, resourceGroup);
}

// Reads the file's bytes through the GUI system's resource provider, compiles them as a chunk
// named after the file, and runs it with no arguments and no results. An empty resourceGroup means
// d_defaultResourceGroup. Answers false when there is no live state or system, when the file has
// no data, or on a compile or run error; only the last of these is logged.
bool LuaScriptModule::runScriptFile(const CEGUI::String& filename,
                                    const CEGUI::String& resourceGroup)
{
    lua_State* L = state();
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (!L || !system)
        return false;
    CEGUI::ResourceProvider* provider = system->getResourceProvider();
    CEGUI::RawDataContainer data;
    // Errors of the resource provider reach the caller. A file it does not
    // find leaves the container without data.
    provider->loadRawDataContainer(filename, data,
                                   resourceGroup.empty() ? d_defaultResourceGroup : resourceGroup);
    if (!data.getDataPtr())
        return false;
    const char* bytes = reinterpret_cast<const char*>(data.getDataPtr());

    // Every path below restores the stack to this height, so a failed script leaves nothing on the
    // caller's stack.
    const int top = lua_gettop(L);
    int status = luaL_loadbuffer(L, bytes, data.getSize(), filename.c_str());
    // The bytes can go back to the provider at once: luaL_loadbuffer has already compiled them
    // into a function on the stack, whether or not the load succeeded.
    provider->unloadRawDataContainer(data);
    if (status == 0)
        status = ProtectedLuaCall(L, 0, 0, 0);
    if (status != 0)
    {
        // The error text is read before lua_settop drops the message from the stack.
        const CEGUI::String error = LogErrorText(L, -1);
        lua_settop(L, top);
        LogLine("Unable to execute Lua script file: '" + LogText(filename) + "'\n\n" + error + "\n",
                CEGUI::Errors);
        return false;
    }
    lua_settop(L, top);
    return true;
}

// Calls the named global with no arguments and keeps one result, converted by ToInt32. Every
// failure answers -1 and is logged, so a global that itself returns -1 cannot be told apart from a
// failure.
int LuaScriptModule::executeScriptGlobal(const CEGUI::String& functionName)
{
    lua_State* L = state();
    if (!L)
        return -1;
    const int top = lua_gettop(L);
    if (!PushGlobal(L, functionName.c_str()))
    {
        const CEGUI::String error = LogErrorText(L, -1);
        lua_settop(L, top);
        LogLine("Unable to evaluate Lua global: '" + LogText(functionName) + "'\n\n" + error + "\n",
                CEGUI::Errors);
        return -1;
    }
    if (!lua_isfunction(L, -1))
    {
        lua_settop(L, top);
        LogLine("Unable to get Lua global: '" + LogText(functionName) +
                    "' as name not represent a global Lua function",
                CEGUI::Errors);
        return -1;
    }
    if (ProtectedLuaCall(L, 0, 1, 0) != 0)
    {
        const CEGUI::String error = LogErrorText(L, -1);
        lua_settop(L, top);
        LogLine("Unable to evaluate Lua global: '" + LogText(functionName) + "'\n\n" + error + "\n",
                CEGUI::Errors);
        return -1;
    }
    // lua_isnumber also accepts a string that converts to a number, so such a return value passes
    // this check.
    if (!lua_isnumber(L, -1))
    {
        lua_settop(L, top);
        LogLine("Unable to get Lua global : '" + LogText(functionName) +
                    "' return value as it's not a number",
                CEGUI::Errors);
        return -1;
    }
    const int result = ToInt32(lua_tonumber(L, -1));
    lua_settop(L, top);
    return result;
}

// Looks up the handler by name and calls it with the argument pushed as argumentType. The dispatch
// scope spans the lookup and the call. A name that cannot be resolved is raised as a
// ScriptException. An error inside the handler is only logged, and the answer is true in that case
// too.
bool LuaScriptModule::runEventHandler(const CEGUI::String& handlerName, const void* argument,
                                      const char* argumentType)
{
    lua_State* L = state();
    if (!L)
        return true;
    const CDispatchScope dispatch(CDispatchScope::Handler);
    const int top = lua_gettop(L);
    const char* name = handlerName.c_str();
    if (!PushNamedFunction(L, name, std::strlen(name)))
    {
        const CEGUI::String error = LogErrorText(L, -1);
        lua_settop(L, top);
        throw CEGUI::ScriptException(error);
    }
    PushUserType(L, argument, argumentType);
    // Holds the argument only when it is event arguments; a window gives null. The record is built
    // after the push and lives until the handler returns.
    const CDeliveredEventArgs delivered(argumentType == kEventArgsType ? argument : nullptr);
    if (ProtectedLuaCall(L, 1, 0, 0) != 0)
    {
        const CEGUI::String error = LogErrorText(L, -1);
        lua_settop(L, top);
        LogLine("Unable to evaluate the Lua event handler: '" + LogText(handlerName) + "'\n\n" + error +
                    "\n",
                CEGUI::Errors);
    }
    lua_settop(L, top);
    return true;
}

bool LuaScriptModule::executeScriptedEventHandler(const CEGUI::String& handlerName,
                                                  const CEGUI::EventArgs& e)
{
    return runEventHandler(handlerName, &e, kEventArgsType);
}

bool LuaScriptModule::executeWindowEventHandler(const CEGUI::String& handlerName,
                                                const CEGUI::Window& window)
{
    return runEventHandler(handlerName, &window, kWindowType);
}

// A null text runs as an empty chunk. Errors are logged at Standard level, not Errors, unlike the
// other entry points.
void LuaScriptModule::executeStringBuffer(const char* text, size_t length)
{
    lua_State* L = state();
    if (!L)
        return;
    if (!text)
    {
        text = "";
        length = 0;
    }
    // The chunk is named after its text; the copy ends the name (and the log
    // text) within the buffer.
    const std::string chunkName(text, length);
    const int top = lua_gettop(L);
    int status = luaL_loadbuffer(L, text, length, chunkName.c_str());
    if (status == 0)
        status = ProtectedLuaCall(L, 0, 0, 0);
    if (status != 0)
    {
        const CEGUI::String error = LogErrorText(L, -1);
        lua_settop(L, top);
        LogLine("Unable to execute Lua script string: '" + LogText(chunkName.data(), chunkName.size()) +
                    "'\n\n" + error + "\n",
                CEGUI::Standard);
        return;
    }
    lua_settop(L, top);
}

// The length comes from strlen, so text after an embedded zero in str is not run.
void LuaScriptModule::executeString(const CEGUI::String& str)
{
    const char* text = str.c_str();
    executeStringBuffer(text, std::strlen(text));
}

// Skips the key's first character and reads the global named by the rest: for example, "xtitle"
// reads the global "title". A string or number global is copied into d_globalString and returned.
// A null or empty key, a dead state, or any other global answers the key itself.
const char* LuaScriptModule::getGlobalString(const char* key)
{
    lua_State* L = state();
    if (!key || !key[0] || !L)
        return key;
    const int top = lua_gettop(L);
    if (PushGlobal(L, key + 1) && lua_isstring(L, -1))
    {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        d_globalString.assign(text, length);
        lua_settop(L, top);
        // The pointer stays valid only until the next successful call overwrites d_globalString.
        return d_globalString.c_str();
    }
    lua_settop(L, top);
    return key;
}

// The binding is opened only while the state is alive; the log line is written either way.
void LuaScriptModule::createBindings()
{
    LogLine("---- Creating Lua bindings ----", CEGUI::Standard);
    if (lua_State* L = state())
        OpenLuaPackage(L, &OpenGuiBinding);
}

// Removes only the global CEGUI table, with a raw set. Anything else the binding opened, such as
// QGUI, stays in place.
void LuaScriptModule::destroyBindings()
{
    LogLine("---- Destroying Lua bindings ----", CEGUI::Standard);
    if (lua_State* L = state())
    {
        lua_pushstring(L, "CEGUI");
        lua_pushnil(L);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
}

// A null target or a dead state gives an empty connection and subscribes nothing. Otherwise the
// handler is a functor holding only the subscriber's name. The second overload is the same without
// a group.
CEGUI::Event::Connection LuaScriptModule::subscribeEvent(CEGUI::EventSet* target,
                                                         const CEGUI::String& name,
                                                         CEGUI::Event::Group group,
                                                         const CEGUI::String& subscriberName)
{
    if (!target || !state())
        return CEGUI::Event::Connection();
    const LuaEventFunctor functor(d_state, subscriberName);
    return target->subscribeEvent(name, group, CEGUI::Event::Subscriber(functor));
}

CEGUI::Event::Connection LuaScriptModule::subscribeEvent(CEGUI::EventSet* target,
                                                         const CEGUI::String& name,
                                                         const CEGUI::String& subscriberName)
{
    if (!target || !state())
        return CEGUI::Event::Connection();
    const LuaEventFunctor functor(d_state, subscriberName);
    return target->subscribeEvent(name, CEGUI::Event::Subscriber(functor));
}
} // namespace QGUI
