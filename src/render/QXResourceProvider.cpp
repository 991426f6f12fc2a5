/*
 * Serves the GUI library's resource loads from the host file system. Each (group, directory)
 * registration goes into an ordered search list and is also kept per group as registered. Loads
 * and existence checks walk that list and try only the directories of the requested group, or
 * every directory when the group is empty. A load is decided by the first directory where the file
 * opens. A load that finds nothing logs once per group and name, with describeSearch naming the
 * folders tried and any file that differs only in case. Buffers given out are allocated with new[]
 * and are freed through unloadRawDataContainer.
 */
#include "render/QXResourceProvider.h"

#include <strings.h>

#include <new>

#include "filesearch.h"
#include "render/GuiString.h"

namespace QXUI
{
CQXResourceProvider::CQXResourceProvider(IBaseFileSystem* fileSystem) : d_fileSystem(fileSystem)
{
}

CQXResourceProvider::~CQXResourceProvider() = default;

void CQXResourceProvider::setResourceGroupDirectory(const char* group, const char* directory)
{
    const CEGUI::String g = QGUI::StringFromUtf8(group);
    const CEGUI::String d = QGUI::StringFromUtf8(directory);
    // Appended, not replaced: registering a group twice keeps both directories in the search list,
    // tried in registration order, while d_verbatim keeps only the last.
    d_directories.emplace_back(g, d);
    d_verbatim[g] = d;
    CEGUI::DefaultResourceProvider::setResourceGroupDirectory(g, d);
}

CEGUI::String CQXResourceProvider::getGroupDirectory(const CEGUI::String& group) const
{
    auto it = d_verbatim.find(group);
    return it == d_verbatim.end() ? CEGUI::String() : it->second;
}

void CQXResourceProvider::loadRawDataContainer(const CEGUI::String& filename,
                                               CEGUI::RawDataContainer& output,
                                               const CEGUI::String& resourceGroup)
{
    if (!d_fileSystem)
        return;
    for (const Directory& entry : d_directories)
    {
        if (!tried(entry, resourceGroup))
            continue;
        // No separator is inserted, so the registered directory supplies it; e.g. 'ui\' and
        // 'a.png' give 'ui\a.png'.
        const CEGUI::String path = entry.second + filename;
        FileHandle_t file = d_fileSystem->Open(path.c_str(), "rb", "GAME");
        if (!file)
            continue;
        // The first directory whose file opens decides; a failed read stops
        // the walk too.
        const int size = d_fileSystem->Size(file);
        bool whole = false;
        if (size >= 0)
        {
            // A zero-size file still gets a one-byte buffer, so an empty file yields a non-null
            // pointer with size 0. With nothrow, a failed allocation leaves whole false and the
            // file is warned about instead of throwing.
            CEGUI::uint8* buffer = new (std::nothrow) CEGUI::uint8[size > 0 ? size : 1];
            if (buffer)
            {
                const int read = size > 0 ? d_fileSystem->Read(buffer, size, file) : 0;
                whole = read == size;
                if (whole)
                {
                    // Data the output already holds is freed through unloadRawDataContainer
                    // (delete[]) before it is replaced.
                    if (output.getDataPtr())
                        unloadRawDataContainer(output);
                    output.setData(buffer);
                    output.setSize(static_cast<size_t>(size));
                }
                else
                {
                    delete[] buffer;
                }
            }
        }
        d_fileSystem->Close(file);
        if (!whole)
            d_unreadable.WarnOnce(path, [](const CEGUI::String& shown) {
                return "QXUI::CQXResourceProvider: the file '" + shown +
                       "' could not be read whole through the host's file system; it is read as empty.";
            });
        return;
    }
    // Reached only when no tried directory opened the file, including when no directory is
    // registered for the group; the output is left untouched.
    reportMissing(filename, resourceGroup);
}

bool CQXResourceProvider::tried(const Directory& entry, const CEGUI::String& resourceGroup)
{
    // An empty group matches every entry, so every registered directory is tried in order.
    return resourceGroup.empty() || resourceGroup == entry.first;
}

bool CQXResourceProvider::exists(const CEGUI::String& filename, const CEGUI::String& resourceGroup) const
{
    if (!d_fileSystem)
        return false;
    for (const Directory& entry : d_directories)
    {
        if (!tried(entry, resourceGroup))
            continue;
        const CEGUI::String path = entry.second + filename;
        // Opening and closing is the whole existence test: a file that exists but does not open
        // counts as absent.
        if (FileHandle_t file = d_fileSystem->Open(path.c_str(), "rb", "GAME"))
        {
            d_fileSystem->Close(file);
            return true;
        }
    }
    return false;
}

CEGUI::String CQXResourceProvider::describeSearch(const CEGUI::String& filename,
                                                  const CEGUI::String& resourceGroup) const
{
    CEGUI::String folders;
    CEGUI::String twin;
    // With wildcards the name is a search pattern, so the case-twin search is skipped.
    const bool pattern = filename.find_first_of("*?") != CEGUI::String::npos;
    for (const Directory& entry : d_directories)
    {
        if (!tried(entry, resourceGroup))
            continue;
        folders += (folders.empty() ? "'" : ", '") + entry.second + "'";
        // File names are case-sensitive on some systems: the folder's
        // file search, which is not, finds a file whose name differs only in
        // case (a folder of that name is no such file).
        if (!twin.empty() || pattern)
            continue;
        // Only the first folder that yields a twin supplies it; later folders are still listed but
        // not searched.
        WIN32_FIND_DATAA found;
        const CEGUI::String path = entry.second + filename;
        HANDLE search = FindFirstFileA(path.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do
        {
            // Directories are skipped, and a name that is identical byte for byte does not count;
            // e.g. a request for 'logo.png' that finds 'Logo.png' sets twin to the folder plus
            // 'Logo.png'.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                strcasecmp(found.cFileName, filename.c_str()) == 0 && filename != found.cFileName)
                twin = entry.second + QGUI::StringFromUtf8(found.cFileName);
        } while (twin.empty() && FindNextFileA(search, &found));
        FindClose(search);
    }
    // e.g. with no folder for the group this gives 'in no folder searched (none is registered for
    // the group)'.
    CEGUI::String text = "in no folder searched (" +
                         (folders.empty() ? CEGUI::String("none is registered for the group") : folders) + ")";
    if (!twin.empty())
        text += ", though '" + twin + "' differs from it only in case";
    return text;
}

void CQXResourceProvider::reportMissing(const CEGUI::String& filename, const CEGUI::String& resourceGroup)
{
    // Remembered by group and name; "|" stands in no group name of the module.
    d_missing.WarnOnce(resourceGroup + "|" + filename, [&](const CEGUI::String&) {
        return "QXUI::CQXResourceProvider: the file '" + d_missing.Shown(filename) + "' of the resource group '" +
               resourceGroup + "' was found " + describeSearch(filename, resourceGroup) + "; it is read as empty.";
    });
}

void CQXResourceProvider::unloadRawDataContainer(CEGUI::RawDataContainer& data)
{
    // Pairs with the new[] in loadRawDataContainer. Clearing the pointer and size makes a second
    // unload harmless and leaves the container empty for the next load.
    delete[] data.getDataPtr();
    data.setData(nullptr);
    data.setSize(0);
}
} // namespace QXUI
