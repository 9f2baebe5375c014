// The platform's header of the fixture tree.
#pragma once
typedef unsigned int DWORD;
