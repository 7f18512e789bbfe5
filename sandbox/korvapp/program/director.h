#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sandbox/korvapp/control.h"

namespace sandbox {

// The application's side of ApplicationControl: it brings on the faults and keeps the journal.
class Director {
public:
    Director();

    const ApplicationBehaviour& Behaviour() const { return behaviour_; }

    // Counts a call of the point and plays its faults. Returns the one that fails or declines the call, if any.
    const ApplicationFault* Pass(const std::wstring& point);

    void RecordStart(const Preferences& preferences) const;
    void RecordCall(const std::wstring& call) const;
    void RecordMacro(std::string_view bytes) const;
    void Record(const MacroEndEntry& entry) const;
    void Record(const SaveEntry& entry) const;
    void Record(const PrintEntry& entry) const;
    void Record(const WorkEntry& entry) const;

private:
    // The number of this call among those of all processes so far.
    int Count(const std::wstring& name) const;
    void Play(const ApplicationFault& fault);

    std::wstring folder_;
    ApplicationBehaviour behaviour_;
    std::vector<std::string> ballast_;
};

DocumentContent ParseDocument(const std::string& bytes);

// The application has no geometry: what it writes is a description of what it was asked for.
std::string PlaceholderBytes(const SaveEntry& entry);

}  // namespace sandbox
