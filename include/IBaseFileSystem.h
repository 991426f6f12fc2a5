// The host file system, "FileSystem001". The GUI library reads every file
// of the interface through it (schemes, imagesets, fonts, looks, layouts,
// scripts): Open(path, "rb", "GAME"), Size, one Read of the whole size,
// Close. Paths are relative to the resource root, with '\' separators: the
// directory of the file's resource group followed by the file name, e.g.
// "resource\UI\schemes\QXLook.scheme"; a group with several directories
// ("lua_scripts") tries them in order until one opens. Texture files do not
// come this way: the render interface loads them (IQXRender.h).
// The file browser that scripts use does not go through this interface
// either: it lists folders with the platform's file search, relative paths
// from the process's working folder.
#pragma once

#include "interface.h"

#define FILESYSTEM_INTERFACE_VERSION "FileSystem001"

typedef void* FileHandle_t;

class IBaseFileSystem
{
public:
    // Opens path (mode "rb", or "wb" for KeyValues::SaveToFile) below the
    // path id's root; null when there is no such file.
    virtual FileHandle_t Open(const char* path, const char* mode, const char* pathId = 0) = 0;
    virtual void Close(FileHandle_t file) = 0;
    // Returns the bytes read. The module asks for the whole file at once and
    // takes nothing less: a short read fails the file (the next directory
    // of its group is not tried).
    virtual int Read(void* output, int size, FileHandle_t file) = 0;
    // Returns the bytes written.
    virtual int Write(const void* input, int size, FileHandle_t file) = 0;
    // Host-side slots the module never calls.
    virtual void HostSlot4() {}
    virtual void HostSlot5() {}
    virtual void HostSlot6() {}
    // File size in bytes; negative on failure.
    virtual int Size(FileHandle_t file) = 0;
    // Loads a module of the host's: Init asks for "Beging.dat" (null path id)
    // and looks "CreateInterface" up in the handle with dlsym; null when it
    // cannot (then there are no web controls). Never unloaded by the module.
    virtual CSysModule LoadModule(const char* name, const char* pathId = 0) = 0;
    virtual void UnloadModule(CSysModule module) = 0;

protected:
    ~IBaseFileSystem() {}
};
