// The client's entry: everything happens in the frame library.
#include "frame/Application.h"

int main(int argc, char** argv) { return RunClient(argc, argv); }
