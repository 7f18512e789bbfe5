#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/event_leftovers.h"
#include "cad/installation.h"
#include "cad/output_options.h"
#include "cad/process.h"
#include "cad/restart_rules.h"
#include "cad/startup_entries.h"
#include "cad/ticks.h"
#include "cad/watchdog.h"
#include "common/api/korvapp.h"
#include "platform/com/event_sink.h"

class MacroFile;

class CKVDocument;
class TaskFileList;

// Drives the KORVANE application during a run: at most one process at a time, and only one that it started itself.
// Everything happens on the run's thread, where the application's events arrive while a call to it is under way.
class KVManager final : private com::EventSink {
public:
    explicit KVManager(DriverTicks ticks = {});

    // Does not close the application.
    ~KVManager() override;

    // `version_year` may be Installation::kAnyYear. A failure to read the task's options is thrown.
    void BeginTask(TaskFileList& files, TaskType task_type, IUnknown* task, int version_year);

    // Switches off what loads with the application, or puts it back.
    void ToggleAddInStartup(bool restore);

    // After a failure the process may be running: Restart and Close end it.
    HRESULT Start();
    HRESULT Restart(HRESULT reason);

    // The application is asked to exit unless `reason` is a failure. Fails only when the process does not end.
    HRESULT Close(HRESULT reason);

    // These throw their failures.
    std::wstring GetBuildString();
    void RunMacroText(std::wstring_view text);
    // The text is made anew for each try, so that a macro tried again can be told what the one before it did.
    void RunMacroText(const std::function<std::wstring()>& text);
    void RecycleIfNeeded();

    // For the user; empty when there is none.
    std::wstring GetLastErrorText() const;

    // The task's first failure inside an event handler, or S_OK. The application is not told of it and goes on, so
    // the file list may lack an output that was written.
    HRESULT EventFailure() const { return event_failure_; }

private:
    friend class CKVDocument;

    struct MacroOutcome {
        HRESULT result = E_UNEXPECTED;
        long error = 0;
        VARIANT_BOOL ran = VARIANT_FALSE;
        std::wstring account;  // What the application told of the failure, such as the line to blame.
    };

    void Launch();
    com::Ptr<IUnknown> WaitForRunningObject() const;
    void SetUpApplication();
    void Hide();
    void CheckWithText(HRESULT result, const TextId& text);

    MacroOutcome RunWithRetries(std::optional<MacroFile>& file, const std::function<std::wstring()>& text);
    MacroOutcome RunOnce(const std::wstring& path);

    void AskToExit();
    void ReleaseDocuments();

    void OnEvent(const com::Event& event) override;
    void AttachOpenedDocument();
    bool AttachListedLast();
    bool AttachListedFirst();
    void AttachAllListed();
    bool AttachUntilKnown(com::Ptr<IKorvappDocument> document, std::list<CKVDocument*>::iterator place);
    std::pair<CKVDocument*, bool> SinkOf(const com::Ptr<IKorvappDocument>& document);
    com::Ptr<IKorvappDocument> FirstDocument();
    com::Ptr<IKorvappDocument> NextDocument(IKorvappDocument& document);
    void DetachDocument(CKVDocument& sink);
    void NoteEventResult(HRESULT result);

    const DriverTicks ticks_;
    StartupEntries startup_entries_;

    // The task
    TaskFileList* files_ = nullptr;
    TaskType task_type_ = TaskType::Unknown;
    OutputOptions options_;
    Installation installation_;
    std::wstring last_error_text_;
    HRESULT event_failure_ = S_OK;

    // Restarts
    int restarts_ = 0;
    bool force_regression_ = false;
    ProcessWear wear_;

    // The running application
    ApplicationProcess process_;
    Watchdog watchdog_;
    com::Ptr<IKorvappApplication> application_;
    Revision revision_;
    com::Ptr<ITypeLib> type_library_;
    bool regression_mode_ = false;
    std::map<IUnknown*, std::unique_ptr<CKVDocument>> documents_;
    std::list<CKVDocument*> listing_;  // The same, in the order in which the application lists them.
    EventLeftovers leftovers_;
};
