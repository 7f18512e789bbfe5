// The run command: from the task's settings, through a macro for each file, to the check-in.
#include <algorithm>
#include <utility>

#include "addin/add_in.h"
#include "addin/format_check.h"
#include "addin/task_run.h"
#include "common/error_text.h"
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"

namespace {

constexpr TextId kAddingFiles{164, L"Adding files to vault..."};
constexpr TextId kNoFileSelected{143, L"No file selected."};

constexpr wchar_t kNoMacro[] = L"The task has no macro: give it one in the task's set-up.";

// The steps of a run, as a failure names them when it has no text of its own.
constexpr wchar_t kReadingTaskType[] = L"Reading the task's type";
constexpr wchar_t kSwitchingStartup[] = L"Switching off the KORVANE add-ins that load at start-up";
constexpr wchar_t kOpeningVault[] = L"Asking the vault for its folder";
constexpr wchar_t kReadingTaskValues[] = L"Reading the values of the task for its macro";
constexpr wchar_t kListingFiles[] = L"Listing the selected files";
constexpr wchar_t kOpeningLog[] = L"Checking out the error log";
constexpr wchar_t kAskingVersion[] = L"Asking KORVANE for its version";
constexpr wchar_t kWritingMacro[] = L"Writing the macro";
constexpr wchar_t kRecycling[] = L"Restarting KORVANE";
constexpr wchar_t kListingOutputs[] = L"Writing the list of output files";
constexpr wchar_t kListingSources[] = L"Writing the list of selected files";
constexpr wchar_t kFollowingSaves[] = L"Following the application's saves";
constexpr wchar_t kAddingOutputs[] = L"Adding the output files to the vault";
constexpr wchar_t kReportingProgress[] = L"Reporting the task's progress";
constexpr wchar_t kClosing[] = L"Closing KORVANE";
constexpr wchar_t kCheckingInLog[] = L"Checking in the error log";
constexpr wchar_t kFinishingLeftOvers[] = L"Finishing what an earlier run left half done";

constexpr wchar_t kFailedFileText[] = L"%s File: '%s'.";
constexpr wchar_t kNotFetchedText[] = L"The vault gave no copy of the file, which was left out: '%s'.";
constexpr wchar_t kNotFetchedFileText[] = L"%s File left out: '%s'.";
constexpr wchar_t kMoreNotFetchedText[] = L"%d more files were left out.";
constexpr wchar_t kMissingFolderText[] = L"The vault has no folder at the selected path, which was left out: '%s'.";
constexpr wchar_t kMissingFolderShortText[] = L"%s Folder left out: '%s'.";
constexpr wchar_t kMoreMissingFoldersText[] = L"%d more folders were left out.";
constexpr wchar_t kUntriedFileText[] = L" The file after it was not tried: '%s'.";
constexpr wchar_t kUntriedFilesText[] = L" The %d files after it were not tried: %s.";
constexpr wchar_t kSomeUntriedFilesText[] = L" The %d files after it were not tried, among them the next %d: %s.";
constexpr size_t kUntriedFilesNamed = 10;  // A user finds the rest in the selection; the reason must stay readable.

// Why the run stopped at a file, and what it left undone.
std::wstring MacroFailureText(const std::wstring& reason, const SourceRecords& sources, size_t failed) {
    std::wstring text = base::Format(kFailedFileText, reason, sources[failed]->path);
    const size_t untried = sources.size() - failed - 1;
    if (untried == 1) return text + base::Format(kUntriedFileText, sources.back()->path);

    std::vector<std::wstring> named;
    for (size_t i = failed + 1; i < sources.size() && named.size() < kUntriedFilesNamed; ++i) {
        named.push_back(L'\'' + sources[i]->path + L'\'');
    }
    const std::wstring list = base::Join(named, L", ");
    if (untried > kUntriedFilesNamed) {
        return text +
               base::Format(kSomeUntriedFilesText, static_cast<int>(untried), static_cast<int>(named.size()), list);
    }
    return untried == 0 ? text : text + base::Format(kUntriedFilesText, static_cast<int>(untried), list);
}

// Names the sources that the vault gave no copy of, and the selected folders that it does not hold; empty when there
// are none.
std::wstring NotFetchedText(const SourceRecords& sources, const std::vector<std::wstring>& missing_folders) {
    std::vector<std::wstring> named;
    size_t count = 0;
    for (const auto& source : sources) {
        if (SUCCEEDED(source->not_fetched) || ++count > kUntriedFilesNamed) continue;
        named.push_back(base::Format(kNotFetchedFileText, ErrorText(source->not_fetched), source->path));
    }
    if (count > kUntriedFilesNamed) {
        named.push_back(base::Format(kMoreNotFetchedText, static_cast<int>(count - kUntriedFilesNamed)));
    }
    for (size_t i = 0; i < missing_folders.size() && i < kUntriedFilesNamed; ++i) {
        named.push_back(base::Format(kMissingFolderShortText, ErrorText(kArxFolderNotFound), missing_folders[i]));
    }
    if (missing_folders.size() > kUntriedFilesNamed) {
        named.push_back(
            base::Format(kMoreMissingFoldersText, static_cast<int>(missing_folders.size() - kUntriedFilesNamed)));
    }
    return base::Join(named, L" ");
}

}  // namespace

