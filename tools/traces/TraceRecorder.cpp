#include "TraceRecorder.h"

// Compiled without the hooks, as everything outside the lesson's own code is:
// the hooks must not report themselves.
TraceRecorder& Recorder()
{
    static TraceRecorder recorder;
    return recorder;
}

extern "C" {

void __cyg_profile_func_enter(void* function, void* call)
{
    TraceRecorder& recorder = Recorder();
    if (recorder.recording)
        recorder.events.push_back({TraceEvent::Enter, reinterpret_cast<std::uintptr_t>(function),
                                   reinterpret_cast<std::uintptr_t>(call), 0});
}

void __cyg_profile_func_exit(void* function, void*)
{
    TraceRecorder& recorder = Recorder();
    if (recorder.recording)
        recorder.events.push_back(
            {TraceEvent::Exit, reinterpret_cast<std::uintptr_t>(function), 0, 0});
}

} // extern "C"
