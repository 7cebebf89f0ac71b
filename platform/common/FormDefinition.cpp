#include "FormDefinition.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <charconv>
#include <sstream>
#include <stdexcept>

namespace {

using boost::property_tree::ptree;

[[noreturn]] void Unreadable(const std::string& why)
{
    throw std::runtime_error("cannot be read: " + why);
}

std::string Attribute(const ptree& element, const char* name)
{
    return element.get<std::string>(std::string("<xmlattr>.") + name, "");
}

int Number(const ptree& element, const std::string& what)
{
    const std::string text = element.get_value<std::string>();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        Unreadable(what + " is not a whole number: '" + text + "'");
    return value;
}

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
Properties ReadProperties(const ptree& widget, const std::string& widget_name)
{
    Properties properties;
    for (const auto& [tag, child] : widget) {
        if (tag != "property")
            continue;
        const std::string name = Attribute(child, "name");
        const std::string what = "the " + name + " of " + widget_name;
        const auto text = [&] { return child.get<std::string>("string", ""); };
        const auto number = [&] {
            const auto value = child.get_child_optional("number");
            if (!value)
                Unreadable(what + " is not a number");
            return Number(*value, what);
        };
        if (name == "geometry") {
            const auto rect = child.get_child_optional("rect");
            if (!rect)
                Unreadable(what + " holds no <rect>");
            Properties::Rectangle r;
            const std::pair<const char*, int*> parts[] = {
                {"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}};
            for (const auto& [part, value] : parts) {
                const auto element = rect->get_child_optional(part);
                if (!element)
                    Unreadable(what + " has no " + part);
                *value = Number(*element, "the " + std::string(part) + " of " + widget_name);
            }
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
            if (const auto family = child.get_optional<std::string>("font.family"))
                properties.font_family = *family;
        } else if (name == "Font.Height") {
            properties.font_height = number();
        } else if (name == "PixelsPerInch") {
            properties.pixels_per_inch = number();
        }
    }
    return properties;
}

} // namespace

FormDefinition ReadFormDefinition(std::string_view text)
{
    ptree document;
    try {
        std::istringstream stream{std::string(text)};
        boost::property_tree::read_xml(stream, document,
                                       boost::property_tree::xml_parser::no_comments);
    } catch (const boost::property_tree::xml_parser_error& error) {
        Unreadable(error.message() + " at line " + std::to_string(error.line()));
    }
    const auto ui = document.get_child_optional("ui");
    if (!ui)
        Unreadable("it has no <ui> element");
    const auto form = ui->get_child_optional("widget");
    if (!form)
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

    for (const auto& [tag, child] : *form) {
        if (tag != "widget")
            continue;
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
        definition.controls.push_back(std::move(control));
    }
    if (const auto stops = ui->get_child_optional("tabstops"))
        for (const auto& [tag, child] : *stops)
            if (tag == "tabstop")
                definition.tab_order.push_back(child.get_value<std::string>());
    return definition;
}