HRESULT CKVTaskAddIn::OnTaskRun(IArxVault& vault, ArxCmd& command, SAFEARRAY* items) {
    const auto instance = com::As<IArxTaskInstance>(command.object);

    // However early this run fails, nothing of the one before may be logged to or reported.
    files_ = {};
    macro_builder_ = {};

    TaskRun run{vault, *instance, command, items};
    // A task of no known type is not run, but it still ends.
    com::FailureAccount account;
    HRESULT result =
        com::Attempt([&] { com::InOperation(kReadingTaskType, [&] { GetTaskType(*instance); }); }, account);
    if (SUCCEEDED(result)) {
        result = com::Attempt(
            [&] {
                const base::ScopeExit restore_startup([&] { driver_.ToggleAddInStartup(true); });
                com::InOperation(kSwitchingStartup, [&] { driver_.ToggleAddInStartup(false); });
                return RunTask(run);
            },
            account);
    }
    run.Tell(result, FailureText(result, account));
    if (result == kRunCancelled) command.cancel = VARIANT_TRUE;
    return com::FirstFailure({result, com::Attempt([&] { return ReportRunResult(run, result); })});
}

HRESULT CKVTaskAddIn::RunTask(TaskRun& run) {
    const std::wstring script = BeginRun(run);

    HRESULT stopped = S_OK;
    HRESULT not_fetched = S_OK;
    com::FailureAccount account;
    const HRESULT raised = com::Attempt(
        [&] {
            com::InOperation(kReadingTaskValues, [&] { macro_builder_.Prepare(run.vault, run.instance, script); });
            WaitWhileSuspended(run);
            com::InOperation(kListingFiles,
                             [&] { files_.BuildFileList(run.vault, run.instance, run.items, run.sources, true); });
            run.has_all_sources = true;
            for (const auto& source : run.sources) {
                LogFailure(run, source->not_fetched, base::Format(kNotFetchedText, source->path));
                not_fetched = com::FirstFailure({not_fetched, source->not_fetched});
            }
            // A selection that named only folders that the vault does not hold has failed, not found nothing to do.
            for (const std::wstring& folder : files_.MissingFolders()) {
                LogFailure(run, kArxFolderNotFound, base::Format(kMissingFolderText, folder));
                not_fetched = com::FirstFailure({not_fetched, kArxFolderNotFound});
            }
            const bool has_nothing = run.sources.empty() && SUCCEEDED(not_fetched);
            if (has_nothing) run.failure_text = Translate(kNoFileSelected);
            stopped = has_nothing ? kRunCancelled : run.sources.empty() ? S_OK : RunMacros(run);
        },
        account);
    run.Tell(raised, FailureText(raised, account));
    if (stopped == kRunCancelled) return stopped;

    // What was written so far is kept, also on the roads that stop early: the files that it replaces may be gone from
    // the vault already.
    if (raised == kRunCancelled) run.command.cancel = VARIANT_TRUE;
    HRESULT failure = FAILED(raised) ? raised : stopped;
    // The files that were left out fail the run, unless something else did, which then tells why and names them too:
    // without a log, nothing else would.
    if (raised == S_OK && stopped == S_OK && FAILED(not_fetched)) {
        failure = not_fetched;
        run.failure_text = NotFetchedText(run.sources, files_.MissingFolders());
        run.is_failure_logged = true;
    } else if (FAILED(failure) && FAILED(not_fetched)) {
        run.failure_text = run.Reason(failure) + L' ' + NotFetchedText(run.sources, files_.MissingFolders());
    }
    const HRESULT result = com::FirstFailure({failure, EndRun(run, failure)});
    return SUCCEEDED(result) && raised == kRunCancelled ? kRunCancelled : result;
}

