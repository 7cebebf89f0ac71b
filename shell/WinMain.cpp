#include "shell/MarrowU.h"

#include <exception>

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        Application->Initialize();
        Application->CreateForm(&Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    } catch (const std::exception& error) {
        // Shown by its own text, so that the box says what failed.
        Exception exception(error.what());
        Application->ShowException(&exception);
    } catch (...) {
        // Nothing is known of this one, so the box stays empty. Throwing the
        // Exception and catching it again adds nothing and is not a pattern to
        // follow: one made in place, as above, would show the same box. It is
        // kept as the program has always done it.
        try {
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(&exception);
        }
    }
    return 0;
}
