// A scenario: a vault, a task, a selection, and what goes wrong.
#pragma once

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/korvapp/control.h"
#include "sandbox/vault/notice_server.h"
#include "sandbox/vault/selection.h"
#include "sandbox/vault/task.h"

namespace sandbox {

// Something is wrong with what the user gave. The text is one line, in UTF-8.
struct BadInput : std::runtime_error {
    using runtime_error::runtime_error;
};

struct ScenarioFile {
    FileState state;
    std::optional<DocumentContent> document;  // Unless the content is given. It lacks the components' local paths.
    bool checked_out = false;
};

// The user's request that the state read before a file shows.
struct Interruption {
    int file = 0;  // From 1; 0 is every file.
    ArxTaskState state = TaskCancelled;
};

struct Scenario {
    std::vector<std::wstring> variables;
    std::vector<std::wstring> folders;
    std::vector<ScenarioFile> files;
    std::vector<std::pair<Right, std::wstring>> denials;
    Listener listener = Listener::kAnswering;
    std::vector<std::wstring> printers;
    ApplicationBehaviour application;

    TaskData task;
    int template_id = 0;  // Of the add-in's script for the task's type.
    std::optional<std::wstring> script;
    std::vector<std::wstring> removed_variables;
    std::vector<Selected> selection;

    std::vector<Fault> faults;
    std::vector<Interruption> interruptions;

    std::vector<std::string> unknown_keys;  // They are ignored, but are likely to be slips.
    std::string text;                       // As it was read.

    bool EndsHost() const { return std::ranges::any_of(faults, &Fault::ends_host); }
};

// Throws BadInput.
Scenario ParseScenario(std::string_view text);

}  // namespace sandbox
