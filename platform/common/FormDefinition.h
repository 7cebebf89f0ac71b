#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A form definition as the designer writes it (a Qt Designer .ui file), read
// once without any toolkit, so that every backend builds the same form.

struct ControlDefinition
{
    std::string class_name;
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;
    std::optional<std::string> text;     // a button's caption, a memo's text
    std::optional<std::string> on_click; // the name of the handler
    std::optional<std::string> color;    // the name of a system colour
};

struct FormDefinition
{
    std::string class_name;
    std::string name;
    int left = 0, top = 0, client_width = 0, client_height = 0;
    std::optional<std::string> caption;
    std::optional<std::string> font_name;
    std::optional<int> font_height;
    int pixels_per_inch = 96;
    std::optional<std::string> color;
    std::vector<ControlDefinition> controls; // in creation order
    std::vector<std::string> tab_order;      // control names; empty: creation order
};

// Reads the text of a definition. Throws std::runtime_error with a message
// that says what is wrong, and where, if it is not a definition.
FormDefinition ReadFormDefinition(std::string_view text);
