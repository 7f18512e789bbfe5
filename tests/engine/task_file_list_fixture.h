#pragma once

#include "engine/macro_builder.h"
#include "engine/task_file_list.h"
#include "platform/base/file.h"
#include "tests/support/vault_fixture.h"

// A run of a task with an error log, played step by step.
class TaskFileListFixture : public VaultFixture {
protected:
    using Texts = std::vector<std::wstring>;

    TaskFileListFixture() { instance.variables = {{vars::kErrorLogPath, L"Logs"}}; }

    // Starts the run, with the first source as the current one.
    void Begin(const std::vector<sandbox::Selected>& selection, TaskType type = TaskType::Convert,
               bool replace_outputs = false) {
        instance.variables[vars::kType] = static_cast<long>(type);
        sources.clear();
        com::Check(list.Init(&vault, type, replace_outputs));
        builder.Prepare(vault, instance, L"");
        list.BuildFileList(vault, instance, Select(selection).Get(), sources, true);
        if (!sources.empty()) list.SetCurrentSource(sources[0]);
        vault.calls.Clear();
    }

    // As the application does: it announces the path, and then writes if it can.
    void Save(const std::wstring& path, const std::wstring& label = L"Default") {
        list.PrepareOutputPath(Local(path), label);
        base::CreateFolders(Local(path + L"\\.."));
        base::WriteBytes(Local(path), "new");
    }

    HRESULT Finish() { return list.AddOutputsToVault(vault, instance, builder); }

    std::string Log() const { return base::ReadBytes(builder.GetLogPath()).value_or(""); }

    // Whether the vault holds, checked in, what Save wrote.
    bool Arrived(const std::wstring& path) const {
        const sandbox::File* const file = vault.FindFile(path);
        return file && !file->checked_out && file->content == "new";
    }

    TaskFileList list;
    MacroBuilder builder;
    SourceRecords sources;
};
