#include "res/BuildStamp.h"

std::string VersionLine() { return std::string("Software Version ") + __DATE__ + " " + __TIME__; }
