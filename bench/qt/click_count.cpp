// Instructions of one Button_1_2 click until its lines are painted, for one
// subject at one memo size; meant to run under callgrind:
//
//   valgrind --tool=callgrind --collect-atstart=no click_count <subject> <lines> [clicks]
//
// Only the clicks themselves are collected, after warm-up clicks; trimming the
// memo back between clicks is not. Subjects: marrow, layer, joined, edit_block,
// hidden_scroll, plain_click.
#include "click_subjects.h"
#include "tests/guarded_main.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

namespace {

int Run(int argc, char* argv[])
{
    bench::Subject subject{};
    if (argc < 3 || !bench::Parse(argv[1], subject)) {
        std::fprintf(
            stderr,
            "usage: %s marrow|layer|joined|edit_block|hidden_scroll|plain_click <lines> [clicks]\n",
            argv[0]);
        return 2;
    }
    const int lines = std::atoi(argv[2]);
    const int clicks = argc > 3 ? std::atoi(argv[3]) : 1;
    if (lines < 1 || clicks < 1) {
        std::fprintf(stderr, "lines and clicks must be positive\n");
        return 2;
    }
    bench::OffscreenUnlessChosen();
    QApplication toolkit(argc, argv);
    bench::Stage stage;
    stage.Fill(lines);
    QPlainTextEdit* memo = stage.Memo(subject);
    for (int i = 0; i < 3; ++i) {
        if (!stage.CheckedClick(subject)) {
            std::fprintf(stderr, "%s did not paint the click's lines\n", argv[1]);
            return 1;
        }
        bench::TrimTo(memo, lines);
    }
    for (int i = 0; i < clicks; ++i) {
        CALLGRIND_TOGGLE_COLLECT;
        const bool painted = stage.Click(subject);
        CALLGRIND_TOGGLE_COLLECT;
        if (!painted) {
            std::fprintf(stderr, "the memo never painted\n");
            return 1;
        }
        bench::TrimTo(memo, lines);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("click_count", [&] { return Run(argc, argv); });
}
