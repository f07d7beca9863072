#pragma once

namespace vantrel {
// The whole program: makes the application object, settles the home folder and starts up.
int runProgram(int argc, char** argv);
}
