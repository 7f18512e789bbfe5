// Tessel.dll, the vault client's control library. It is loaded at the first call, which throws when it is missing.
#pragma once

#include <windows.h>

#include <string>

#include "platform/com/error.h"

class TokenEdit;

class TokenEditCallback {
public:
    // Follows every change of the text, by the user or by SetText. It is never entered twice: a change that it makes
    // itself is reported after it has returned. What it throws is dropped.
    virtual void OnTokenEditChanged(TokenEdit& control) = 0;

    // What the library calls. It is compiled into the caller's module, so that no exception has to cross over.
    virtual void DeliverTokenEditChange(TokenEdit& control) noexcept {
        com::Attempt([&] { OnTokenEditChanged(control); });
    }

protected:
    ~TokenEditCallback() = default;
};

// A rich edit control that marks the placeholders in its text and offers a menu of them.
class TokenEdit {
public:
    explicit TokenEdit(int reserved = 0);
    TokenEdit(const TokenEdit&) = delete;
    TokenEdit& operator=(const TokenEdit&) = delete;
    ~TokenEdit();

    // Takes over a dialog's control at the first data exchange; later ones change nothing.
    void BindControl(const auto& exchange, int id) { Attach(exchange.Control(id)); }
    void Attach(HWND control);
    HWND Handle() const;

    // The menu path names the sub-menus and then the entry itself, with backslashes between them. Without a path the
    // entry is in the top menu.
    void AddPattern(const wchar_t* pattern, bool is_variable, const wchar_t* menu_text, const wchar_t* description,
                    const wchar_t* menu_path);
    void SetCallback(TokenEditCallback* callback);

    // The text outlives the window.
    void SetText(const wchar_t* text);
    void SetText(const std::wstring& text) { SetText(text.c_str()); }
    std::wstring GetText() const { return CurrentText(); }

    // Opens the menu beside a button of the same dialog. The chosen pattern replaces the selection.
    void ShowMenu(int button_id, HMENU reserved = nullptr);

private:
    const wchar_t* CurrentText() const;

    class Editor;
    Editor* const editor_;  // The library's own.
};

// The uses of an image, which are also the size classes of the state icons.
inline constexpr int kListImage = 3;
inline constexpr int kLargeImage = 4;

// Sizes at the screen's DPI.
class CDPIHelper {
public:
    // The shared instance. References to it stay good after deleteInstance, which only has the screen measured anew.
    static CDPIHelper& get();
    // Like any call this throws when the library is missing, so a destructor makes it inside com::Attempt.
    static void deleteInstance();

    CDPIHelper(const CDPIHelper&) = default;
    CDPIHelper& operator=(const CDPIHelper&) = default;

    int scaleX(int pixels) const;
    // `size` is the edge at 96 DPI; 0 stands for the one that is usual for the use.
    SIZE getDesiredBitmapImageSize(int image_use, int size = 0) const;
    int getDesiredBitmapImageSz(int image_use) const;
    // For LOGFONT::lfHeight.
    int getORVXLogFontHeight(int points) const;

    int getDPI_OS() const { return system_dpi_; }
    int getSystemDPI() const { return system_dpi_; }
    int getToolbarButtonSizeKV() const { return toolbar_button_size_; }
    int getToolbarButtonSizeExp() const { return explorer_button_size_; }

private:
    CDPIHelper() = default;
    void Measure();

    int dpi_x_ = 0;
    int dpi_y_ = 0;
    int system_dpi_ = 0;
    int reserved_[4] = {};
    int toolbar_button_size_ = 0;
    int explorer_button_size_ = 0;
};

static_assert(sizeof(CDPIHelper) == 9 * sizeof(INT32));
