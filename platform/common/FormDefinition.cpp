#include "FormDefinition.h"

#include <boost/property_tree/detail/rapidxml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// The XML parser that Boost.PropertyTree reads with, used directly: it parses
// the text in place, without building a property tree of copied strings.
namespace xml = boost::property_tree::detail::rapidxml;
using Node = xml::xml_node<char>;

[[noreturn]] void Unreadable(const std::string& why)
{
    throw std::runtime_error("cannot be read: " + why);
}

// The line, counted from 1, of the byte at `at`: where a refusal points.
std::string LineAt(std::string_view text, std::size_t at)
{
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size()));
    return "line " + std::to_string(1 + std::count(text.begin(), end, '\n'));
}

// The length of the well-formed UTF-8 sequence that text starts with, 0 where
// there is none. The ranges are Unicode's table of well-formed sequences: a
// second byte narrower after E0 and F0 (no overlong forms), ED (no
// surrogates) and F4 (nothing past U+10FFFF); C0, C1 and F5 to FF lead none.
std::size_t SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100U;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i, low = 0x80, high = 0xBF)
        if (byte(i) < low || byte(i) > high)
            return 0;
    return length;
}

// The definition's text is UTF-8, as its declaration says: a stray byte would
// reach a caption as a replacement character.
void RequireUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text.substr(at));
        if (length == 0) {
            char byte[5];
            std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(text[at]));
            Unreadable("invalid UTF-8 (byte " + std::string(byte) + ") at " + LineAt(text, at));
        }
        at += length;
    }
}

// A missing attribute and an empty one give the same empty string, with no error here. A control
// without a class is refused only later, by Build, as being of an unknown class.
std::string Attribute(const Node& element, const char* name)
{
    const auto* attribute = element.first_attribute(name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size())
                                : std::string();
}

// Copied by size into a string of its own, because the parser's value points into the buffer that
// it parsed.
std::string Value(const Node& element)
{
    return std::string(element.value(), element.value_size());
}

// The elements called name directly inside parent, in document order.
template <class Visit> void ForEachChild(const Node& parent, const char* name, Visit visit)
{
    for (const Node* child = parent.first_node(name); child != nullptr;
         child = child->next_sibling(name))
        if (child->type() == xml::node_element)
            visit(*child);
}

// The whole text must be the number. from_chars takes a leading minus but no plus sign or space,
// and stops at the first character that does not fit: "-12" gives -12, while "12px" stops after 2
// characters of 4 and is refused, as are an empty text and a value too large for int.
int Number(const Node& element, const std::string& what)
{
    const std::string text = Value(element);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        Unreadable(what + " is not a whole number: '" + text + "'");
    return value;
}

