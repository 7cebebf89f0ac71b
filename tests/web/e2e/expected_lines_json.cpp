// Prints the table of expected lines as JSON, for the browser tests written
// in JavaScript: one table for every backend's tests.
#include "expected_lines.h"

#include <cstdio>
#include <string>

namespace {

void Print(const char* name, const std::vector<std::string>& lines, bool last)
{
    std::printf("  \"%s\": [", name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string quoted;
        for (const char c : lines[i]) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        std::printf("%s\"%s\"", i == 0 ? "" : ", ", quoted.c_str());
    }
    std::printf("]%s\n", last ? "" : ",");
}

} // namespace

int main()
{
    std::printf("{\n");
    Print("Button_1_1", expected::button_1_1, false);
    Print("Button_1_2", expected::button_1_2, false);
    Print("Button_1_3", expected::button_1_3, false);
    Print("Button_1_4", expected::button_1_4, true);
    std::printf("}\n");
}
