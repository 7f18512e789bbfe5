// The calls that cross between this process and the others, counted as COM's channel carries them.
#pragma once

#include <map>
#include <string>

#include "platform/com/ptr.h"

namespace sandbox {

class Crossings {
public:
    // Counts from now on, in every apartment of the process. Failures are thrown.
    Crossings();
    Crossings(const Crossings&) = delete;
    Crossings& operator=(const Crossings&) = delete;
    ~Crossings();

    // By the name under which the interface is registered, or its identifier.
    std::map<std::string, int> Received() const;  // The calls that others made here.
    std::map<std::string, int> Made() const;      // The calls made from here to others, such as events to sinks.

private:
    class Hook;
    com::Ptr<Hook> hook_;
};

}  // namespace sandbox
