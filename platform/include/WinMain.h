#pragma once

// The program's entry point. The class library's own main starts the toolkit and
// hands over to it; what the program returns becomes the exit code.
struct InstanceHandle;
using HINSTANCE = InstanceHandle*;
using LPSTR = char*;

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
