/*
 * Passes the command line to runProgram and returns its exit code.
 */
#include "app/Main.h"

int main(int argc, char** argv) { return vantrel::runProgram(argc, argv); }
