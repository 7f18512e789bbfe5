// The run command: from the task's settings, through a macro for each file, to the check-in.
#include "addin/add_in.h"
#include "addin/format_check.h"
#include "addin/task_run.h"
#include "common/error_text.h"
#include "platform/base/scope_exit.h"
#include "platform/base/text.h"

namespace {

constexpr TextId kAddingFiles{164, L"Adding files to vault..."};
constexpr TextId kNoFileSelected{143, L"No file selected."};

// Entries of the error log, for failures that have no text of their own.
constexpr wchar_t kOutputListNotWritten[] = L"Writing the list of output files.";
constexpr wchar_t kSelectionListNotWritten[] = L"Writing the list of selected files.";
constexpr wchar_t kProgressNotReported[] = L"Reporting the task's progress.";
constexpr wchar_t kEventsMissed[] = L"Following the application's saves.";

constexpr wchar_t kFailedFileText[] = L"%s File: '%s'.";
constexpr wchar_t kNotFetchedText[] = L"The vault gave no copy of the file, which was left out: '%s'.";
constexpr wchar_t kNotFetchedFileText[] = L"%s File left out: '%s'.";
constexpr wchar_t kMoreNotFetchedText[] = L"%d more files were left out.";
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

// Names the sources that the vault gave no copy of; empty when there are none.
std::wstring NotFetchedText(const SourceRecords& sources) {
    std::vector<std::wstring> named;
    size_t count = 0;
    for (const auto& source : sources) {
        if (SUCCEEDED(source->not_fetched) || ++count > kUntriedFilesNamed) continue;
        named.push_back(base::Format(kNotFetchedFileText, ErrorText(source->not_fetched), source->path));
    }
    if (count > kUntriedFilesNamed) {
        named.push_back(base::Format(kMoreNotFetchedText, static_cast<int>(count - kUntriedFilesNamed)));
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
    HRESULT result = com::Attempt([&] { GetTaskType(*instance); });
    if (SUCCEEDED(result)) {
        std::wstring description;
        result = com::Attempt(
            [&] {
                const base::ScopeExit restore_startup([&] { driver_.ToggleAddInStartup(true); });
                driver_.ToggleAddInStartup(false);
                return RunTask(run);
            },
            description);
        if (run.failure_text.empty()) run.failure_text = description;
    }
    if (result == kRunCancelled) command.cancel = VARIANT_TRUE;
    return com::FirstFailure({result, com::Attempt([&] { return ReportRunResult(run, result); })});
}

HRESULT CKVTaskAddIn::RunTask(TaskRun& run) {
    const std::wstring script = BeginRun(run);

    HRESULT stopped = S_OK;
    HRESULT not_fetched = S_OK;
    std::wstring description;
    const HRESULT raised = com::Attempt(
        [&] {
            macro_builder_.Prepare(run.vault, run.instance, script);
            WaitWhileSuspended(run);
            files_.BuildFileList(run.vault, run.instance, run.items, run.sources, true);
            run.has_all_sources = true;
            for (const auto& source : run.sources) {
                LogFailure(run, source->not_fetched, base::Format(kNotFetchedText, source->path));
                not_fetched = com::FirstFailure({not_fetched, source->not_fetched});
            }
            if (run.sources.empty()) run.failure_text = Translate(kNoFileSelected);
            stopped = run.sources.empty() ? kRunCancelled : RunMacros(run);
        },
        description);
    if (FAILED(raised) && run.failure_text.empty()) run.failure_text = description;
    if (stopped == kRunCancelled) return stopped;

    // What was written so far is kept, also on the roads that stop early: the files that it replaces may be gone from
    // the vault already.
    if (raised == kRunCancelled) run.command.cancel = VARIANT_TRUE;
    HRESULT failure = FAILED(raised) ? raised : stopped;
    // The files that were left out fail the run, unless something else did, which then tells why.
    if (raised == S_OK && stopped == S_OK && FAILED(not_fetched)) {
        failure = not_fetched;
        run.failure_text = NotFetchedText(run.sources);
        run.is_failure_logged = true;
    }
    const HRESULT result = com::FirstFailure({failure, EndRun(run, failure)});
    return SUCCEEDED(result) && raised == kRunCancelled ? kRunCancelled : result;
}

std::wstring CKVTaskAddIn::BeginRun(TaskRun& run) {
    const bool replace_outputs = GetTaskBool(&run.instance, vars::kReplaceOutput).value_or(false);
    com::Check(files_.Init(com::As<IArxVaultEx>(&run.vault).Get(), task_type_, replace_outputs));

    const auto script = GetTaskText(&run.instance, vars::kScript);
    if (!script) {
        run.failure_text = Translate(kNoFileSelected);
        com::Throw(E_UNEXPECTED);
    }

    const int year = GetTaskInt(&run.instance, vars::kKorvaneVersion).value_or(Installation::kAnyYear);
    driver_.BeginTask(files_, task_type_, &run.instance, year);
    return *script;
}

HRESULT CKVTaskAddIn::RunMacros(TaskRun& run) {
    OpenLog(run);
    // What a run that died left half done is finished before this one sets anything aside of its own.
    run.left_over = files_.FinishLeftOverSteps(macro_builder_);
    if (macro_builder_.HoldsFileValuesInConstants()) {
        for (const auto& source : run.sources) {
            macro_builder_.SetFile(source->path, source->configuration, source->document_id, source->folder_id,
                                   source->EffectiveVersion());
            static_cast<void>(macro_builder_.Build(L""));
        }
    }

    HRESULT started = driver_.Start();
    if (FAILED(started)) started = driver_.Restart(started);
    if (FAILED(started)) return started;

    // Adding the outputs is a step of its own.
    run.steps = static_cast<long>(run.sources.size()) + (task_type_ == TaskType::Print ? 0 : 1);
    const std::wstring build = driver_.GetBuildString();

    long step = 0;
    for (const auto& source : run.sources) {
        WaitWhileSuspended(run);
        if (FAILED(source->not_fetched)) continue;
        if (task_type_ == TaskType::Convert) {
            if (const auto obstacle = CheckFormat(run, files_, *source)) return GiveUp(run, *obstacle);
        }

        const com::Bstr path(source->path);
        com::Check(step == 0 ? run.instance.BeginProgress(run.steps, 0, path) : run.instance.SetProgress(step, path));
        ++step;

        macro_builder_.SetFile(source->path, source->configuration, source->document_id, source->folder_id,
                               source->EffectiveVersion());
        files_.SetCurrentSource(source);
        // A try after the application failed prints only what had not gone out yet. A macro that the builder
        // refuses is not the application's failure, and says why itself.
        std::wstring refusal;
        const auto macro = [&] {
            std::vector<std::wstring> printed;
            for (const auto& print : TaskFileList::PrintsOf(*source, files_.Records())) {
                if (!print.label.empty()) printed.push_back(print.label);
            }
            macro_builder_.SetPrintedSoFar(printed);
            std::wstring text;
            com::Check(com::Attempt([&] { text = macro_builder_.Build(build); }, refusal));
            return text;
        };
        if (const HRESULT ran = com::Attempt([&] { driver_.RunMacroText(macro); }); FAILED(ran)) {
            const std::wstring reason = refusal.empty() ? driver_.GetLastErrorText() : refusal;
            run.failure_text = MacroFailureText(reason, run.sources, static_cast<size_t>(step - 1));
            com::Throw(ran);
        }
        // After the last file the application is closed, and a fresh one would be started only for that.
        if (static_cast<size_t>(step) < run.sources.size()) driver_.RecycleIfNeeded();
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
    LogFailure(run, closed, driver_.GetLastErrorText());
    LogFailure(run, driver_.EventFailure(), kEventsMissed);
    LogFailure(run, outputs_listed, kOutputListNotWritten);
    LogFailure(run, sources_listed, kSelectionListNotWritten);
    LogFailure(run, finished, kProgressNotReported);
    run.log_checked_in = files_.AddAndCheckInFile(run.log_path);

    return com::FirstFailure({run.left_over, closed, driver_.EventFailure(), added, outputs_listed, run.log_checked_in,
                              sources_listed, finished});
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
