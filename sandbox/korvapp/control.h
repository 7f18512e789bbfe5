// How the host and the tests install the application, tell it how to behave, and learn what it was asked to do.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace sandbox {

// Documents

struct SheetContent {
    std::wstring name = L"Sheet1";
    long size_code = 6;  // As IKorvappSheet::GetSizeCode.
    double width = 0.297;
    double height = 0.210;
};

// The sheet of the size "A" to "E", "A0" to "A4" or "Custom". Throws E_INVALIDARG for any other.
SheetContent SheetOfSize(std::wstring name, const std::wstring& size, bool upright = false);

// What a document's file holds; its type follows from its extension. The first configuration or sheet is the active
// one. A file that holds anything else opens with the defaults.
struct DocumentContent {
    std::vector<std::wstring> configurations{L"Default"};
    std::vector<SheetContent> sheets{SheetContent{}};
    std::vector<std::wstring> flat_patterns;
    std::vector<std::wstring> components;          // Paths.
    std::vector<std::wstring> virtual_components;  // File names, such as "Shim.kvpprt".
    std::vector<std::wstring> named_views;
    bool future_version = false;
    bool damaged = false;  // It won't open.
};

std::string DocumentBytes(const DocumentContent& content);

// Behaviour

enum class Mishap {
    Fail,       // The call returns `result`. A save reports `error` and `warning` instead, and writes nothing.
    Decline,    // The call succeeds and does nothing: a macro did not run, ExitApp leaves the process running.
    Crash,      // The process ends at once.
    Hang,       // Until the process is terminated. At the start, the application never registers.
    Dialog,     // A message box titled `title`; the call goes on when it is answered.
    Scheduler,  // The same with the Task Scheduler's title.
    Grow,       // By 300 MiB.
};

struct ApplicationFault {
    // "start"; "macro"; "save", which includes exports and publishing; "print"; "Advise" of the application's events;
    // or the bare name of an operation that the add-in calls, such as "SetVisible".
    std::wstring at;
    int call = 0;  // From 1, counted across restarts; 0 is every call.
    Mishap mishap = Mishap::Fail;
    HRESULT result = E_FAIL;
    long error = 0;  // A macro's error code, a save's error bits or a publication's outcome; 0 is the usual one.
    long warning = 0;
    std::wstring title = L"Korvane";
};

// Where the application lists a document that it opens among those that are open already.
enum class ListingPlace { Last, First, Middle };

struct ApplicationBehaviour {
    int save_ms = 0;
    ListingPlace new_documents = ListingPlace::Last;
    // What the running application tells, and the version of its type library. The program's file version stays 28.0.
    int major_revision = 28;
    int minor_revision = 0;
    bool labels_follow_names = false;  // Setting 347.
    std::vector<ApplicationFault> faults;
};

// Journal

// The values of KorvappPreference by name, as "True", "False", a number or a text.
using Preferences = std::map<std::wstring, std::wstring>;

struct StartEntry {
    std::wstring command_line;
    DWORD process_id = 0;
    ULONGLONG creation_time = 0;
    Preferences preferences;
};

// The state at the end of a macro. One that crashed, hung or was refused has no end.
struct MacroEndEntry {
    std::wstring failure;  // "Line 3: reason"; empty when it ran through.
    Preferences preferences;
    std::vector<std::wstring> open_documents;
    long long statements = 0;  // That ran.
};

// One file that was written.
struct SaveEntry {
    std::wstring source;
    std::wstring path;
    std::wstring label;  // The active configuration or the current sheet.
    Preferences preferences;
    long flags = 0;
    std::vector<std::wstring> sheets;         // A PDF's.
    std::vector<std::wstring> flat_patterns;  // A sheet-metal export's, with the entities.
    long entities = 0;
    std::wstring theme;  // A publication's, with its views.
    std::vector<long> standard_views;
    std::vector<std::wstring> named_views;
};

struct PrintEntry {
    std::wstring path;
    std::wstring label;
    std::wstring printer;
    long copies = 0;
    std::vector<std::wstring> sheets;
    long paper = 0;
    long orientation = 0;
    bool fit_to_paper = true;
    double percent = 100;
    std::vector<double> margins;       // Top, bottom, left and right in metres; none for the printer's own.
    std::vector<std::wstring> header;  // Left, centre and right; none when it was not set.
    std::vector<std::wstring> footer;
};

// How long one process worked for its callers: from its creation until it could be attached, inside their calls (less
// the time that its events spent with their sinks), and from the request to exit until its end. A process that was
// ended from outside has none.
struct WorkEntry {
    double start_seconds = 0;
    double call_seconds = 0;
    double exit_seconds = 0;
    double sink_seconds = 0;  // Not its own: the time that the calls waited for its events' sinks.
    // The objects that the add-in gave back for good, the connection points that it gave its last reference back to,
    // and the sinks that it unadvised, while an event of this process waited for it.
    int let_go_inside_events = 0;
    // The calls between it and the other processes, as COM's channel carried them: those that it received and those
    // that it made (to its events' sinks), by the name of the interface; and the add-in's calls by operation, those
    // outside macros and those that its events' sinks made.
    std::map<std::string, int> calls_received;
    std::map<std::string, int> calls_made;
    std::map<std::string, int> operations_received;

    double Seconds() const { return start_seconds + call_seconds + exit_seconds; }
};

struct ApplicationJournal {
    std::vector<StartEntry> starts;
    // The add-in's calls outside macros, and every SetLabel, such as "SetToggle(290, True)" and "ExitApp()".
    std::vector<std::wstring> calls;
    std::vector<std::string> macros;  // Each file as it was received.
    std::vector<MacroEndEntry> macro_ends;
    std::vector<SaveEntry> saves;
    std::vector<PrintEntry> prints;
    std::vector<WorkEntry> work;
};

// While it lives, every application that this process starts has the behaviour and keeps its journal in the folder.
// Without one the application behaves well and keeps no journal.
class ApplicationControl {
public:
    // The folder is made, and must not hold an earlier journal.
    explicit ApplicationControl(std::wstring folder, const ApplicationBehaviour& behaviour = {});
    ApplicationControl(const ApplicationControl&) = delete;
    ApplicationControl& operator=(const ApplicationControl&) = delete;
    // Terminates those of the applications that still run.
    ~ApplicationControl();

    ApplicationJournal Journal() const;

    // How many of the applications still run.
    int Running() const;
    // Terminates those that still run, such as the application of a host that was ended.
    void EndRunning() const;

private:
    std::wstring folder_;
    std::wstring revision_key_;
};

// Installation

// The folder of KORVAPP.EXE.
std::wstring ApplicationFolder();

// Registers KORVANE 2020 as its installer would. Failures are thrown.
void InstallApplication();

}  // namespace sandbox
