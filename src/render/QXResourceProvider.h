// The GUI library's resource provider: every file is read through the host
// file system under the path id "GAME", from the directories registered for
// its resource group, tried in registration order.
#pragma once

#include <CEGUI/DefaultResourceProvider.h>

#include <map>
#include <utility>
#include <vector>

#include "IBaseFileSystem.h"
#include "core/ModuleMemory.h"
#include "core/ReportedNames.h"

namespace QXUI
{
class CQXResourceProvider : public CEGUI::DefaultResourceProvider, public QGUI::CModuleObject
{
public:
    // Reads through the host file system, which may be null (nothing is
    // then found).
    explicit CQXResourceProvider(IBaseFileSystem* fileSystem);
    ~CQXResourceProvider() override;

    void loadRawDataContainer(const CEGUI::String& filename, CEGUI::RawDataContainer& output,
                              const CEGUI::String& resourceGroup) override;
    void unloadRawDataContainer(CEGUI::RawDataContainer& data) override;

    // Appends (group, directory), both UTF-8, to the list and registers it
    // with the base. Not virtual in the base: call it through this type.
    void setResourceGroupDirectory(const char* group, const char* directory);
    // The directory as registered (last registration of the group wins);
    // textures build their paths from it.
    CEGUI::String getGroupDirectory(const CEGUI::String& group) const;

    IBaseFileSystem* getFileSystem() const { return d_fileSystem; }
    typedef std::pair<CEGUI::String, CEGUI::String> Directory; // (group, directory)
    const std::vector<Directory>& getDirectoryList() const { return d_directories; }

    // Whether the file opens in a folder of the group (of any group when the
    // group is empty).
    bool exists(const CEGUI::String& filename, const CEGUI::String& resourceGroup) const;
    // Where a file not found was looked for, for log lines: "in no folder
    // searched ('a\', 'b\')", and a file in one of them whose name differs
    // from it only in case.
    CEGUI::String describeSearch(const CEGUI::String& filename, const CEGUI::String& resourceGroup) const;

private:
    static bool tried(const Directory& entry, const CEGUI::String& resourceGroup);
    void reportMissing(const CEGUI::String& filename, const CEGUI::String& resourceGroup);

    IBaseFileSystem* d_fileSystem = nullptr;
    std::vector<Directory> d_directories;
    std::map<CEGUI::String, CEGUI::String, CEGUI::StringFastLessCompare> d_verbatim;
    // A file found in no folder of its group, or one that the host reads
    // short, is logged once, as a warning.
    QGUI::ReportedNames d_missing{QGUI::MaxReportedFiles, QGUI::MaxReportedFileNameLength, "missing files"};
    QGUI::ReportedNames d_unreadable{QGUI::MaxReportedFiles, QGUI::MaxReportedFileNameLength, "unreadable files"};
};
} // namespace QXUI
