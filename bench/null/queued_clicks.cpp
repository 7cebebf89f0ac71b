// One run for sites_bench on the null backend (bench/queued_clicks.h): the
// clicks posted to the toolkit's queue, then the queue drained.
#include "bench/queued_clicks.h"
#include "tests/guarded_main.h"

#include <NullToolkit.h>

#include <algorithm>
#include <string>

namespace {

int Run(int argc, char* argv[])
{
    Application->CreateForm(&Form1);
    Form1->Show();
    null::ProcessEvents();
    null::Widget* button = NullWidget(*Form1->Button_1_2);
    const null::Widget* memo = NullWidget(*Form1->Memo1);
    return bench::QueuedClicks(
        argc, argv,
        [button](int clicks, int) {
            for (int i = 0; i < clicks; ++i)
                null::Post([button] { null::Click(*button); });
            null::ProcessEvents();
        },
        [memo] {
            const std::u32string& text = memo->content;
            return 1 + static_cast<int>(std::count(text.begin(), text.end(), U'\n'));
        });
}

} // namespace

int main(int argc, char* argv[])
{
    return GuardedMain("queued_clicks", [&] { return Run(argc, argv); });
}
