#pragma once

#include <string>

#include "engine/macro_builder.h"

// Writes failures to the task's error log, and keeps the first that could not be written: with no entry to tell of
// it, only the run's result can.
class FailureLog {
public:
    explicit FailureLog(MacroBuilder& builder) : builder_(builder) {}

    void Report(HRESULT failure, const std::wstring& text) {
        bool written = false;
        com::Attempt([&] { written = builder_.LogError(failure, text); });
        if (!written && SUCCEEDED(unlogged_)) unlogged_ = failure;
    }

    // Runs a step and reports the failure that it throws or returns. True when there is none.
    template <class Step>
    bool Try(const std::wstring& text, Step&& step) {
        const HRESULT result = com::Attempt(step);
        if (FAILED(result)) Report(result, text);
        return SUCCEEDED(result);
    }

    HRESULT Unlogged() const { return unlogged_; }

private:
    MacroBuilder& builder_;
    HRESULT unlogged_ = S_OK;
};
