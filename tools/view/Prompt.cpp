/*
 * Turns key codes into characters and collects them in one line of text, under limits that depend
 * on the kind of prompt open. Opening clears the text but closing does not.
 */
#include "tools/view/Prompt.h"

#include "platform/Win32.h"
#include "tools/view/Marks.h"

#include <cstring>

namespace {

constexpr int kVkSemicolon = 0xBA;  // VK_OEM_1: ":" with Shift
constexpr int kVkMinus = 0xBD;      // VK_OEM_MINUS
constexpr int kVkPeriod = 0xBE;     // VK_OEM_PERIOD
constexpr std::size_t kLongestGoTo = 12;

}  // namespace

// The key codes of the main digits and the letters equal their ASCII capitals, so they need no
// table.
char typedCharacter(int key, bool shift) {
    if (key >= '0' && key <= '9') return static_cast<char>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + key - VK_NUMPAD0);
    if (key >= 'A' && key <= 'Z') return static_cast<char>(shift ? key : key - 'A' + 'a');
    switch (key) {
    case VK_SPACE:
        return ' ';
    case kVkMinus:
        return shift ? '_' : '-';
    case kVkPeriod:
    case VK_DECIMAL:
        return '.';
    case kVkSemicolon:
        return ':';
    default:
        return 0;
    }
}

void Prompt::open(Kind kind) {
    kind_ = kind;
    text_.clear();
}

Prompt::Result Prompt::key(int virtualKey, bool shift) {
    if (virtualKey == VK_ESCAPE) {
        close();
        return Result::cancelled;
    }
    // Enter leaves the prompt open with its kind and text intact.
    if (virtualKey == VK_RETURN) return Result::entered;
    if (virtualKey == VK_BACK) {
        if (!text_.empty()) text_.pop_back();
        return Result::typing;
    }
    const char c = typedCharacter(virtualKey, shift);
    const bool goTo = kind_ == Kind::goTo;
    // Zero is ruled out first because strchr would match it against the string's own terminator.
    const bool takes = c != 0 && (goTo ? std::strchr("0123456789:.", c) != nullptr : true);
    if (takes && text_.size() < (goTo ? kLongestGoTo : kMaxMarkerName)) text_ += c;
    return Result::typing;
}

std::string Prompt::line() const {
    const char* question = kind_ == Kind::goTo ? "go to (mm:ss.mmm, ms, order:row): " : "marker name: ";
    return question + text_ + "_";
}
