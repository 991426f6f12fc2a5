// A folder of a test's own to run the module in: the module writes its GUI
// log into the working folder, and ctest runs tests side by side.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

// Makes "runs/<suite>.<test>" below the working folder afresh, with
// "resource" in it standing for the resource root's, and works there until
// it is destroyed. The folder stays, with the run's GUI log.
class RunFolder
{
public:
    explicit RunFolder(const std::string& resourceRoot) : d_before(std::filesystem::current_path())
    {
        namespace fs = std::filesystem;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const fs::path folder = d_before / "runs" / (std::string(test->test_suite_name()) + "." + test->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::create_directory_symlink(fs::path(resourceRoot) / "resource", folder / "resource");
        fs::current_path(folder);
    }
    ~RunFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(d_before, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

private:
    std::filesystem::path d_before;
};
