#pragma once

#include <string>

#include "common/api/arx.h"
#include "common/error_text.h"
#include "engine/task_file_list.h"
#include "platform/com/bstr.h"

// The result of a run that was cancelled or had nothing to do. A cancel is thrown with this code too.
inline constexpr HRESULT kRunCancelled = S_FALSE;

// What belongs to one run command.
struct TaskRun {
    IArxVault& vault;
    IArxTaskInstance& instance;
    ArxCmd& command;
    SAFEARRAY* items;

    SourceRecords sources;
    bool has_all_sources = false;
    long steps = 1;
    bool is_log_open = false;
    std::wstring log_path;  // Set once the log may be written.
    HRESULT log_checked_in = S_OK;
    HRESULT left_over = S_OK;  // A failure, while finishing what an earlier run left, that the log does not tell.
    std::wstring failure_text;
    bool is_failure_logged = false;

    // What a failed run tells the user.
    std::wstring Reason(HRESULT failure) const { return failure_text.empty() ? ErrorText(failure) : failure_text; }

    // An empty text is passed as none.
    HRESULT SetStatus(ArxTaskState state, HRESULT code = S_OK, const std::wstring& text = {},
                      VARIANT files = {}) const {
        return instance.SetStatus(state, code, text.empty() ? com::Bstr() : com::Bstr(text), &files, 0);
    }
};
