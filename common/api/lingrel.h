// Lingrel.dll, the vault client's string manager. It is loaded at the first call, which throws when it is missing.
#pragma once

#include <windows.h>

extern "C" {

// The localised text of a numbered string, or the default. A null file is the one that was pushed last.
const wchar_t* TranslateString(int id, const wchar_t* section, const wchar_t* string_file, const wchar_t* default_text);

void PushStringFile(const wchar_t* string_file);
void PopStringFile();
}

// A control keeps its distance to the edges that are named, and stretches between two opposite ones.
enum AnchorBits : unsigned {
    kAnchorLeft = 1,
    kAnchorTop = 2,
    kAnchorRight = 4,
    kAnchorBottom = 8,
    kAnchorAll = kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom,
    kAnchorGroup = 16,         // The id is the number of a group, and each of its controls is anchored.
    kAnchorProportional = 32,  // The left and right sides keep their share of the width.
};

// The mix-in base of every dialog: localised texts, groups of controls, anchors and tool tips. An id that the dialog
// lacks is passed over, as is every call before Init.
class LocaleWnd {
public:
    LocaleWnd();
    LocaleWnd(const LocaleWnd&) = delete;
    LocaleWnd& operator=(const LocaleWnd&) = delete;

    virtual ~LocaleWnd();
    // The text of a control's tool tip; empty when it has none.
    virtual const wchar_t* GetHelpString(int id);
    // In a dialog's members this hides the Windows function, which is then spelt ::MessageBoxW.
    virtual int MessageBox(const wchar_t* text, const wchar_t* caption, UINT type);
    virtual bool PermitToolTip(int id);
    // Forgets the window with its groups, anchors and tool tips.
    virtual void Deinitialize();

    // Starts afresh on a window, and gives it and its controls the texts of a section of the current string file. The
    // section may be null.
    void Init(HWND dialog, const wchar_t* section, bool is_set_up_dialog, const wchar_t* = L"", const wchar_t* = L"",
              const wchar_t* = L"");
    bool IsInitialized() const;

    // A control may be in several groups.
    void AddControl(int group, int id);
    void AddControl(int group, HWND control);
    void ShowGroup(int group, bool show);
    void EnableGroup(int group, bool enable);
    // A negative distance is to the left, or up.
    void MoveGroup(int group, int dx, int dy);

    void ShowControl(int id, bool show);
    void EnableControl(int id, bool enable);
    // In the dialog's client coordinates.
    RECT GetControlRect(int id) const;

    // The distances are those at the time of the call. The id -1 stands for every control that has no id.
    void AnchorControl(int id, unsigned bits);
    // Anchors to the edges of `parent`, which if it is anchored itself must have been anchored first.
    void AnchorControl(HWND control, unsigned bits, HWND parent);
    void UpdateAnchoredControls();

    void AddToolTip(int id, const wchar_t* text);
    // Without an owner, the help belongs to the dialog.
    void ShowHelp(HWND owner, const wchar_t* topic, const wchar_t* string_file, int reserved);

private:
    struct State;
    State* const locale_state_;  // The library's own.
};
