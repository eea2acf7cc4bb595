#pragma once
// A fresh sandbox for every preferences test, with the standard defaults
// forgotten before and after, and the log captured.

#include "Host/Foundation/HostFoundation.h"
#include "Host/Foundation/UserDefaults.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

class PrefsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_OldRoot = HostFoundation::GetSandboxRoot();
        HostFoundation::SetSandboxRoot(m_Temp / "sandbox");
        HostFoundation::UserDefaults::ResetStandardForTests();
    }
    void TearDown() override
    {
        HostFoundation::UserDefaults::ResetStandardForTests();
        HostFoundation::SetSandboxRoot(m_OldRoot);
    }

    /// As at the next launch: the values in memory are gone, the file is read again.
    static void Relaunch() { HostFoundation::UserDefaults::ResetStandardForTests(); }
    static HostFoundation::UserDefaults& Defaults() { return HostFoundation::UserDefaults::Standard(); }

    std::string PreferencesFolder() const { return m_Temp / "sandbox/Library/Preferences"; }
    std::string PreferencesFile() const
    {
        return PreferencesFolder() + "/" + HostFoundation::UserDefaults::kPreferencesFileName;
    }
    /// The names in the preferences folder.
    std::set<std::string> FolderNames() const;
    /// The file's bytes; empty when it cannot be read.
    static std::string ReadBytes(const std::string& path);
    /// Writes a preferences file of the given bytes, making its folder.
    void PlantPreferencesFile(const std::string& bytes);

    testsupport::TempFolder m_Temp;
    testsupport::LogCapture m_Log;
    std::string m_OldRoot;
};
