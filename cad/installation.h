// Finds the installed application, and the command line that starts it.
#pragma once

#include <windows.h>

#include <compare>
#include <optional>
#include <string>
#include <string_view>

struct Revision {
    int major = 0;
    int minor = 0;

    // From a text such as "27.3.0".
    static Revision Parse(std::wstring_view text);

    auto operator<=>(const Revision&) const = default;
};

// The first revision that can run tasks without regression mode.
inline constexpr Revision kFirstBatchRevision{21, 3};

// A program and its arguments.
struct ServerCommand {
    std::wstring executable;
    std::wstring arguments;  // Empty, or with a leading blank.

    // From a registered command line, whose program may have blanks in its path and yet no quotation marks.
    static ServerCommand Parse(std::wstring_view text);

    bool operator==(const ServerCommand&) const = default;
};

// `suite` is the installation's "Korvane Suite Installed", or -1.
bool NeedsRegressionMode(int suite, std::optional<Revision> file_version);

// The installation that a task asks for. What is found in the registry may change its year.
class Installation {
public:
    static constexpr int kAnyYear = 0;

    struct CommandLine {
        std::wstring text;  // Empty when no program is registered.
        bool regression_mode = false;
    };

    explicit Installation(int year = kAnyYear) : year_(year) {}

    int Year() const { return year_; }

    // The class of the year's version or, failing that, of any version.
    HRESULT FindClass(CLSID& class_id);

    CommandLine BuildCommandLine(REFCLSID class_id, bool force_regression);

private:
    ServerCommand FindCommand(REFCLSID class_id);
    std::wstring ReadInstallFolder(REGSAM view) const;
    int ReadSuiteInstalled(REGSAM view) const;
    std::wstring SetupKey() const;

    int year_;
};
