#pragma once

// What a program defines for the class library, and nothing else:
// - WinMain, the program's entry point. The library's own main starts the
//   toolkit and hands over to it; what it returns becomes the exit code.
// - for every form class Form that Application->CreateForm makes, beside the
//   class: const Published<Form>& published(const Form*), the table of the
//   members that the form's definition names. CreateForm finds it by the
//   form class's type; a form class without one does not compile, and the
//   compiler names the unmet PublishedForm.
#include "Published.h"

struct InstanceHandle;
using HINSTANCE = InstanceHandle*;
using LPSTR = char*;

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
