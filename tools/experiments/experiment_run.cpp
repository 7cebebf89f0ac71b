// One click of a button in a fresh Form1 on the null backend, as an
// experiment's patched lesson runs it: prints each line that the click
// appended to Memo1, with the site that appended it, one a line
// ("<file>:<line>\t<text>"), then the results of the comparisons probe
// (comparisons_probe.h) as "= <expression>\t<value>".
//
//   experiment_run <button>
#include "comparisons_probe.h"

#include <NullToolkit.h>

#include "shell/MarrowU.h"

#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Appended
{
    std::string text;
    std::string file;
    int line;
};

// Keeps each line the click appends, then hands it to the memo unchanged.
class AppendRecorder final : public TStrings
{
public:
    explicit AppendRecorder(TStrings& memo) : memo_(memo) {}

    std::vector<Appended> lines;

protected:
    int AddLine(const AnsiString& S, const char* File, int Line) override
    {
        lines.push_back({S.c_str(), File, Line});
        return memo_.Add(S, File, Line);
    }

private:
    TStrings& memo_;
};

std::vector<Appended> Click(TButton* TForm1::*button)
{
    Application->CreateForm(&Form1);
    Form1->Show();
    TStrings* const memo = Form1->Memo1->Lines;
    AppendRecorder appends(*memo);
    Form1->Memo1->Lines = &appends;
    null::Click(*NullWidget(*(Form1->*button)));
    null::ProcessEvents();
    Form1->Memo1->Lines = memo;
    Application->DestroyComponents();
    Form1 = nullptr;
    null::ProcessEvents();
    return appends.lines;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::map<std::string, TButton * TForm1::*> buttons{{"Button_1_1", &TForm1::Button_1_1},
                                                             {"Button_1_2", &TForm1::Button_1_2},
                                                             {"Button_1_3", &TForm1::Button_1_3},
                                                             {"Button_1_4", &TForm1::Button_1_4}};
    const auto button = argc == 2 ? buttons.find(argv[1]) : buttons.end();
    if (button == buttons.end()) {
        std::cerr << "usage: experiment_run Button_1_1|Button_1_2|Button_1_3|Button_1_4\n";
        return 2;
    }
    try {
        for (const Appended& line : Click(button->second))
            std::cout << line.file << ':' << line.line << '\t' << line.text << '\n';
        if (button->first == "Button_1_4")
            for (const ComparisonResult& result : CompareFractions())
                std::cout << "= " << result.expression << '\t' << (result.value ? "true" : "false")
                          << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "experiment_run: " << error.what() << '\n';
        return 1;
    }
}
