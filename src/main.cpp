#include "ui/Main.h"

int main(int argc, char** argv) { return RunVexa(argc, argv); }