std::wstring CKVTaskAddIn::BeginRun(TaskRun& run) {
    const bool replace_outputs = GetTaskBool(&run.instance, vars::kReplaceOutput).value_or(false);
    com::Check(files_.Init(com::As<IArxVaultEx>(&run.vault).Get(), task_type_, replace_outputs), kOpeningVault);

    const auto script = GetTaskText(&run.instance, vars::kScript);
    if (!script) {
        run.failure_text = kNoMacro;
        com::Throw(E_UNEXPECTED);
    }

    const int year = GetTaskInt(&run.instance, vars::kKorvaneVersion).value_or(Installation::kAnyYear);
    driver_.BeginTask(files_, task_type_, &run.instance, year);
    return *script;
}

HRESULT CKVTaskAddIn::RunMacros(TaskRun& run) {
    com::InOperation(kOpeningLog, [&] { OpenLog(run); });
    // What a run that died left half done is finished before this one sets anything aside of its own.
    run.left_over = files_.FinishLeftOverSteps(macro_builder_);
    // A value that no constant of the script can hold fails the task before the application is started.
    if (macro_builder_.HoldsFileValuesInConstants()) {
        for (const auto& source : run.sources) {
            macro_builder_.SetFile(VaultRoot::AsTheVaultGave(source->path), source->configuration, source->document_id,
                                   source->folder_id, source->EffectiveVersion());
            static_cast<void>(com::InOperation(kWritingMacro, [&] { return macro_builder_.Build(L""); }));
        }
    }

    HRESULT started = driver_.Start();
    if (FAILED(started)) started = driver_.Restart(started);
    if (FAILED(started)) return started;

    // Adding the outputs is a step of its own.
    run.steps = static_cast<long>(run.sources.size()) + (task_type_ == TaskType::Print ? 0 : 1);
    const std::wstring build = com::InOperation(kAskingVersion, [&] { return driver_.GetBuildString(); });

    long step = 0;
    for (size_t index = 0; index < run.sources.size(); ++index) {
        const auto& source = run.sources[index];
        WaitWhileSuspended(run);
        if (FAILED(source->not_fetched)) continue;
        if (task_type_ == TaskType::Convert) {
            if (const auto obstacle = CheckFormat(run, files_, *source)) return GiveUp(run, *obstacle);
        }

        const com::Bstr path(source->path);
        com::Check(step == 0 ? run.instance.BeginProgress(run.steps, 0, path) : run.instance.SetProgress(step, path),
                   kReportingProgress);
        ++step;

        macro_builder_.SetFile(VaultRoot::AsTheVaultGave(source->path), source->configuration, source->document_id,
                               source->folder_id, source->EffectiveVersion());
        files_.SetCurrentSource(source);
        // A try after the application failed prints only what had not gone out yet. A macro that the builder
        // refuses is not the application's failure, and says why itself.
        com::FailureAccount refusal;
        bool is_retry = false;
        const auto macro = [&] {
            // Nothing of the file has gone out before its first try, and looking would walk every record of the run
            // for each file.
            std::vector<std::wstring> printed;
            if (std::exchange(is_retry, true)) {
                for (const auto& print : TaskFileList::PrintsOf(*source, files_.Records())) {
                    if (!print.label.empty()) printed.push_back(print.label);
                }
            }
            macro_builder_.SetPrintedSoFar(printed);
            std::wstring text;
            com::Check(com::Attempt(
                [&] { text = com::InOperation(kWritingMacro, [&] { return macro_builder_.Build(build); }); }, refusal));
            return text;
        };
        if (const HRESULT ran = com::Attempt([&] { driver_.RunMacroText(macro); }); FAILED(ran)) {
            const std::wstring reason = refusal.description.empty() ? driver_.GetLastErrorText() : refusal.description;
            run.failure_text = MacroFailureText(reason, run.sources, index);
            com::Throw(ran);
        }
        // After the last file that the application opens it is closed, and a fresh one would be started only for
        // that: the files after it that were left out are not opened.
        const auto is_opened = [](const auto& later) { return SUCCEEDED(later->not_fetched); };
        if (std::none_of(run.sources.begin() + static_cast<std::ptrdiff_t>(index) + 1, run.sources.end(), is_opened)) {
            continue;
        }
        if (const HRESULT recycled = com::Attempt([&] { driver_.RecycleIfNeeded(); }); FAILED(recycled)) {
            const std::wstring reason = driver_.GetLastErrorText();
            run.failure_text = reason.empty() ? FailureText(recycled, {kRecycling, {}}) : reason;
            com::Throw(recycled);
        }
    }
    return S_OK;
}

