// A line typed on the viewer's overlay: the go-to's time or place, or the
// name of a marker. Keys come as the window's virtual-key codes; while a
// prompt is open it takes every key. Pure.
#pragma once

#include <cstddef>
#include <string>

class Prompt {
public:
    enum class Kind { none, goTo, markerName };
    enum class Result { typing, entered, cancelled };

    void open(Kind kind);
    void close() { kind_ = Kind::none; }
    bool isOpen() const { return kind_ != Kind::none; }
    Kind kind() const { return kind_; }

    // One key: a character the prompt takes (digits, ':' and '.' for the
    // go-to; letters, digits, space, '-', '_', '.' and ':' for a name),
    // Backspace, Enter (entered) or Escape (cancelled; the prompt closes).
    // Other keys are ignored.
    Result key(int virtualKey, bool shift);
    const std::string& text() const { return text_; }
    // What the overlay shows: the question, the text and a cursor.
    std::string line() const;

private:
    Kind kind_ = Kind::none;
    std::string text_;
};

// The character a key types with or without Shift, 0 for none: digits on
// the main keys and the keypad, letters, space, '-' ('_' with Shift), '.',
// ':' (on the ';' key, with Shift or not).
char typedCharacter(int virtualKey, bool shift);
