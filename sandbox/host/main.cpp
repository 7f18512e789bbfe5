// TaskHost SCENARIO OUTPUT_FOLDER [--ui]: the program behind ./run.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "platform/base/file.h"
#include "platform/base/path.h"
#include "platform/base/scope_exit.h"
#include "sandbox/host/installation.h"
#include "sandbox/host/output_folder.h"
#include "sandbox/host/report.h"

namespace sandbox {
namespace {

// Differs from EXIT_FAILURE, so that a caller can tell a wrong scenario or command line from a run
// that failed.
constexpr int kExitBadInput = 2;

// Flushes each line, since output to a pipe would otherwise be held back until the buffer fills.
void Say(std::wstring_view line) {
    std::printf("%s\n", base::Narrow(line, CP_UTF8).c_str());
    std::fflush(stdout);
}

void SayProgress(const Progress& progress, const Vault& vault) {
    // A path inside the vault is shortened to its part below the root. Other text is shown as it
    // is.
    const bool is_path = base::IsInFolder(progress.text, vault.Root());
    const std::wstring text = is_path ? vault.RelativePath(progress.text) : progress.text;
    // With an empty text, "[3/7] " loses its trailing space.
    Say(base::TrimRight(base::Format(L"[%d/%d] %s", progress.step, progress.steps, text)));
}

Scenario LoadScenario(const std::wstring& path) {
    try {
        const std::optional<std::string> text = base::ReadBytes(path);
        if (!text) throw BadInput("cannot be read");
        return ParseScenario(*text);
    } catch (const BadInput& error) {
        // Puts the file's name in front of any complaint, as in "a.json: cannot be read".
        throw BadInput(base::Narrow(base::FileName(path), CP_UTF8) + ": " + error.what());
    }
}

constexpr wchar_t kRunOnceSwitch[] = L"--run-once";

int Main(const std::vector<std::wstring>& arguments) {
    // Must be tested first: a normal run may also have two arguments, and the switch would pass
    // for a scenario's path.
    if (arguments.size() == 2 && arguments[0] == kRunOnceSwitch) {
        com::Check(OleInitialize(nullptr));
        return RunOnce(arguments[1]);
    }
    const bool attended = arguments.size() == 3 && arguments[2] == L"--ui";
    if (arguments.size() != 2 && !attended) throw BadInput("usage: TaskHost SCENARIO OUTPUT_FOLDER [--ui]");
    // Read before the output folder is touched, so a bad scenario leaves the results of the last
    // run in place.
    Scenario scenario = LoadScenario(arguments[0]);
    const OutputFolder output(arguments[1]);
    for (const std::string& key : scenario.unknown_keys) Say(L"Ignoring the unknown key " + base::Widen(key, CP_UTF8));

    // COM must be running on this thread before the play can create the add-in.
    com::Check(OleInitialize(nullptr));
    Install();
    // The process id keeps runs at the same time out of each other's journal.
    const std::wstring journal = base::Format(L"%sjournal%u", base::TempFolder(), GetCurrentProcessId());
    // Declared before the play, so it runs after the play has been destroyed, and also when
    // something throws.
    const base::ScopeExit remove_journal([&] { base::RemoveFolder(journal); });
    Play play(std::move(scenario), output.VaultRoot(), journal);
    play.instance.on_progress = [&](const Progress& progress) { SayProgress(progress, play.vault); };
    play.Perform({.attended = attended});

    output.WriteMacros(play.application.Journal().macros);
    // Replaces the placeholder report that the output folder wrote at the start.
    output.WriteReport(Report(play));
    Say(Summary(play));
    // A run that worked but left its task in another state still counts as a failure.
    return play.instance.state == TaskDone ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace sandbox

// Ends with 0 for a finished task, 2 for bad input and EXIT_FAILURE for the rest. Binary mode
// keeps "\n" from becoming "\r\n".
int wmain(int count, wchar_t** arguments) {
    // The lines go to a Linux terminal.
    for (FILE* stream : {stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
    try {
        return sandbox::Main({arguments + 1, arguments + count});
    } catch (const sandbox::BadInput& error) {
        std::fprintf(stderr, "run: %s\n", error.what());
        return sandbox::kExitBadInput;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "run: the sandbox failed: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
