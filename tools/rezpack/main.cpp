// rezpack: packs a folder tree into a resource archive, or lists one.
#include <cstdio>

#include "tools/rezwriter/RezPack.h"

int main(int argc, char** argv) { return CRezPack::Run(argc, argv, stdout, stderr); }
