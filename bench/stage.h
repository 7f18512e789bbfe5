// What the measurements share: a vault of many files, in a folder that goes away again.
#pragma once

#include <string>

#include "sandbox/host/play.h"

namespace bench {

// A task that converts to PDF, with that many parts of one configuration, all selected.
sandbox::Scenario ConvertScenario(int parts);

// Adds a drawing of each file, and selects it too.
void AddDrawings(sandbox::Scenario& scenario);

class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    std::wstring PathOf(const wchar_t* name) const;

private:
    std::wstring path_;
};

struct Stage {
    explicit Stage(sandbox::Scenario scenario)
        : play(std::move(scenario), folder.PathOf(L"vault"), folder.PathOf(L"journal")) {}

    ScratchFolder folder;
    sandbox::Play play;
};

void Expect(bool condition, const char* complaint);

}  // namespace bench