// An unset member means that the widget does not mention the property, which is not the same as an
// empty text or a zero: Build leaves unset properties of the form alone.
struct Properties
{
    struct Rectangle
    {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Rectangle> geometry;
    std::optional<std::string> window_title, text, plain_text, on_click, color, font_family;
    std::optional<int> font_height, pixels_per_inch;
};

// The <property> children of a <widget>, those this layer knows; the rest
// keep their class defaults.
Properties ReadProperties(const Node& widget, const std::string& widget_name)
{
    // Filled in document order, so if a property occurs twice, the later one stands.
    Properties properties;
    ForEachChild(widget, "property", [&](const Node& child) {
        const std::string name = Attribute(child, "name");
        const std::string what = "the " + name + " of " + widget_name;
        // A property without a string element still counts as given, with empty text. A missing
        // number element, by contrast, is an error, as no number could stand in for it.
        const auto text = [&] {
            const Node* string = child.first_node("string");
            return string != nullptr ? Value(*string) : std::string();
        };
        const auto number = [&] {
            const Node* value = child.first_node("number");
            if (value == nullptr)
                Unreadable(what + " is not a number");
            return Number(*value, what);
        };
        if (name == "geometry") {
            const Node* rect = child.first_node("rect");
            if (rect == nullptr)
                Unreadable(what + " holds no <rect>");
            Properties::Rectangle r;
            const std::pair<const char*, int*> parts[] = {
                {"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}};
            // All four parts are required. Each is written through its pointer into r, which
            // reaches properties only after the sizes have been checked too.
            for (const auto& [part, value] : parts) {
                const Node* element = rect->first_node(part);
                if (element == nullptr)
                    Unreadable(what + " has no " + part);
                *value = Number(*element, "the " + std::string(part) + " of " + widget_name);
            }
            // A place may lie left of or above its parent; a size cannot be
            // less than nothing.
            const std::pair<const char*, int> sizes[] = {{"width", r.width}, {"height", r.height}};
            for (const auto& [part, size] : sizes)
                if (size < 0)
                    Unreadable("the " + std::string(part) + " of " + widget_name +
                               " is negative: " + std::to_string(size));
            properties.geometry = r;
        } else if (name == "windowTitle") {
            properties.window_title = text();
        } else if (name == "text") {
            properties.text = text();
        } else if (name == "plainText") {
            properties.plain_text = text();
        } else if (name == "OnClick") {
            properties.on_click = text();
        } else if (name == "Color") {
            properties.color = text();
        } else if (name == "font") {
            const Node* font = child.first_node("font");
            const Node* family = font != nullptr ? font->first_node("family") : nullptr;
            // A font without a family leaves font_family unset. The height is not looked for here;
            // it has a property of its own, Font.Height.
            if (family != nullptr)
                properties.font_family = Value(*family);
        } else if (name == "Font.Height") {
            properties.font_height = number();
        } else if (name == "PixelsPerInch") {
            properties.pixels_per_inch = number();
        }
    });
    return properties;
}

} // namespace

FormDefinition ReadFormDefinition(std::string_view text)
{
    RequireUtf8(text);
    // Parsed in place: a copy of the text, ended by a NUL as the parser wants.
    std::string buffer(text);
    const auto document = std::make_unique<xml::xml_document<char>>();
    try {
        // A closing tag must name the element it closes: <width>1</widtx> is
        // a typing error, not a width.
        document->parse<xml::parse_validate_closing_tags>(buffer.data());
    } catch (const xml::parse_error& error) {
        const char* where = error.where<char>();
        Unreadable(
            std::string(error.what()) + " at " +
            LineAt(buffer, where != nullptr ? static_cast<std::size_t>(where - buffer.data()) : 0));
    }
    const Node* ui = document->first_node("ui");
    if (ui == nullptr)
        Unreadable("it has no <ui> element");
    const Node* form = ui->first_node("widget");
    if (form == nullptr)
        Unreadable("its <ui> element has no <widget>");

    FormDefinition definition;
    definition.class_name = Attribute(*form, "class");
    definition.name = Attribute(*form, "name");
    const Properties properties = ReadProperties(*form, definition.name);
    if (properties.geometry) {
        definition.left = properties.geometry->x;
        definition.top = properties.geometry->y;
        definition.client_width = properties.geometry->width;
        definition.client_height = properties.geometry->height;
    }
    definition.caption = properties.window_title;
    definition.font_name = properties.font_family;
    definition.font_height = properties.font_height;
    definition.pixels_per_inch = properties.pixels_per_inch.value_or(96);
    if (definition.pixels_per_inch <= 0)
        Unreadable("the PixelsPerInch of " + definition.name + " is not positive");
    definition.color = properties.color;

    ForEachChild(*form, "widget", [&](const Node& child) {
        ControlDefinition control;
        control.class_name = Attribute(child, "class");
        control.name = Attribute(child, "name");
        const Properties own = ReadProperties(child, control.name);
        if (own.geometry) {
            control.left = own.geometry->x;
            control.top = own.geometry->y;
            control.width = own.geometry->width;
            control.height = own.geometry->height;
        }
        control.text = own.plain_text ? own.plain_text : own.text;
        control.on_click = own.on_click;
        control.color = own.color;
        definition.controls.push_back(std::move(control));
    });
    if (const Node* stops = ui->first_node("tabstops"))
        ForEachChild(*stops, "tabstop",
                     [&](const Node& stop) { definition.tab_order.push_back(Value(stop)); });
    return definition;
}