HRESULT CKVTaskAddIn::GiveUp(TaskRun& run, const FormatObstacle& obstacle) {
    run.failure_text = obstacle.status_text;
    com::Attempt([&] {
        if (!obstacle.status_text.empty()) run.SetStatus(TaskFailed, obstacle.code, obstacle.status_text);
        if (!obstacle.log_entry.empty()) run.is_failure_logged = macro_builder_.AppendLog(obstacle.log_entry);
    });
    return obstacle.code;
}

// Each step is taken whatever became of those before it. The log comes last, so that it tells of them all.
HRESULT CKVTaskAddIn::EndRun(TaskRun& run, HRESULT failure) {
    const bool is_convert = task_type_ == TaskType::Convert;
    const bool is_print = task_type_ == TaskType::Print;
    const auto write_list = [&](const SourceRecords* selection) {
        return files_.WriteListVariable(run.instance, task_type_, selection);
    };
    const auto set_progress = [&](long step, const std::wstring& text) {
        return com::Attempt([&] { return run.instance.SetProgress(step, com::Bstr(text)); });
    };

    const HRESULT closed = CloseApplication(run, failure);
    if (run.steps > 1 && !is_print) set_progress(run.steps - 1, Translate(kAddingFiles));
    const HRESULT added = files_.AddOutputsToVault(run.vault, run.instance, macro_builder_);
    const HRESULT outputs_listed = is_convert ? write_list(nullptr) : S_OK;
    // A run that ends before it knows its files leaves the launch's list of them as it is.
    const HRESULT sources_listed = run.has_all_sources && (is_convert || is_print) ? write_list(&run.sources) : S_OK;
    const HRESULT finished = set_progress(run.steps, L"");

    if (FAILED(failure) && !run.is_failure_logged) LogFailure(run, failure, run.Reason(failure));
    if (is_print) LogRepeatedPrints(run);
    const std::wstring close_text = driver_.GetLastErrorText();
    LogFailure(run, closed, close_text.empty() ? FailureText(closed, {kClosing, {}}) : close_text);
    const HRESULT events = driver_.EventFailure();
    // Each output that was not added has an entry of its own.
    for (const auto& [result, operation] : {std::pair{events, kFollowingSaves},
                                            {outputs_listed, kListingOutputs},
                                            {sources_listed, kListingSources},
                                            {finished, kReportingProgress}}) {
        LogFailure(run, result, FailureText(result, {operation, {}}));
    }
    run.log_checked_in = files_.AddAndCheckInFile(run.log_path);

    // The failure that is reported is the first of these, and so is its text.
    for (const auto& [result, operation] : {std::pair{run.left_over, kFinishingLeftOvers},
                                            {closed, kClosing},
                                            {events, kFollowingSaves},
                                            {added, kAddingOutputs},
                                            {outputs_listed, kListingOutputs},
                                            {run.log_checked_in, kCheckingInLog},
                                            {sources_listed, kListingSources},
                                            {finished, kReportingProgress}}) {
        run.Tell(result, FailureText(result, {operation, {}}));
    }
    return com::FirstFailure(
        {run.left_over, closed, events, added, outputs_listed, run.log_checked_in, sources_listed, finished});
}

HRESULT CKVTaskAddIn::CloseApplication(TaskRun& run, HRESULT failure) noexcept {
    return com::Attempt([&] {
        // Closing an application that has crashed makes the driver forget why the run failed.
        if (FAILED(failure) && run.failure_text.empty()) run.failure_text = driver_.GetLastErrorText();
        const HRESULT closed = driver_.Close(S_OK);
        if (FAILED(closed) && run.failure_text.empty()) run.failure_text = driver_.GetLastErrorText();
        return closed;
    });
}

// A log in the vault is checked out before the first line, of the macros or of the run, is written into it.
void CKVTaskAddIn::OpenLog(TaskRun& run) {
    if (run.is_log_open) return;
    run.is_log_open = true;
    run.log_path = macro_builder_.GetLogPath();
    files_.LockExistingVaultFile(run.log_path);
}

// A macro tried again may print again what went out before it failed.
void CKVTaskAddIn::LogRepeatedPrints(TaskRun& run) noexcept {
    com::Attempt([&] {
        for (const std::wstring& line : files_.RepeatedPrints(run.sources)) {
            OpenLog(run);
            macro_builder_.AppendLog(line);
        }
    });
}

void CKVTaskAddIn::LogFailure(TaskRun& run, HRESULT failure, const std::wstring& text) noexcept {
    if (SUCCEEDED(failure)) return;
    com::Attempt([&] {
        OpenLog(run);
        macro_builder_.LogError(failure, text.empty() ? ErrorText(failure) : text);
    });
}
