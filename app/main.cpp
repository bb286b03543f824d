/*
 * Hands the command line to the program's shell and returns its exit code.
 */
#include "shell/Program.h"

int main(int argc, char* argv[])
{
    return karven::runProgram(argc, argv);
}
