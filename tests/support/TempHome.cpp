/*
 * Points the program home at the object's own folder.
 */
#include "TempHome.h"

#include "platform/ProgramHome.h"

// dir_ is constructed before this body reads its path.
TempHome::TempHome() { vantrel::ProgramHome::set(dir_.path()); }
