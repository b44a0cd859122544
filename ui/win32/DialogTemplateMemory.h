#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class Dialog;

// A dialog's template in the memory layout the Win32 dialog manager reads
// (DLGTEMPLATE and its DLGITEMTEMPLATEs), so that Windows itself lays the
// controls out in dialog units of the template's font and gives the dialog
// its keyboard handling. Controls carry the models' current texts, so a
// dialog initialised on its models opens as they are.
class DialogTemplateMemory {
public:
    // animationClass: the window class that plays an animation control.
    DialogTemplateMemory(const Dialog& dialog, const wchar_t* animationClass);
    const void* Data() const { return words_.data(); }

private:
    void Add(std::uint32_t value);
    void AddWord(std::uint16_t value) { words_.push_back(value); }
    void AddText(const std::wstring& text);
    void AlignToDword();

    std::vector<std::uint16_t> words_;
};

}  // namespace ui
