// Writes the page with the form already in it: the elements that the page's
// script takes over for the form definition, as HTML, so that the browser
// paints the form before the module has arrived; the program takes them over
// when it starts.
// Usage (under Node.js): form_markup <definition.ui> <page template> <page>
// The template's line "<!-- the form -->" is replaced by the form, and its
// "<title>Marrow</title>" by the form's caption and the program's name.
// With --geometry <definition.ui> <file.json> it writes the rectangles of the
// form's client area and of its controls instead, in CSS pixels as the page
// lays them out, for the browser tests. With --compiled <definition.ui>
// <file> it writes the form that the site's module reads in its place
// (CompiledForm.h): a definition this reader refuses fails the
// build, with the reader's message.
#include "CompiledForm.h"
#include "FormDefinition.h"
#include "Scaling.h"
#include "WindowMarkup.h"

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

using web::ButtonMarkup;
using web::Escaped;
using web::MemoMarkup;
using web::WindowMarkup;

namespace {

constexpr int css_resolution = 96; // CSS pixels to the inch
constexpr std::string_view marker = "<!-- the form -->";
constexpr std::string_view title_marker = "<title>Marrow</title>";

std::string Read(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Number(double value)
{
    std::ostringstream text;
    text << std::setprecision(17) << value;
    return text.str();
}

struct Rectangle
{
    int left, top, width, height;
};

// As the program sets them: the definition's pixels in CSS pixels.
Rectangle CssRectangle(const ControlDefinition& control, int resolution)
{
    const auto px = [resolution](int value) { return Scaled(value, css_resolution, resolution); };
    return {px(control.left), px(control.top), px(control.width), px(control.height)};
}

std::string Box(const ControlDefinition& control, int resolution)
{
    const Rectangle box = CssRectangle(control, resolution);
    const auto px = [](int value) { return std::to_string(value) + "px"; };
    return "left: " + px(box.left) + "; top: " + px(box.top) + "; width: " + px(box.width) +
           "; height: " + px(box.height);
}

// The form as the page's script takes it over and as the program then sets
// it up (names, bounds, texts, font, colour), in the markup's one shape
// (WindowMarkup.h). Each element that the program takes over carries
// data-marrow-early: "form", or the control's place in the order of creation.
std::string Markup(const FormDefinition& form)
{
    const int ppi = form.pixels_per_inch;
    const auto px = [ppi](int value) {
        return std::to_string(Scaled(value, css_resolution, ppi)) + "px";
    };
    // The client area's width is what the style scales the window by to fit a
    // narrow screen.
    std::string frame_style = "left: " + px(form.left) + "; top: " + px(form.top) +
                              "; --marrow-client-width: " + px(form.client_width);
    if (form.font_name || form.font_height) {
        std::string family = form.font_name.value_or("");
        std::erase_if(family, [](char c) { return c == '"' || c == '\\'; });
        frame_style += "; font-family: " +
                       (family.empty() ? std::string() : "&quot;" + Escaped(family) + "&quot;, ") +
                       "var(--marrow-fallback-fonts)";
    }
    // A negative height is CSS's font size; a positive one (the whole cell)
    // needs the font's own proportions, which only the page knows.
    if (form.font_height && *form.font_height < 0)
        frame_style +=
            "; font-size: " + Number(-*form.font_height * 1.0 * css_resolution / ppi) + "px";
    std::string controls;
    int created = 0;
    for (const ControlDefinition& control : form.controls) {
        std::string style = Box(control, ppi);
        // A memo's own colour, as backend::SetColor(TMemo&) sets it.
        if (control.color)
            style += std::string("; background-color: ") +
                     (*control.color == "clBtnFace" ? "ButtonFace" : "Field");
        const std::string common = "data-marrow-early=\"" + std::to_string(created++) + "\" id=\"" +
                                   Escaped(control.name) + "\" style=\"" + style + "\"";
        const std::string text = Escaped(control.text.value_or(""));
        if (control.class_name == "TMemo")
            controls += MemoMarkup(common + " aria-label=\"" + Escaped(control.name) + "\"", text);
        else if (control.class_name == "TButton")
            controls += ButtonMarkup(common, text);
        else
            throw std::runtime_error("control " + control.name + " is of the unknown class " +
                                     control.class_name);
    }
    const std::string frame = "data-marrow-early=\"form\" "
                              "aria-labelledby=\"marrow-caption-early\" style=\"" +
                              frame_style + "\"";
    const std::string client =
        "id=\"" + Escaped(form.name) + "\" style=\"width: " + px(form.client_width) +
        "; height: " + px(form.client_height) +
        "; background-color: " + (form.color == "clBtnFace" ? "ButtonFace" : "Canvas") + "\"";
    return WindowMarkup(frame, "id=\"marrow-caption-early\"", Escaped(form.caption.value_or("")),
                        client, controls);
}

std::string JsonString(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// {"<name>": {"x": .., "y": .., "width": .., "height": ..}, ...}: the form's
// client area (at 0, 0: what the controls' places are measured from) under
// the form's name, then each control's rectangle.
std::string Geometry(const FormDefinition& form)
{
    const int ppi = form.pixels_per_inch;
    std::ostringstream out;
    const auto entry = [&out](std::string_view name, const Rectangle& box, bool last) {
        out << "  " << JsonString(name) << ": {\"x\": " << box.left << ", \"y\": " << box.top
            << ", \"width\": " << box.width << ", \"height\": " << box.height << "}"
            << (last ? "\n" : ",\n");
    };
    out << "{\n";
    entry(form.name,
          {0, 0, Scaled(form.client_width, css_resolution, ppi),
           Scaled(form.client_height, css_resolution, ppi)},
          form.controls.empty());
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        entry(form.controls[i].name, CssRectangle(form.controls[i], ppi),
              i + 1 == form.controls.size());
    out << "}\n";
    return out.str();
}

// Written whole under another name, then renamed into place, as every file
// of the site is (place.mjs): a server sending the site while it is rebuilt
// sends the old page or the new one. The page's compressed copies are the
// old page's until the site's last step makes them anew: they go first.
void Write(const std::string& path, const std::string& text)
{
    // A hidden name, which the site's service worker never takes in.
    const auto slash = path.find_last_of('/') + 1;
    const std::string part = path.substr(0, slash) + "." + path.substr(slash) + ".part";
    {
        std::ofstream out(part, std::ios::binary);
        if (!(out << text) || !out.flush())
            throw std::runtime_error("cannot write " + part);
    }
    for (const char* suffix : {".br", ".gz"})
        std::remove((path + suffix).c_str());
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string_view option = argc == 4 ? argv[1] : "";
    if (argc != 4) {
        std::fputs("usage: form_markup <definition.ui> <page template> <page>\n"
                   "       form_markup --geometry <definition.ui> <geometry.json>\n"
                   "       form_markup --compiled <definition.ui> <compiled form>\n",
                   stderr);
        return 2;
    }
    try {
        if (option == "--geometry") {
            Write(argv[3], Geometry(ReadFormDefinition(Read(argv[2]))));
            return 0;
        }
        if (option == "--compiled") {
            const std::string source = Read(argv[2]);
            if (IsCompiledFormDefinition(source))
                throw std::runtime_error(std::string(argv[2]) + " is compiled already");
            Write(argv[3], CompileFormDefinition(ReadFormDefinition(source)));
            return 0;
        }
        std::string page = Read(argv[2]);
        const auto at = page.find(marker);
        if (at == std::string::npos)
            throw std::runtime_error(std::string(argv[2]) + " has no line " + std::string(marker));
        const FormDefinition form = ReadFormDefinition(Read(argv[1]));
        page.replace(at, marker.size(), Markup(form));
        // The page's title as the program sets it: the form's caption first,
        // then what it is (marrow.js).
        const auto title = page.find(title_marker);
        if (title == std::string::npos)
            throw std::runtime_error(std::string(argv[2]) + " has no " + std::string(title_marker));
        if (form.caption && !form.caption->empty())
            page.replace(title, title_marker.size(),
                         "<title>" + Escaped(*form.caption) + " \u2013 Marrow</title>");
        Write(argv[3], page);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "form_markup: %s\n", error.what());
        return 1;
    }
}
