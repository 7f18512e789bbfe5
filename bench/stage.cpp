/*
 * Builds the scenarios that measurements play and names the folders they play in. ConvertScenario
 * parses one fixed task and fills it with parts; AddDrawings then extends what is selected by that
 * time, so it has to come after. Both add files through AddSelected, which keeps the selection and
 * the vault's files in step.
 */
#include "bench/stage.h"

#include <stdexcept>

#include "platform/base/file.h"
#include "platform/base/path.h"

namespace bench {
namespace {

constexpr int kPartsInAFolder = 100;

constexpr char kConvertTask[] = R"json({
  "printers": ["Office"],
  "task": {
    "type": "convert",
    "variables": {
      "FileFormat": "Adobe PDF (*.pdf)",
      "OutputPath": "<VaultPath>\\PDF\\<Filename>_<Configuration>",
      "OutputConfs": 2, "FileConfs": 4,
      "RefToSource": true,
      "ErrorLogPath": "\\Logs"
    }
  }
})json";

void AddSelected(sandbox::Scenario& scenario, sandbox::FileState file) {
    // The path and version are read here, before the next line moves the file away.
    scenario.selection.push_back({file.path, L"", file.version});
    scenario.files.push_back({std::move(file), sandbox::DocumentContent{}});
}

}  // namespace

sandbox::Scenario ConvertScenario(int parts) {
    sandbox::Scenario scenario = sandbox::ParseScenario(kConvertTask);
    for (int part = 0; part < parts; ++part) {
        // The division is whole: parts 0 to 99 go to Project 0, and part 250 to Project 2.
        AddSelected(scenario, {.path = base::Format(L"Project %d\\Part %d.kvpprt", part / kPartsInAFolder, part),
                               .configurations = {kArxAllConfigurations, L"Default"}});
    }
    return scenario;
}

void AddDrawings(sandbox::Scenario& scenario) {
    // Walks a copy, because AddSelected appends to the selection, which could invalidate the
    // loop's iterators.
    for (const sandbox::Selected& model : std::vector(scenario.selection)) {
        AddSelected(scenario,
                    {.path = base::JoinPath(base::ParentFolder(model.path), base::Stem(model.path) + L".kvpdrw"),
                     .configurations = {kArxAllConfigurations, L"Sheet1"},
                     .references = {{model.path}}});
    }
}

ScratchFolder::ScratchFolder() {
    static int folders = 0;
    // The process id separates concurrent processes, the counter the folders within one.
    path_ = base::Format(L"%sbench%u-%d", base::TempFolder(), GetCurrentProcessId(), ++folders);
}

ScratchFolder::~ScratchFolder() {
    base::RemoveFolder(path_);
}

std::wstring ScratchFolder::PathOf(const wchar_t* name) const {
    return base::JoinPath(path_, name);
}

void Expect(bool condition, const char* complaint) {
    if (!condition) throw std::runtime_error(complaint);
}

}  // namespace bench
