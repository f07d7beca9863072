#pragma once
// Catches what the program would show in message boxes, for the length of one test.
#include "DialogScript.h"

using MessageCapture = DialogScript;
