#pragma once

#include <string>
#include <vector>

namespace sandbox {

// Printers that the spooler lists for as long as this lives. Nothing can be printed on them.
class Printers {
public:
    explicit Printers(const std::vector<std::wstring>& names);
    Printers(const Printers&) = delete;
    Printers& operator=(const Printers&) = delete;
    ~Printers();

private:
    std::vector<std::wstring> keys_;
};

}  // namespace sandbox
