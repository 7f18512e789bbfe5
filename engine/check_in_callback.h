/*
 * Progress calls succeed without doing anything, and a prompt gets a fixed answer chosen by its
 * kind alone.
 */
#pragma once

#include "common/api/arx.h"
#include "common/ref_obj.h"

// Answers the vault during a check-in, where nobody is there to ask.
class CheckInCallback final : public ComRefObj<IArxUnlockOpCallback> {
public:
    STDMETHODIMP OnProgressBegin(long) noexcept override { return S_OK; }
    STDMETHODIMP OnProgress(long) noexcept override { return S_OK; }
    STDMETHODIMP OnProgressText(BSTR) noexcept override { return S_OK; }
    STDMETHODIMP OnProgressEnd() noexcept override { return S_OK; }

    // Kinds 3 and 5 get 0 and any other kind gets -1, so kind 4 gives -1. The remaining arguments
    // do not affect the choice.
    STDMETHODIMP AnswerPrompt(long kind, long, long, BSTR, long, long* answer) noexcept override {
        if (!answer) return E_POINTER;
        *answer = kind == kDeclinedPrompts[0] || kind == kDeclinedPrompts[1] ? 0 : -1;
        return S_OK;
    }

private:
    static constexpr long kDeclinedPrompts[] = {3, 5};
};
