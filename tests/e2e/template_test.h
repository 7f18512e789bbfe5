// Runs a macro template in the application. The pages stay out of it, so a test states all that its run depends on.
#pragma once

#include <gmock/gmock.h>

#include "tests/support/scenario.h"

using Texts = std::vector<std::string>;

class TemplateTest : public ScenarioTest {
protected:
    TemplateTest();

    // Runs a task of the type over all the files, or over the "selection" in `more`, which is merged into the scenario.
    // Every macro must end with its documents closed.
    void RunTask(const char* type, std::string_view files, const nlohmann::json& variables, std::string_view more);

    // The log's lines that hold anything, with the vault root taken off their paths.
    Texts LogLines() const;
    void ExpectLog(const Texts& lines) const;

    sandbox::ApplicationBehaviour behaviour;

private:
    std::optional<sandbox::ApplicationControl> control_;
};

// The lines with the add-in's entries for outputs that were asked for and not written, in the order of their paths,
// added to those of the macro.
Texts WithNotSaved(Texts lines, const Texts& paths);

inline std::string Utf8(const std::wstring& text) {
    return base::Narrow(text, CP_UTF8);
}
